// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

#include <optional>
#include <string>
#include <string_view>

// A decimal held exactly: coefficient x 10^exponent, the coefficient without trailing zeros
// (zero has exponent 0). The engine carries one beside a value typed, pasted or recalled as a
// decimal, so that sums, differences and products of such values give the exact decimal
// result instead of the result of their binary neighbours.
struct ExactDecimal {
    __int128 coefficient = 0;
    int exponent = 0;
    bool operator==(const ExactDecimal &) const = default;
};

// GCC's quad precision (113 significand bits), in which the functions are computed.
using Quad = __float128;

// The decimal a number text stands for (the text-to-number rule's form, with decimalChar as
// the mark), when it has at most 19 significant digits and lies well inside the Extended
// range; nullopt otherwise, and for a text that is not a number.
std::optional<ExactDecimal> ReadExactDecimal(std::string_view text, char decimalChar);

ExactDecimal DecimalOfWhole(long long n);
ExactDecimal Negated(ExactDecimal d);
ExactDecimal Absolute(ExactDecimal d);

// a + b and a x b exactly, then rounded half away from zero to the display's 15 significant
// digits. nullopt when the exact result does not fit 128 bits or the rounded one is not well
// inside the Extended range: the caller then computes in Extended as for any other value.
std::optional<ExactDecimal> DecimalSum(const ExactDecimal &a, const ExactDecimal &b);
std::optional<ExactDecimal> DecimalProduct(const ExactDecimal &a, const ExactDecimal &b);

// The Extended value nearest to d (d as ReadExactDecimal or the arithmetic above give it).
Extended ToExtended(const ExactDecimal &d);

// The Quad value nearest to d: the operand of a function, read as the decimal shown.
Quad ToQuad(const ExactDecimal &d);

// The display's general format of d: its first 15 digits rounded half up, laid out as
// GeneralFormat lays out a value.
std::string DecimalGeneralFormat(const ExactDecimal &d, char decimalChar);
