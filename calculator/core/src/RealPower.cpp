// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RealPower.h"

#include "core/ExtendedMath.h"

// C's pow follows the calculator's rules and raises the right flags: 0 to a positive power is
// 0, 0**0 is 1, 0 to a negative power divides by zero, a negative base takes only whole
// exponents (signed) and is otherwise invalid. It is also far closer than exp(y * ln x), whose
// error grows with y * ln x.
Extended RealPower(Extended base, Extended exponent) { return ExtendedPow(base, exponent); }
