// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RealPower.h"

#include "core/ExactProduct.h"

#include <cfenv>
#include <cmath>

namespace {

// x**n for a whole n by squaring in Wide: rounded once at the end, where powl's own
// integer path rounds at every step and misses by up to 3 ulps (x**-3, x**360).
Wide PowerWhole(Extended x, unsigned long long n)
{
    Wide result { 1, 0 };
    Wide base { x, 0 };
    for (;;) {
        if (n & 1)
            result = Multiply(result, base);
        n >>= 1;
        if (n == 0)
            return result;
        base = Multiply(base, base);
    }
}

} // namespace

Extended RealPower(Extended base, Extended exponent)
{
    // powl follows the calculator's rules and raises the right flags: 0 to a positive power
    // is 0, 0**0 is 1, 0 to a negative power divides by zero, a negative base takes only
    // whole exponents (signed) and is otherwise invalid. It is also closer than
    // exp(y * ln x), whose error grows with y * ln x.
    constexpr Extended kWholeLimit = 9223372036854775808.0L; // 2**63
    if (base == 0 || !std::isfinite(base) || exponent != std::trunc(exponent)
        || std::fabs(exponent) >= kWholeLimit || exponent == 0)
        return std::pow(base, exponent);

    std::fexcept_t flags;
    std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
    const bool negative = exponent < 0;
    Wide p = PowerWhole(base, static_cast<unsigned long long>(std::fabs(exponent)));
    Extended result = p.hi;
    if (negative && std::isnormal(p.hi)) {
        Extended q = 1 / p.hi;
        // 1 - q * p.hi: q * p.hi is within an ulp of 1, so 1 less its rounded value is exact.
        const Extended qp = q * p.hi;
        Extended remainder = ((1 - qp) - ProductError(q, p.hi, qp)) - q * p.lo;
        result = q + q * remainder;
    }
    if (std::isnormal(result) || (!negative && std::isinf(result)))
        return result;
    // Denormal results, and a negative power whose positive counterpart overflows: powl
    // handles the tiny range, without the flags of the attempt above.
    std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
    return std::pow(base, exponent);
}
