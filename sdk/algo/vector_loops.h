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
// side needs (or a conversion of the result) behind a branch and, as floating point may trap
// by default, cannot vectorise the loop.
template <typename Real, typename Bits>
inline Real either_of(bool take_a, Real a, Real b) {
    static_assert(sizeof(Real) == sizeof(Bits), "bits of the same width");
    Bits a_bits, b_bits;
    std::memcpy(&a_bits, &a, sizeof a);
    std::memcpy(&b_bits, &b, sizeof b);
    const Bits mask = Bits{0} - static_cast<Bits>(take_a);
    const Bits bits = (a_bits & mask) | (b_bits & ~mask);
    Real chosen;
    std::memcpy(&chosen, &bits, sizeof chosen);
    return chosen;
}

inline float either(bool take_a, float a, float b) {
    return either_of<float, std::uint32_t>(take_a, a, b);
}

inline double either(bool take_a, double a, double b) {
    return either_of<double, std::uint64_t>(take_a, a, b);
}
