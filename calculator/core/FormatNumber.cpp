// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FormatNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Turns an Extended into decimal text in a fixed or a general layout. FormatNumber deals with NaN
// and infinity, limits precision and digits, and works out how many significant digits to keep.
// RoundedDigits then yields sign, digits and exponent, which FixedForm or GeneralForm lays out
// without further rounding. A fixed request falls back to the general layout when the whole part
// has more digits than precision allows.
constexpr int kWorkingDigits = 18;

struct Digits {
    bool negative = false;
    std::string digits; // no trailing zeros; empty means zero
    int exponent = 0; // value = 0.d1d2... x 10^exponent
};

// The value's first 18 significant digits, then rounded half away from zero to keep digits.
// Working from 18 digits rather than the exact binary value is what makes 0.005 (stored a
// hair below) round up to 0.01.
Digits RoundedDigits(Extended value, int keep)
{
    Digits out;
    if (value == 0)
        return out;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Le", kWorkingDigits - 1, value);
    const char *p = buf;
    if (*p == '-') {
        out.negative = true;
        ++p;
    }
    // The radix character follows the C library's locale (a "," on a German desktop).
    std::string all;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            all += *p;
    }
    // printf puts one digit before the point and Digits puts none, hence the + 1: 123.4 prints as
    // 1.234e+02 and gets exponent 3. The value must be finite, as infinity prints without an
    // exponent.
    out.exponent = std::atoi(p + 1) + 1;

    // Even the first digit lies too far right to affect rounding: 0.0006 at two decimals has
    // exponent -3, so keep is -1 and the result is zero.
    if (keep < 0) {
        out.digits.clear();
        return out;
    }
    keep = std::min(keep, kWorkingDigits);
    std::string kept = all.substr(0, static_cast<size_t>(keep));
    // With keep 0 the first digit alone decides: 0.006 at two decimals goes straight to the
    // leading '1' and ends as 0.01.
    if (keep < kWorkingDigits && all[static_cast<size_t>(keep)] >= '5') {
        int i = keep - 1;
        for (; i >= 0 && kept[static_cast<size_t>(i)] == '9'; --i)
            kept[static_cast<size_t>(i)] = '0';
        if (i >= 0) {
            ++kept[static_cast<size_t>(i)];
        } else {
            // The carry ran through every kept digit: 9.996 at two decimals goes from 999 to 1000
            // with exponent 2, giving 10.00.
            kept.insert(kept.begin(), '1');
            ++out.exponent;
        }
    }
    while (!kept.empty() && kept.back() == '0')
        kept.pop_back();
    out.digits = kept;
    return out;
}

std::string DigitAt(const std::string &digits, int index)
{
    return index >= 0 && index < static_cast<int>(digits.size())
        ? std::string(1, digits[static_cast<size_t>(index)])
        : std::string("0");
}

std::string FixedForm(const Digits &d, int decimals, char decimalChar)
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

std::string GeneralForm(const Digits &d, int precision, char decimalChar)
{
    std::string out = d.negative ? "-" : "";
    const int count = static_cast<int>(d.digits.size());
    // 0.000123 has exponent -3 and stays fixed; 0.0000123 has -4 and becomes 1.23E-5. The second
    // form reads digits[0], so zero must be handled by the caller.
    if (d.exponent >= -3 && d.exponent <= precision) {
        if (d.exponent <= 0) {
            out += '0';
            out += decimalChar;
            out.append(static_cast<size_t>(-d.exponent), '0');
            out += d.digits;
        } else {
            for (int i = 0; i < d.exponent; ++i)
                out += DigitAt(d.digits, i);
            if (count > d.exponent) {
                out += decimalChar;
                out += d.digits.substr(static_cast<size_t>(d.exponent));
            }
        }
        return out;
    }
    out += d.digits[0];
    if (count > 1) {
        out += decimalChar;
        out += d.digits.substr(1);
    }
    out += 'E';
    const int e = d.exponent - 1;
    if (e < 0)
        out += '-';
    out += std::to_string(std::abs(e));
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

    int keep = precision;
    if (kind == FloatFormat::Fixed) {
        // The exponent is needed before rounding to know how many decimals fit.
        const Digits probe = RoundedDigits(value, kWorkingDigits);
        keep = std::min(precision, probe.exponent + digits);
    }
    Digits d = RoundedDigits(value, keep);
    if (d.digits.empty()) {
        // A fresh Digits drops the sign, so -0.001 at two decimals reads 0.00 and not -0.00.
        if (kind == FloatFormat::Fixed)
            return FixedForm(Digits {}, digits, decimalChar);
        return "0";
    }
    // The exponent is tested after rounding because a carry can add a whole digit: 9999999999.996
    // at precision 10 ends as 1E10.
    if (kind == FloatFormat::Fixed && d.exponent <= precision)
        return FixedForm(d, digits, decimalChar);
    return GeneralForm(d, precision, decimalChar);
}
