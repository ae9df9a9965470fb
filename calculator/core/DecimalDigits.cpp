// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DecimalDigits.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

DecimalDigits RoundToSignificant(Extended value, int count)
{
    DecimalDigits out;
    if (value == 0) {
        out.digits.assign(static_cast<std::size_t>(count), '0');
        return out;
    }
    out.negative = std::signbit(value);

    // glibc formats from the exact binary value and honours the rounding mode: truncating
    // to count + 1 digits gives exact digits, and the extra one decides half up exactly,
    // which round-to-nearest output (ties to even, double rounding) could not.
    char buf[96];
    std::fenv_t env;
    std::fegetenv(&env);
    std::fesetround(FE_TOWARDZERO);
    std::snprintf(buf, sizeof buf, "%.*Le", count, std::fabs(value));
    std::fesetenv(&env);

    // The radix character follows the C library's locale and may be several bytes: take
    // the digits and skip everything else up to the exponent.
    std::string digits;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits += *p;
    }
    int exp10 = *p == 'e' ? std::atoi(p + 1) : 0;

    bool roundUp = digits.size() > static_cast<std::size_t>(count) && digits[count] >= '5';
    digits.resize(static_cast<std::size_t>(count), '0');
    if (roundUp) {
        int i = count - 1;
        for (; i >= 0 && digits[i] == '9'; --i)
            digits[i] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exp10;
        }
    }
    out.digits = digits;
    out.exponent = exp10 + 1;
    return out;
}
