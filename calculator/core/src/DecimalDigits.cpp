// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DecimalDigits.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

DecimalDigits RoundToSignificant(Extended value, int count)
{
    if (value == 0)
        return { false, std::string(static_cast<std::size_t>(count), '0'), 1 };

    // glibc formats from the exact binary value and honours the rounding mode: truncating
    // to count + 1 digits gives exact digits, and the extra one decides half up exactly,
    // which round-to-nearest output (ties to even, double rounding) could not.
    std::fenv_t env;
    std::fegetenv(&env);
    std::fesetround(FE_TOWARDZERO);
    DecimalDigits out = PrintedDigits(value, count + 1);
    std::fesetenv(&env);
    RoundHalfUp(out, count);
    return out;
}

DecimalDigits PrintedDigits(Extended value, int count)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.*Le", count - 1, std::fabs(value));
    DecimalDigits out;
    out.negative = std::signbit(value);
    // The radix character follows the C library's locale and may be several bytes: take
    // the digits and skip everything else up to the exponent.
    const char *p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            out.digits += *p;
    }
    out.exponent = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    return out;
}

void RoundHalfUp(DecimalDigits &d, int keep)
{
    const auto kept = static_cast<std::size_t>(keep);
    const bool up = kept < d.digits.size() && d.digits[kept] >= '5';
    d.digits.resize(kept, '0');
    if (!up)
        return;
    std::size_t i = kept;
    for (; i > 0 && d.digits[i - 1] == '9'; --i)
        d.digits[i - 1] = '0';
    if (i > 0) {
        ++d.digits[i - 1];
        return;
    }
    d.digits.insert(d.digits.begin(), '1');
    if (kept > 0)
        d.digits.pop_back();
    ++d.exponent;
}

std::string GeneralLayout(const DecimalDigits &d, int precision, char decimalChar)
{
    const std::string &digits = d.digits;
    const int n = static_cast<int>(digits.size());
    const int e = d.exponent;
    std::string out = d.negative ? "-" : "";
    if (e >= -3 && e <= precision) {
        if (e <= 0) {
            out += '0';
            out += decimalChar;
            out.append(static_cast<std::size_t>(-e), '0');
            out += digits;
        } else if (e >= n) {
            out += digits;
            out.append(static_cast<std::size_t>(e - n), '0');
        } else {
            out.append(digits, 0, static_cast<std::size_t>(e));
            out += decimalChar;
            out.append(digits, static_cast<std::size_t>(e));
        }
        return out;
    }
    out += digits[0];
    if (n > 1) {
        out += decimalChar;
        out.append(digits, 1);
    }
    out += 'E';
    out += std::to_string(e - 1);
    return out;
}
