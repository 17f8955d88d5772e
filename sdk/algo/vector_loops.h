// Helpers for loops the compiler vectorises on the default target, without intrinsics.
#pragma once

#include <cstdint>
#include <cstring>

// Marks a loop whose iterations touch disjoint data, so that the compiler vectorises it
// without run-time overlap checks.
#if defined(__clang__)
#define INDEPENDENT_ITERATIONS _Pragma("clang loop vectorize(assume_safety)")
#else
#define INDEPENDENT_ITERATIONS _Pragma("GCC ivdep")
#endif

// a where `take_a`, else b, chosen through the bits. Both sides are computed and the choice
// stays a choice: written as a conditional, the compiler moves an operation that only one
// side needs behind a branch and, as floating point may trap by default, cannot vectorise
// the loop.
inline float either(bool take_a, float a, float b) {
    std::uint32_t a_bits, b_bits;
    std::memcpy(&a_bits, &a, sizeof a);
    std::memcpy(&b_bits, &b, sizeof b);
    const std::uint32_t mask = 0u - static_cast<std::uint32_t>(take_a);
    const std::uint32_t bits = (a_bits & mask) | (b_bits & ~mask);
    float chosen;
    std::memcpy(&chosen, &bits, sizeof chosen);
    return chosen;
}
