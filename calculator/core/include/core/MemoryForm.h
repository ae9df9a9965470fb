// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ExactDecimal.h"
#include "core/Extended.h"

#include <optional>
#include <string>
#include <string_view>

// The fixed memory number form, exactly 23 characters: sign (space or "-"), one digit, a
// period, 14 digits, "E", exponent sign, 4 exponent digits. 15 significant digits, half up.
// value must be finite.
std::string MemoryForm(Extended value);

// True when text is in the memory number form.
bool IsMemoryForm(std::string_view text);

// text with the leading blank of a positive memory form put back when it was dropped (the
// settings file's reader drops blanks around a value); any other text as it is.
std::string RestoreMemoryForm(std::string text);

// A memory location's value: the memory form, with or without its leading blank, is always
// read with the period, any other text with the system separator. nullopt is a conversion
// error.
std::optional<Extended> MemoryTextToNumber(std::string_view text, char decimalChar);

// The decimal a memory location holds, read as MemoryTextToNumber reads it; nullopt when it
// is no short decimal (or no number).
std::optional<ExactDecimal> MemoryTextToDecimal(std::string_view text, char decimalChar);
