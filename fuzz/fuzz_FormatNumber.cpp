// SPDX-License-Identifier: GPL-3.0-or-later
// FormatNumber over any finite value, both kinds, precision and digits beyond their usual
// range (both are clamped, digits to 0..18): the text has the number form, a fixed text
// without "E" has exactly that many decimals, zero never carries a minus sign, and the text
// reads back within the rounding the arguments allow.
#include "FuzzSupport.h"

#include "core/FormatNumber.h"
#include "core/NumberFormat.h"

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    UseCommaLocale();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const char sep = ConsumeSeparator(in);
    const auto kind = in.ConsumeBool() ? FloatFormat::Fixed : FloatFormat::General;
    const int precision = in.ConsumeIntegralInRange<int>(-4, 24);
    const int digits = in.ConsumeIntegralInRange<int>(-3, 20);
    const Extended v = ConsumeFiniteExtended(in);
    const int decimals = std::clamp(digits, 0, 18);

    const std::string text = FormatNumber(v, kind, precision, digits, sep);
    const std::string what = Show(v) + (kind == FloatFormat::Fixed ? " fixed " : " general ")
        + std::to_string(precision) + "," + std::to_string(digits) + " -> [" + text + "]";

    FuzzCheck(!text.empty() && text.size() <= 64, "length: " + what);
    const std::size_t ePos = text.find('E');
    const std::string mantissa = text.substr(0, ePos);
    std::size_t i = mantissa[0] == '-' ? 1 : 0;
    FuzzCheck(i < mantissa.size(), "no digits: " + what);
    FuzzCheck(std::all_of(mantissa.begin() + static_cast<long>(i), mantissa.end(),
                  [sep](char c) { return (c >= '0' && c <= '9') || c == sep; }),
        "stray character: " + what);
    FuzzCheck(std::count(mantissa.begin(), mantissa.end(), sep) <= 1, "two separators: " + what);
    if (i == 1)
        FuzzCheck(mantissa.find_first_of("123456789") != std::string::npos, "minus zero: " + what);

    if (kind == FloatFormat::Fixed && ePos == std::string::npos) {
        const std::size_t point = text.find(sep);
        if (decimals > 0) {
            FuzzCheck(
                point != std::string::npos && text.size() - point - 1 == std::size_t(decimals),
                "decimals: " + what);
        } else {
            FuzzCheck(point == std::string::npos, "separator without decimals: " + what);
        }
    }

    const auto back = TextToNumber(text, sep);
    if (!back) {
        // Rounding up at the top of the range may step past the largest Extended.
        FuzzCheck(std::fabs(v) > 1e4931L, "does not read back: " + what);
        return 0;
    }
    const int p = std::clamp(precision, 2, 18);
    Extended bound = std::fabs(v) * std::pow(10.0L, static_cast<Extended>(1 - p));
    if (kind == FloatFormat::Fixed)
        bound = std::max(bound, std::pow(10.0L, static_cast<Extended>(-decimals)));
    bound = bound * 1.0001L + std::numeric_limits<Extended>::denorm_min();
    FuzzCheck(std::fabs(*back - v) <= bound, "reads back as " + Show(*back) + ": " + what);
    return 0;
}
