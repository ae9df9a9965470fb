// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

#include <string>

// A finite value's leading decimal digits, rounded half up (away from zero) on its exact
// decimal expansion. exponent is the number of digits before the decimal point: 123.4 has 3,
// 0.05 has -1. Zero gives all-zero digits with exponent 1.
struct DecimalDigits {
    bool negative = false;
    std::string digits; // exactly the count asked for, trailing zeros kept
    int exponent = 1;
};

// count is 1..40. The caller's floating-point flags and rounding mode are left as they were.
DecimalDigits RoundToSignificant(Extended value, int count);
