// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Functions.h"

#include "core/ExtendedMath.h"

#include QUANTORA_QUADMATH_H

#include <cmath>

// Evaluates a one-argument calculator function in Quad and narrows the result to Extended last,
// either by a cast here or inside the ExtendedMath helpers. Arguments are not checked against a
// function's domain: the square root of -1 comes back as NaN and the reciprocal of 0 as an
// infinity, so callers must inspect the result.
Extended ComputeFunction(FunctionCode code, Quad v)
{
    switch (code) {
    case FunctionCode::Reciprocal:
        return static_cast<Extended>(1 / v);
    case FunctionCode::Square:
        return static_cast<Extended>(v * v);
    case FunctionCode::SquareRoot:
        return static_cast<Extended>(sqrtq(v));
    case FunctionCode::Ln:
        return ExtendedLn(v);
    case FunctionCode::Log:
        return ExtendedLog10(v);
    case FunctionCode::Sin:
        return ExtendedSin(v);
    case FunctionCode::Sinh:
        return ExtendedSinh(v);
    case FunctionCode::Cos:
        return ExtendedCos(v);
    case FunctionCode::Cosh:
        return ExtendedCosh(v);
    case FunctionCode::Tan:
        return ExtendedTan(v);
    case FunctionCode::Tanh:
        return ExtendedTanh(v);
    case FunctionCode::Abs:
        return static_cast<Extended>(fabsq(v));
    case FunctionCode::ArcSin:
        return ExtendedArcSin(v);
    case FunctionCode::ArcSinh:
        return ExtendedArcSinh(v);
    case FunctionCode::ArcCos:
        return ExtendedArcCos(v);
    case FunctionCode::ArcCosh:
        return ExtendedArcCosh(v);
    case FunctionCode::ArcTan:
        return ExtendedArcTan(v);
    case FunctionCode::ArcTanh:
        return ExtendedArcTanh(v);
    case FunctionCode::Percent:
        return static_cast<Extended>(v * 100);
    // Factorial is not evaluated here: it leaves the switch and yields NaN, as a value outside the
    // enumeration would.
    case FunctionCode::Factorial:
        break;
    }
    return std::nan("");
}
