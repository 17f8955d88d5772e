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

// The instruction sets beyond x86-64's baseline that a processor reports it runs.
struct Reported {
    bool v3 = false;
    bool v4 = false;
};

inline Reported reportedByThisProcessor() {
    Reported reported;
#if defined(__x86_64__)
    __builtin_cpu_init();
    reported.v3 = __builtin_cpu_supports("x86-64-v3");
    reported.v4 = __builtin_cpu_supports("x86-64-v4");
#endif
    return reported;
}

// Of the three variants, narrowest first, those a processor that reports `reported` can run.
template <typename Loops>
std::vector<Loops> runnableVariants(const Reported& reported, Loops baseline, Loops v3, Loops v4) {
    std::vector<Loops> sets{baseline};
    if (reported.v3) sets.push_back(v3);
    if (reported.v4) sets.push_back(v4);
    return sets;
}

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
#if defined(__x86_64__)
        return runnableVariants(reportedByThisProcessor(), baseline, v3, v4);
#else
        return {baseline};
#endif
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
