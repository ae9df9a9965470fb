// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ExactDecimal.h"

#include "core/DecimalDigits.h"

#include QUANTORA_QUADMATH_H

#include <cstdlib>
#include <locale.h>

namespace {

constexpr int kShownDigits = 15;
constexpr int kReadDigits = 19; // below 2^64, so that the coefficient converts exactly
// Decimal exponents of the leading digit kept exact: inside them the Extended value is normal
// and finite, so the binary neighbour always shows the decimal's own digits.
constexpr int kLeadMin = -4900;
constexpr int kLeadMax = 4900;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

unsigned __int128 Magnitude(__int128 c) { return c < 0 ? -static_cast<unsigned __int128>(c) : c; }

int DigitCount(__int128 c)
{
    unsigned __int128 m = Magnitude(c);
    int n = 1;
    while (m >= 10) {
        m /= 10;
        ++n;
    }
    return n;
}

__int128 Pow10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

ExactDecimal Normal(ExactDecimal d)
{
    if (d.coefficient == 0)
        return {};
    while (d.coefficient % 10 == 0) {
        d.coefficient /= 10;
        ++d.exponent;
    }
    return d;
}

bool InRange(const ExactDecimal &d)
{
    if (d.coefficient == 0)
        return true;
    const int lead = d.exponent + DigitCount(d.coefficient) - 1;
    return lead >= kLeadMin && lead <= kLeadMax;
}

// Half away from zero on the exact digits, as the display rounds.
std::optional<ExactDecimal> Shown(ExactDecimal d)
{
    const int extra = DigitCount(d.coefficient) - kShownDigits;
    if (extra > 0) {
        const __int128 unit = Pow10(extra);
        __int128 q = d.coefficient / unit;
        __int128 r = d.coefficient % unit;
        if (r < 0)
            r = -r;
        if (2 * r >= unit)
            q += d.coefficient < 0 ? -1 : 1;
        d.coefficient = q;
        d.exponent += extra;
    }
    d = Normal(d);
    if (!InRange(d))
        return std::nullopt;
    return d;
}

locale_t CLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}

std::string DigitsOf(__int128 c)
{
    unsigned __int128 m = Magnitude(c);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m > 0);
    return digits;
}

// "[-]digitsEexponent", the form both strtold and strtoflt128 read in the C locale.
std::string Scientific(const ExactDecimal &d)
{
    return (d.coefficient < 0 ? "-" : "") + DigitsOf(d.coefficient) + "E"
        + std::to_string(d.exponent);
}

} // namespace

std::optional<ExactDecimal> ReadExactDecimal(std::string_view text, char decimalChar)
{
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return std::nullopt;
    const std::string_view t = text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
    std::size_t i = 0;
    bool negative = false;
    if (t[i] == '+' || t[i] == '-')
        negative = t[i++] == '-';
    std::string digits;
    int exponent = 0;
    bool any = false;
    bool mark = false;
    for (; i < t.size(); ++i) {
        if (IsDigit(t[i])) {
            any = true;
            if (!digits.empty() || t[i] != '0')
                digits += t[i];
            if (mark)
                --exponent;
        } else if (t[i] == decimalChar && !mark) {
            mark = true;
        } else {
            break;
        }
    }
    if (!any && !mark)
        return std::nullopt;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        bool expNegative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            expNegative = t[i++] == '-';
        long written = 0;
        for (; i < t.size() && IsDigit(t[i]); ++i) {
            if (written < 1000000)
                written = written * 10 + (t[i] - '0');
        }
        exponent += static_cast<int>(expNegative ? -written : written);
    }
    if (i != t.size())
        return std::nullopt;

    const std::size_t last = digits.find_last_not_of('0');
    if (last == std::string::npos)
        return ExactDecimal {};
    exponent += static_cast<int>(digits.size() - 1 - last);
    digits.resize(last + 1);
    if (static_cast<int>(digits.size()) > kReadDigits)
        return std::nullopt;
    ExactDecimal d { 0, exponent };
    for (char ch : digits)
        d.coefficient = d.coefficient * 10 + (ch - '0');
    if (negative)
        d.coefficient = -d.coefficient;
    if (!InRange(d))
        return std::nullopt;
    return d;
}

