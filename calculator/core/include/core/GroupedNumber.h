// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The one rule for a number the user types into a dialog field or pastes anywhere (a field,
// the calculator window, a column of flows). Around the number: blanks. Then an optional "+"
// or "-"; digits with decimal and grouping marks; an optional exponent ("E" or "e", an
// optional sign, digits; "5E" reads as 5).
//
// - decimalChar is the decimal mark, the other of "." and "," the grouping mark; blanks,
//   no-break spaces and apostrophes group too. Grouping stands between groups of three
//   digits, the first group of one to three digits not starting with 0; no grouping after the
//   decimal mark.
// - Where the text holds both "." and ",", the last one is the decimal mark (and occurs once).
// - A mark that occurs more than once is grouping.
// - A single decimalChar is the decimal mark. A single mark of the other kind is the decimal
//   mark too, unless it stands where grouping would (1,000 with "."; 1.000 with ","): then it
//   groups. 0,500 reads as 0.5 either way: a group never starts with 0.
//
// A text the rule cannot read is refused whole (nullopt), never read in part. Whether a text
// reads does not depend on decimalChar, only the value of a lone mark of the other kind does.

// The value, or nullopt for a conversion error (also beyond the Extended range; an underflow
// reads as 0 or a denormal, as the arithmetic gives it).
std::optional<Extended> ReadGroupedNumber(std::string_view text, char decimalChar);

// The number in the form typing gives it: "-" when negative, the digits with no grouping,
// decimalChar where the decimal mark stands, the exponent applied ("1e5" is "100000", "2.5E-3"
// "0.0025"), digits otherwise as written ("0,500" is "0.500", "007" stays). Where that form
// is longer than room, the mantissa keeps its exponent ("1E300"); nullopt when that does not
// fit either or when the text does not read.
std::optional<std::string> NormalNumberText(
    std::string_view text, char decimalChar, std::size_t room);

// The key filter's test: text is what the rule reads, or the start of such a text (a group
// still being typed, "1.23" on its way to "1.234.567").
bool CouldBeGroupedNumber(std::string_view text);

// A pasted UTF-8 text as Windows-1252 for the rule: the minus sign U+2212 becomes "-", and
// the narrow no-break, thin and figure spaces a blank; everything else as Utf8ToCp1252 gives
// it.
std::string NumberTextFromUtf8(std::string_view utf8);
