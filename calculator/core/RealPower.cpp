// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RealPower.h"

#include <cmath>

Extended RealPower(Extended base, Extended exponent)
{
    // powl already follows the calculator's rules and raises the right flags: 0 to a
    // positive power is 0, 0**0 is 1, 0 to a negative power divides by zero, a negative
    // base takes only whole exponents (signed) and is otherwise invalid. It is also closer
    // than exp(y * ln x), whose error grows with the size of y * ln x.
    return std::pow(base, exponent);
}
