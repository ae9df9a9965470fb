// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Real48.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace {

constexpr int kSignificandBits = 40;
// frexp exponents (value = m * 2^e, 0.5 <= m < 1) that the format can hold.
constexpr int kMinExponent = -127;
constexpr int kMaxExponent = 127;

} // namespace

Extended RoundToReal48(Extended value)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    int exponent = 0;
    const Extended mantissa = std::frexp(value, &exponent);
    // Scaling by a power of two is exact; rint rounds ties to even in the default mode.
    const Extended scaled = std::rint(std::ldexp(mantissa, kSignificandBits));
    Extended rounded = std::ldexp(scaled, exponent - kSignificandBits);
    std::frexp(rounded, &exponent);
    if (exponent < kMinExponent)
        return 0;
    if (exponent > kMaxExponent) {
        std::feraiseexcept(FE_OVERFLOW);
        return value < 0 ? -std::numeric_limits<Extended>::infinity()
                         : std::numeric_limits<Extended>::infinity();
    }
    return rounded;
}
