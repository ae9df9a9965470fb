// SPDX-License-Identifier: GPL-3.0-or-later
// TextToNumber against a separate reading of the text rule, then the display round trip:
// what GeneralFormat writes reads back to a value GeneralFormat writes the same way.
#include "FuzzSupport.h"

#include "core/NumberFormat.h"

#include <algorithm>
#include <cstring>

namespace {

struct Grammar {
    bool ok = false;
    bool negative = false;
    bool nonZeroDigit = false;
    // Decimal exponent of the first non-zero digit (its place value), saturated.
    long magnitude = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

Grammar Recognise(std::string_view t, char sep)
{
    Grammar g;
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        g.negative = t[i++] == '-';
    bool digit = false, point = false;
    long intDigits = 0; // digits before the point, counted from the first non-zero one
    long leadingFractionZeros = 0;
    for (; i < t.size(); ++i) {
        if (IsDigit(t[i])) {
            digit = true;
            if (t[i] != '0' && !g.nonZeroDigit) {
                g.nonZeroDigit = true;
            }
            if (!point && g.nonZeroDigit)
                intDigits = std::min(intDigits + 1, 100000000L);
            if (point && !g.nonZeroDigit)
                leadingFractionZeros = std::min(leadingFractionZeros + 1, 100000000L);
        } else if (t[i] == sep && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digit && !point)
        return g;
    long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negExp = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            negExp = t[i++] == '-';
        for (; i < t.size() && IsDigit(t[i]); ++i)
            exponent = std::min(exponent * 10 + (t[i] - '0'), 1000000000L);
        if (negExp)
            exponent = -exponent;
    }
    while (i < t.size() && t[i] == ' ')
        ++i;
    if (i != t.size())
        return g;
    g.ok = true;
    g.magnitude = (intDigits > 0 ? intDigits - 1 : -leadingFractionZeros - 1) + exponent;
    return g;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    UseCommaLocale();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const char sep = ConsumeSeparator(in);
    const std::string text = in.ConsumeRemainingBytesAsString();

    const auto value = TextToNumber(text, sep);
    const Grammar g = Recognise(text, sep);
    if (!g.ok) {
        FuzzCheck(!value, "accepted a text outside the rule: [" + text + "]");
        return 0;
    }
    // The largest Extended is 1.19E4932: only a text of that order may be refused.
    if (!value) {
        FuzzCheck(g.nonZeroDigit && g.magnitude >= 4932, "refused a valid text: [" + text + "]");
        return 0;
    }
    const Extended v = *value;
    FuzzCheck(std::isfinite(v), "non-finite value from [" + text + "]");
    FuzzCheck(!g.nonZeroDigit || g.magnitude <= 4932, "no overflow for [" + text + "]");
    if (v != 0)
        FuzzCheck(std::signbit(v) == g.negative, "wrong sign for [" + text + "]");
    // Denormals reach down to 3.6E-4951: a digit above that never reads as zero.
    if (g.nonZeroDigit && g.magnitude > -4950)
        FuzzCheck(v != 0, "[" + text + "] read as 0");
    if (!g.nonZeroDigit)
        FuzzCheck(v == 0, "[" + text + "] has no non-zero digit but read as " + Show(v));

    const std::string shown = GeneralFormat(v, sep);
    const auto back = TextToNumber(shown, sep);
    FuzzCheck(back.has_value(), "display text does not read back: " + shown);
    FuzzCheck(GeneralFormat(*back, sep) == shown, "display round trip changed " + shown);
    return 0;
}
