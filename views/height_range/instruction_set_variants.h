// Loops compiled once per instruction set of x86-64, of which the widest the processor has runs.
// A file compiles one entry point for x86-64's baseline, one for x86-64-v3 (AVX2) and one for
// x86-64-v4 (AVX-512), each with [[gnu::target]] (the wider two only on x86-64), and hands them
// here narrowest first. Built without fused multiply-adds, every variant gives the same bits.
// Chosen at run time rather than through the loader's indirect functions, which run before a
// sanitizer's runtime is up.
#pragma once

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <vector>

// How many of the sets, baseline, x86-64-v3 and x86-64-v4 in that order, this processor runs.
inline int runnableInstructionSets() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("x86-64-v3")) return 1;
    return __builtin_cpu_supports("x86-64-v4") ? 3 : 2;
#else
    return 1;
#endif
}

template <typename Loops>
class InstructionSetVariants {
  public:
    // One entry point per set, narrowest first; those the processor cannot run are left out and
    // the widest left runs.
    explicit InstructionSetVariants(std::initializer_list<Loops> perSet)
        : runnable(perSet.begin(),
                   perSet.begin() + std::min<int>(static_cast<int>(perSet.size()),
                                                  runnableInstructionSets())),
          chosen(runnable.back()) {}

    int count() const { return static_cast<int>(runnable.size()); }
    // For tests: runs variant 0 (the narrowest) to count() - 1 (the widest) from now on.
    void use(int variant) { chosen.store(runnable.at(variant), std::memory_order_relaxed); }
    Loops loops() const { return chosen.load(std::memory_order_relaxed); }

  private:
    std::vector<Loops> runnable;
    std::atomic<Loops> chosen;
};
