// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MemoryForm.h"

#include "core/DecimalDigits.h"
#include "core/NumberFormat.h"

#include <cstdio>
#include <cstdlib>

// Writes a number as fixed 23-character text and reads such text back: sign or space, one digit, a
// point, 14 digits, E, a sign and four exponent digits, so 1234.5 ends in E+0003. The readers
// first restore a trimmed leading space, then test the layout; text that fails it is read as an
// ordinary number.
std::string MemoryForm(Extended value)
{
    DecimalDigits d = RoundToSignificant(value, 15);
    int exponent = value == 0 ? 0 : d.exponent - 1;
    std::string out;
    out += value < 0 ? '-' : ' ';
    out += d.digits[0];
    out += '.';
    out.append(d.digits, 1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += tail;
    return out;
}

bool IsMemoryForm(std::string_view text)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.size() != 23 || (text[0] != ' ' && text[0] != '-') || !digit(text[1]) || text[2] != '.'
        || text[17] != 'E' || (text[18] != '+' && text[18] != '-'))
        return false;
    for (std::size_t i : { 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21, 22 }) {
        if (!digit(text[i]))
            return false;
    }
    return true;
}

// Positive values start with a space, so trimming leaves 22 characters; the space goes back only
// if that completes the layout.
std::string RestoreMemoryForm(std::string text)
{
    if (!IsMemoryForm(text) && IsMemoryForm(" " + text))
        text.insert(text.begin(), ' ');
    return text;
}

std::optional<Extended> MemoryTextToNumber(std::string_view text, char decimalChar)
{
    const std::string restored = RestoreMemoryForm(std::string(text));
    return IsMemoryForm(restored) ? TextToNumber(restored, '.')
                                  : TextToNumberEitherMark(restored, decimalChar);
}

std::optional<ExactDecimal> MemoryTextToDecimal(std::string_view text, char decimalChar)
{
    std::string restored = RestoreMemoryForm(std::string(text));
    if (IsMemoryForm(restored))
        return ReadExactDecimal(restored, '.');
    // Outside the fixed layout, which keeps its point whatever decimalChar is, either mark counts
    // as the decimal one.
    for (char &c : restored) {
        if (c == '.' || c == ',')
            c = decimalChar;
    }
    return ReadExactDecimal(restored, decimalChar);
}
