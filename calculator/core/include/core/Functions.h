// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ExactDecimal.h"
#include "core/Extended.h"

// The one-operand functions, numbered as the keys hand them to the engine.
enum class FunctionCode {
    Reciprocal = 1,
    Square,
    SquareRoot,
    Ln,
    Log,
    Sin,
    Sinh,
    Cos,
    Cosh,
    Tan,
    Tanh,
    Abs,
    Factorial,
    ArcSin,
    ArcSinh,
    ArcCos,
    ArcCosh,
    ArcTan,
    ArcTanh,
    Percent
};

// The function of code on v, computed in quad precision and rounded once to Extended; v is
// quad so that the decimal shown reaches the function as itself (ToQuad), and an Extended
// converts to it exactly. Faults (domain, pole, overflow) are raised as floating-point flags
// for the caller's FpGuard. Factorial is not handled here: its bad arguments are reported
// differently (see Factorial.h).
Extended ComputeFunction(FunctionCode code, Quad v);