ExactDecimal DecimalOfWhole(long long n) { return Normal({ n, 0 }); }

ExactDecimal Negated(ExactDecimal d)
{
    d.coefficient = -d.coefficient;
    return d;
}

ExactDecimal Absolute(ExactDecimal d)
{
    if (d.coefficient < 0)
        d.coefficient = -d.coefficient;
    return d;
}

std::optional<ExactDecimal> DecimalSum(const ExactDecimal &x, const ExactDecimal &y)
{
    if (x.coefficient == 0)
        return Shown(y);
    if (y.coefficient == 0)
        return Shown(x);
    // a has the larger exponent; b's digits go below it.
    const ExactDecimal &a = x.exponent >= y.exponent ? x : y;
    const ExactDecimal &b = x.exponent >= y.exponent ? y : x;
    const int shift = a.exponent - b.exponent;
    __int128 aligned = 0;
    __int128 sum = 0;
    if (shift > 38 || __builtin_mul_overflow(a.coefficient, Pow10(shift), &aligned)
        || __builtin_add_overflow(aligned, b.coefficient, &sum)) {
        // a cannot be aligned with b in 128 bits: then b lies below a tenth of the last of
        // 15 digits of a (b has at most 19 digits), and a of 15 digits or fewer is the
        // rounded sum itself.
        if (DigitCount(a.coefficient) <= kShownDigits)
            return Shown(a);
        return std::nullopt;
    }
    return Shown({ sum, b.exponent });
}

std::optional<ExactDecimal> DecimalProduct(const ExactDecimal &a, const ExactDecimal &b)
{
    __int128 product = 0;
    if (__builtin_mul_overflow(a.coefficient, b.coefficient, &product))
        return std::nullopt;
    return Shown({ product, a.exponent + b.exponent });
}

namespace {

// A coefficient below 2^64 and a power of ten up to 10^maxPower are both exact in T, so one
// division or product rounds once, to nearest; nullopt where that does not hold.
template <typename T> std::optional<T> RoundedOnce(const ExactDecimal &d, int maxPower)
{
    const unsigned __int128 m = Magnitude(d.coefficient);
    if (m >> 64 != 0 || d.exponent < -maxPower || d.exponent > maxPower)
        return std::nullopt;
    T value = static_cast<T>(static_cast<unsigned long long>(m));
    T power = 1;
    for (int i = 0; i < (d.exponent < 0 ? -d.exponent : d.exponent); ++i)
        power *= 10;
    value = d.exponent < 0 ? value / power : value * power;
    return d.coefficient < 0 ? -value : value;
}

} // namespace

Extended ToExtended(const ExactDecimal &d)
{
    if (const std::optional<Extended> value = RoundedOnce<Extended>(d, 27))
        return *value;
    return strtold_l(Scientific(d).c_str(), nullptr, CLocale());
}

Quad ToQuad(const ExactDecimal &d)
{
    // Powers of ten are exact in quad precision up to 10^48.
    if (const std::optional<Quad> value = RoundedOnce<Quad>(d, 48))
        return *value;
    // strtoflt128 takes its decimal point from the thread's locale.
    const locale_t previous = uselocale(CLocale());
    const Quad value = strtoflt128(Scientific(d).c_str(), nullptr);
    uselocale(previous);
    return value;
}

std::string DecimalGeneralFormat(const ExactDecimal &d, char decimalChar)
{
    if (d.coefficient == 0)
        return "0";
    DecimalDigits digits;
    digits.negative = d.coefficient < 0;
    digits.digits = DigitsOf(d.coefficient);
    digits.exponent = static_cast<int>(digits.digits.size()) + d.exponent;
    if (digits.digits.size() > static_cast<std::size_t>(kShownDigits))
        RoundHalfUp(digits, kShownDigits);
    digits.digits.erase(digits.digits.find_last_not_of('0') + 1);
    return GeneralLayout(digits, kShownDigits, decimalChar);
}
