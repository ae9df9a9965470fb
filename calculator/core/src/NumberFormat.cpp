// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NumberFormat.h"

#include "core/DecimalDigits.h"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// strtold obeys LC_NUMERIC, which the window's toolkit sets from the environment; a
// private "C" locale keeps the conversion independent of it.
locale_t CLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}

} // namespace

std::optional<Extended> TextToNumber(std::string_view text, char decimalChar)
{
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return std::nullopt;
    std::size_t end = text.find_last_not_of(' ') + 1;
    std::string_view t = text.substr(begin, end - begin);

    // Rebuild the text in the one form strtold reads the same everywhere, so that hex,
    // "inf" and "nan" never get through.
    std::string normal;
    std::size_t i = 0;
    if (t[i] == '+' || t[i] == '-')
        normal += t[i++];
    bool anyDigit = false;
    bool separator = false;
    std::string mantissa;
    for (; i < t.size(); ++i) {
        if (IsDigit(t[i])) {
            mantissa += t[i];
            anyDigit = true;
        } else if (t[i] == decimalChar && !separator) {
            mantissa += '.';
            separator = true;
        } else {
            break;
        }
    }
    if (!anyDigit && !separator)
        return std::nullopt;
    normal += anyDigit ? mantissa : "0";
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        std::string exponent;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            exponent += t[i++];
        bool expDigit = false;
        for (; i < t.size() && IsDigit(t[i]); ++i) {
            exponent += t[i];
            expDigit = true;
        }
        // "5E" reads as 5: an exponent without digits counts as none.
        if (expDigit)
            normal += 'e' + exponent;
    }
    if (i != t.size())
        return std::nullopt;

    std::fenv_t env;
    std::fegetenv(&env);
    errno = 0;
    char *stop = nullptr;
    Extended value = strtold_l(normal.c_str(), &stop, CLocale());
    bool overflow = errno == ERANGE && std::isinf(value);
    std::fesetenv(&env);
    // Underflow reads as 0 or a denormal, like the arithmetic; only overflow is refused.
    if (overflow || stop != normal.c_str() + normal.size())
        return std::nullopt;
    return value;
}

std::optional<Extended> TextToNumberEitherMark(std::string_view text, char decimalChar)
{
    std::string marked(text);
    for (char &c : marked) {
        if (c == '.' || c == ',')
            c = decimalChar;
    }
    return TextToNumber(marked, decimalChar);
}

std::string ConversionErrorText(std::string_view text)
{
    std::string out = "'";
    out += text;
    out += "' is not a valid floating point value";
    return out;
}

std::string GeneralFormat(Extended value, char decimalChar)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";

    DecimalDigits d = RoundToSignificant(value, 15);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return GeneralLayout(d, 15, decimalChar);
}
