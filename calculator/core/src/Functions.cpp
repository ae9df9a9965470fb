// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Functions.h"

#include "core/ExtendedMath.h"

#include <cmath>
#include <numbers>

namespace {

constexpr Extended kPi = std::numbers::pi_v<Extended>;
// 8192 ln 2: beyond it exp(2v) would overflow, and tanh is +-1 to every digit shown.
constexpr Extended kTanhLimit = 5678.2617031470719699L;

Extended SignOf(Extended x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

Extended ArcSin(Extended v)
{
    Extended s = std::sqrt(1 - v * v);
    if (s >= std::fabs(v))
        return std::atan(v / s);
    return SignOf(v) * kPi / 2 - std::atan(s / v);
}

Extended ArcCos(Extended v)
{
    Extended s = std::sqrt(1 - v * v);
    if (s >= std::fabs(v))
        return kPi / 2 - std::atan(v / s);
    return std::atan(s / v) + (v < 0 ? kPi : 0);
}

// The exponential forms below keep their overflow limits (sinh 6000 overflows), but they
// cancel near the points where the function is 0 (sinh 1E-10 would be wrong from the
// tenth digit), so there the library's accurate functions take over.
Extended Sinh(Extended v)
{
    if (std::fabs(v) < 1)
        return std::sinh(v);
    Extended e = ExtendedExp(v);
    return (e * e - 1) / (e * 2);
}

Extended Cosh(Extended v)
{
    Extended e = ExtendedExp(v);
    return (e * e + 1) / (e * 2);
}

Extended Tanh(Extended v)
{
    if (std::fabs(v) >= kTanhLimit)
        return SignOf(v);
    if (std::fabs(v) < 1)
        return std::tanh(v);
    Extended e2 = ExtendedExp(2 * v);
    return (e2 - 1) / (e2 + 1);
}

// ln(v + sqrt(v*v + 1)) loses everything for large negative v (it gives ln 0); the odd
// symmetry keeps it exact. Its overflow of v*v stays.
Extended ArcSinh(Extended v)
{
    if (std::fabs(v) < 1)
        return std::asinh(v);
    Extended a = std::fabs(v);
    return SignOf(v) * std::log(a + std::sqrt(a * a + 1));
}

Extended ArcCosh(Extended v)
{
    if (v < 2)
        return std::acosh(v); // below 1 this is the same invalid operation
    return std::log(v + std::sqrt(v * v - 1));
}

Extended ArcTanh(Extended v)
{
    if (std::fabs(v) < 0.5L)
        return std::atanh(v);
    return std::log((v + 1) / (1 - v)) * 0.5L;
}

// The engine keeps the full result, so an ulp off at an exact power of ten would show:
// glibc gives Log(1E15) = 15 + 2**-60, and Log(1E15) - 15 would read 8.7E-19.
Extended Log(Extended v)
{
    Extended r = std::log10(v);
    Extended n = std::round(r);
    if (n >= 1 && n <= 27) { // 10**27 is the largest power of ten held exactly
        Extended power = 1;
        for (int i = 0; i < static_cast<int>(n); ++i)
            power *= 10;
        if (power == v)
            return n;
    }
    return r;
}

} // namespace

Extended ComputeFunction(FunctionCode code, Extended v)
{
    switch (code) {
    case FunctionCode::Reciprocal:
        return 1 / v;
    case FunctionCode::Square:
        return v * v;
    case FunctionCode::SquareRoot:
        return std::sqrt(v);
    case FunctionCode::Ln:
        return std::log(v);
    case FunctionCode::Log:
        return Log(v);
    case FunctionCode::Sin:
        return ExtendedSin(v);
    case FunctionCode::Sinh:
        return Sinh(v);
    case FunctionCode::Cos:
        return ExtendedCos(v);
    case FunctionCode::Cosh:
        return Cosh(v);
    case FunctionCode::Tan:
        return ExtendedSin(v) / ExtendedCos(v);
    case FunctionCode::Tanh:
        return Tanh(v);
    case FunctionCode::Abs:
        return std::fabs(v);
    case FunctionCode::ArcSin:
        return ArcSin(v);
    case FunctionCode::ArcSinh:
        return ArcSinh(v);
    case FunctionCode::ArcCos:
        return ArcCos(v);
    case FunctionCode::ArcCosh:
        return ArcCosh(v);
    case FunctionCode::ArcTan:
        return std::atan(v);
    case FunctionCode::ArcTanh:
        return ArcTanh(v);
    case FunctionCode::Percent:
        return v * 100;
    case FunctionCode::Factorial:
        break;
    }
    return std::nan("");
}
