// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

#include <string>

// A finite value's leading decimal digits. exponent is the number of digits before the decimal
// point: 123.4 has 3, 0.05 has -1. Zero gives all-zero digits with exponent 1.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int exponent = 1;
};

// The first count digits, rounded half up (away from zero) on the value's exact decimal
// expansion; trailing zeros kept. count is 1..40. The caller's floating-point flags and
// rounding mode are left as they were.
DecimalDigits RoundToSignificant(Extended value, int count);

// The first count digits as printf's "%Le" gives them in the current rounding mode, whatever
// radix character the C locale gives printf. count is 1..40.
DecimalDigits PrintedDigits(Extended value, int count);

// Cuts d to keep digits (0 or more, padded with zeros), rounding half up on the first one
// dropped; a carry out of the first digit gives "1" and one more digit before the point.
void RoundHalfUp(DecimalDigits &d, int keep);

// The general layout of digits without trailing zeros (not empty): fixed while
// -3 <= exponent <= precision, otherwise "E" notation ("1.5E-7", "2E20").
std::string GeneralLayout(const DecimalDigits &d, int precision, char decimalChar);
