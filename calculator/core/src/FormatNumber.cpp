// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FormatNumber.h"

#include "core/DecimalDigits.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWorkingDigits = 18;

// working (the value's first 18 significant digits) rounded half away from zero to keep
// digits, trailing zeros dropped: empty digits mean zero. Working from 18 digits rather than
// the exact binary value is what makes 0.005 (stored a hair below) round up to 0.01.
DecimalDigits RoundedDigits(DecimalDigits working, int keep)
{
    if (keep < 0) {
        working.digits.clear();
        return working;
    }
    RoundHalfUp(working, std::min(keep, kWorkingDigits));
    working.digits.erase(working.digits.find_last_not_of('0') + 1);
    return working;
}

char DigitAt(const std::string &digits, int index)
{
    return index >= 0 && index < static_cast<int>(digits.size())
        ? digits[static_cast<size_t>(index)]
        : '0';
}

std::string FixedForm(const DecimalDigits &d, int decimals, char decimalChar)
{
    std::string out = d.negative ? "-" : "";
    if (d.exponent <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < d.exponent; ++i)
            out += DigitAt(d.digits, i);
    }
    if (decimals > 0) {
        out += decimalChar;
        for (int i = 0; i < decimals; ++i)
            out += DigitAt(d.digits, d.exponent + i);
    }
    return out;
}

} // namespace

std::string FormatNumber(
    Extended value, FloatFormat kind, int precision, int digits, char decimalChar)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    precision = std::clamp(precision, 2, 18);
    digits = std::clamp(digits, 0, 18);

    DecimalDigits d;
    if (value != 0) {
        d = PrintedDigits(value, kWorkingDigits);
        // The exponent is needed before rounding to know how many decimals fit.
        const int keep =
            kind == FloatFormat::Fixed ? std::min(precision, d.exponent + digits) : precision;
        d = RoundedDigits(d, keep);
    }
    if (d.digits.empty()) {
        if (kind == FloatFormat::Fixed)
            return FixedForm(DecimalDigits {}, digits, decimalChar);
        return "0";
    }
    if (kind == FloatFormat::Fixed && d.exponent <= precision)
        return FixedForm(d, digits, decimalChar);
    return GeneralLayout(d, precision, decimalChar);
}
