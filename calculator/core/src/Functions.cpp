// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Functions.h"

#include "core/ExtendedMath.h"

#include <cmath>

// Maps a one-argument function code to its calculation, using the quad-precision wrappers for
// logarithms, trigonometric and hyperbolic functions. Arguments are not checked here: a value
// outside a function's domain, such as the square root of -1, comes back as NaN, and the
// reciprocal of zero as infinity. Angles are in radians both ways, so other units must be
// converted outside.
Extended ComputeFunction(FunctionCode code, Extended v)
{
    switch (code) {
    case FunctionCode::Reciprocal:
        return 1 / v;
    case FunctionCode::Square:
        return v * v;
    case FunctionCode::SquareRoot:
        return std::sqrt(v); // the hardware square root is correctly rounded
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
        return std::fabs(v);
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
        // Turns a fraction into a percentage: 0.25 gives 25.
        return v * 100;
    // Factorial is not computed here and shares the NaN returned for an unlisted code.
    case FunctionCode::Factorial:
        break;
    }
    return std::nan("");
}
