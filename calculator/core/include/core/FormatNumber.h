// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

#include <string>

enum class FloatFormat { Fixed, General };

// The dialogs' number format. precision is clamped to 2..18; digits is the number of
// decimals of the fixed kind. Rounds half away from zero from the value's first 18
// significant digits.
std::string FormatNumber(
    Extended value, FloatFormat kind, int precision, int digits, char decimalChar);
