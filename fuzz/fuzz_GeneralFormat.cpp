// SPDX-License-Identifier: GPL-3.0-or-later
// GeneralFormat of any finite value against a reference built another way: glibc's exact
// digits in round-to-nearest with 25 spare digits, rounded half up by hand. The two can only
// disagree where 24 nines follow the 15th digit, which a 64-bit significand never produces.
#include "FuzzSupport.h"

#include "core/NumberFormat.h"

namespace {

std::string Reference(Extended v, char sep)
{
    if (v == 0)
        return "0";
    char buf[80];
    std::snprintf(buf, sizeof buf, "%.40Le", std::fabs(v));
    std::string all;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            all += *p;
    }
    int e = std::atoi(p + 1) + 1;
    std::string d = all.substr(0, 15);
    if (all[15] >= '5') {
        int i = 14;
        while (i >= 0 && d[i] == '9')
            d[i--] = '0';
        if (i < 0) {
            d.insert(d.begin(), '1');
            d.pop_back();
            ++e;
        } else {
            ++d[i];
        }
    }
    while (d.size() > 1 && d.back() == '0')
        d.pop_back();
    const int n = static_cast<int>(d.size());
    std::string out = v < 0 ? "-" : "";
    if (e >= -3 && e <= 15) {
        if (e <= 0)
            out += "0" + std::string(1, sep) + std::string(static_cast<std::size_t>(-e), '0') + d;
        else if (e >= n)
            out += d + std::string(static_cast<std::size_t>(e - n), '0');
        else
            out += d.substr(0, static_cast<std::size_t>(e)) + sep
                + d.substr(static_cast<std::size_t>(e));
    } else {
        out += d.substr(0, 1);
        if (n > 1)
            out += sep + d.substr(1);
        out += "E" + std::to_string(e - 1);
    }
    return out;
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
    const Extended v = ConsumeFiniteExtended(in);

    const std::string shown = GeneralFormat(v, sep);
    const std::string expected = Reference(v, sep);
    FuzzCheck(shown == expected, Show(v) + " shown as " + shown + ", expected " + expected);

    const auto back = TextToNumber(shown, sep);
    FuzzCheck(back.has_value(), "display text does not read back: " + shown);
    FuzzCheck(GeneralFormat(*back, sep) == shown, "display round trip changed " + shown);
    return 0;
}
