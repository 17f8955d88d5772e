/*
 * Answers whether the AVX2 variants run by joining a processor check, made once, with a switch
 * that tests can flip at any time.
 */
#include "sdk/algo/wide_vectors.h"

#include <atomic>

namespace {

bool processor_has_avx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

std::atomic<bool>& wide_wanted() {
    // Starts on, so the wide variants run by default.
    static std::atomic<bool> wanted{true};
    return wanted;
}

}  // namespace

bool wide_vectors_available() {
    static const bool has_avx2 = processor_has_avx2();
    return has_avx2 && wide_wanted().load(std::memory_order_relaxed);
}

void use_wide_vectors(bool wanted) { wide_wanted().store(wanted); }
