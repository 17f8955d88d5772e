// The hottest vectorised loops of the profile chain are compiled twice, for the default x86-64
// target and for AVX2 (twice as many lanes), and run in the variant that the processor
// supports. Both do the same operations in the same order on every lane (AVX2 brings no fused
// multiply-add), so they give the same bits.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define WIDE_VECTORS __attribute__((target("avx2")))
#else
#define WIDE_VECTORS
#endif
// Marks the lambda given to run_vectorised and the loop functions it calls: inlined into both
// variants, they are vectorised in each. A loop takes its bounds and pointers as parameters
// of its own: captured ones could change under a store of the loop, which then stays scalar.
#define VECTOR_LOOP __attribute__((always_inline))

// Whether the AVX2 variants run: when the processor has AVX2, unless a test turned them off.
bool wide_vectors_available();
// For tests: false runs the default variants; true runs AVX2 where the processor has it.
void use_wide_vectors(bool wanted);

namespace wide_vectors_detail {
template <typename Loop>
[[gnu::noinline]] WIDE_VECTORS void run_wide(const Loop& loop) {
    loop();
}
template <typename Loop>
[[gnu::noinline]] void run_default(const Loop& loop) {
    loop();
}
}  // namespace wide_vectors_detail

// Runs loop() (a lambda marked VECTOR_LOOP) compiled for the widest target available.
template <typename Loop>
void run_vectorised(const Loop& loop) {
    if (wide_vectors_available()) {
        wide_vectors_detail::run_wide(loop);
    } else {
        wide_vectors_detail::run_default(loop);
    }
}
