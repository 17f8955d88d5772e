// Loops compiled once per instruction set of x86-64, of which the widest the processor has runs:
// x86-64's baseline, x86-64-v3 (AVX2) and x86-64-v4 (AVX-512). Built without fused
// multiply-adds, every variant gives the same bits. Chosen at run time rather than through the
// loader's indirect functions, which run before a sanitizer's runtime is up.
//
//   [[gnu::always_inline]] inline void rowLoops(const double* in, int count, Out* out) { ... }
//   InstructionSetVariants<rowLoops>& rowLoopsVariants() {
//       static InstructionSetVariants<rowLoops> variants;
//       return variants;
//   }
//   rowLoopsVariants().chosen()(in, count, out);
#pragma once

#include <atomic>
#include <utility>
#include <vector>

namespace instruction_sets {

template <auto loops, typename Loops>
struct Compiled;

// `loops` inlined into one function per set.
template <auto loops, typename... Args>
struct Compiled<loops, void (*)(Args...)> {
    static void baseline(Args... args) { loops(std::forward<Args>(args)...); }
#if defined(__x86_64__)
    [[gnu::target("arch=x86-64-v3")]] static void v3(Args... args) {
        loops(std::forward<Args>(args)...);
    }
    [[gnu::target("arch=x86-64-v4")]] static void v4(Args... args) {
        loops(std::forward<Args>(args)...);
    }
#endif

    // Narrowest first, leaving out what this processor cannot run.
    static std::vector<void (*)(Args...)> runnable() {
        std::vector<void (*)(Args...)> sets{baseline};
#if defined(__x86_64__)
        __builtin_cpu_init();
        if (__builtin_cpu_supports("x86-64-v3")) sets.push_back(v3);
        if (__builtin_cpu_supports("x86-64-v4")) sets.push_back(v4);
#endif
        return sets;
    }
};

}  // namespace instruction_sets

// The variants of `loops`, a function that returns nothing and is always inlined.
template <auto loops>
class InstructionSetVariants {
  public:
    using Loops = decltype(loops);

    InstructionSetVariants() : runnable_(instruction_sets::Compiled<loops, Loops>::runnable()) {}

    // How many this processor can run.
    int count() const { return static_cast<int>(runnable_.size()); }
    // For tests: runs variant 0 (the narrowest) to count() - 1 (the widest) from now on.
    void use(int variant) { chosen_.store(runnable_.at(variant), std::memory_order_relaxed); }
    Loops chosen() const { return chosen_.load(std::memory_order_relaxed); }

  private:
    std::vector<Loops> runnable_;
    std::atomic<Loops> chosen_{runnable_.back()};
};
