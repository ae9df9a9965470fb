// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A broken invariant is a crash for libFuzzer: it saves the input that led here.
[[noreturn]] inline void FuzzFail(const std::string &what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void FuzzCheck(bool ok, const std::string &what)
{
    if (!ok)
        FuzzFail(what);
}

// The window runs with the C library's locale taken from the environment, where a German
// desktop makes printf write "," for the radix: the core must not depend on it. The build
// generates the locale; LOCPATH names its folder.
inline void UseCommaLocale()
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        FuzzFail("cannot set the locale de_DE.UTF-8 (is LOCPATH the build's locale folder?)");
}

// Any finite Extended, denormals included: a 64-bit significand scaled by a power of two
// from the whole range. The raw 80-bit patterns are not used, since the x87 unnormal
// encodings cannot come out of arithmetic.
inline Extended ConsumeFiniteExtended(FuzzedDataProvider &in)
{
    const auto mantissa = in.ConsumeIntegral<std::uint64_t>();
    const int exponent = in.ConsumeIntegralInRange<int>(-16445 - 63, 16384);
    const bool negative = in.ConsumeBool();
    Extended v = std::ldexp(static_cast<Extended>(mantissa), exponent);
    if (!std::isfinite(v))
        v = 0;
    return negative ? -v : v;
}

inline char ConsumeSeparator(FuzzedDataProvider &in) { return in.ConsumeBool() ? ',' : '.'; }

inline std::string Show(Extended v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.21Lg", v);
    return buf;
}
