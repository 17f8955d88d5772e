// Branch-free building blocks of the median networks. Written as comparisons the compiler
// turns into minimum and maximum instructions (also in vectorised loops), with the same
// result as those instructions for every input.
#pragma once

template <typename T>
inline T lower_of(T a, T b) {
    return a < b ? a : b;
}

template <typename T>
inline T upper_of(T a, T b) {
    return a > b ? a : b;
}

// Inserts x into the ascending s[0..size-1], giving the ascending s[0..size]. Called with a
// size the compiler knows, the loop unrolls fully: s stays in registers and the exchanges
// whose results go unread are dropped.
template <typename T>
inline void insert_sorted(T* s, int size, T x) {
#pragma GCC unroll 64
    for (int k = 0; k < size; ++k) {
        const T low = lower_of(s[k], x);
        x = upper_of(s[k], x);
        s[k] = low;
    }
    s[size] = x;
}

// The median of Size (odd) values, sorting them by insertion.
template <int Size, typename T>
inline T median_of(const T* values) {
    T s[Size];
    s[0] = values[0];
#pragma GCC unroll 64
    for (int k = 1; k < Size; ++k) insert_sorted(s, k, values[k]);
    return s[Size / 2];
}
