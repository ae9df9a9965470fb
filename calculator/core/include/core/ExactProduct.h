// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

#include <cmath>

// a * b - p exactly, for p the rounded a * b: what std::fma(a, b, -p) gives, by splitting
// each factor into two 32-bit halves. The C library's fma for this type is a software
// routine about eighty times slower; it still serves the far ends of the range, where a
// split could overflow or a partial product fall below the normal numbers.
inline Extended ProductError(Extended a, Extended b, Extended p)
{
    constexpr Extended kLarge = 0x1p16000L;
    constexpr Extended kSmall = 0x1p-16000L;
    const Extended fa = std::fabs(a);
    const Extended fb = std::fabs(b);
    const Extended fp = std::fabs(p);
    // Written so that zeros, infinities and NaN take the library's path.
    if (!(fa > kSmall && fa < kLarge && fb > kSmall && fb < kLarge && fp > kSmall && fp < kLarge))
        return std::fma(a, b, -p);
    constexpr Extended kSplit = 4294967297.0L; // 2**32 + 1
    Extended c = kSplit * a;
    const Extended ah = c - (c - a);
    const Extended al = a - ah;
    c = kSplit * b;
    const Extended bh = c - (c - b);
    const Extended bl = b - bh;
    return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// A value as an unevaluated sum hi + lo with |lo| <= half an ulp of hi: about 128 bits.
struct Wide {
    Extended hi;
    Extended lo;
};

// x * y in double length, rounded once into hi + lo.
inline Wide Multiply(Wide x, Wide y)
{
    const Extended p = x.hi * y.hi;
    if (!std::isfinite(p))
        return { p, 0 }; // the overflow flag is already raised; inf - inf would add invalid
    const Extended e = ProductError(x.hi, y.hi, p) + (x.hi * y.lo + x.lo * y.hi);
    const Extended hi = p + e;
    return { hi, e - (hi - p) };
}
