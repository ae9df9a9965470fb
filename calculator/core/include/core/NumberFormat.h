// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

#include <optional>
#include <string>
#include <string_view>

// Text-to-number rule shared by the display, the entry, memory texts and every dialog field:
// spaces around, optional sign, digits with at most one decimalChar, optional exponent.
// nullopt is a conversion error (bad text, or beyond the Extended range).
std::optional<Extended> TextToNumber(std::string_view text, char decimalChar);

// The same rule for a number the user typed or pasted, or one read back from the settings
// file: "." and "," both stand for the decimal mark (still at most one), whichever the system
// separator is, so that no number is lost when the locale changes.
std::optional<Extended> TextToNumberEitherMark(std::string_view text, char decimalChar);

// "'<text>' is not a valid floating point value" (the box adds the full stop).
std::string ConversionErrorText(std::string_view text);

// The display's general format: 15 significant digits, half up on the exact decimal digits
// of the value, fixed for -3 <= e <= 15, otherwise "E" notation.
std::string GeneralFormat(Extended value, char decimalChar);
