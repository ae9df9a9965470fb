// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

// The function of code on v in Extended; faults (domain, pole, overflow) are raised as
// floating-point flags for the caller's FpGuard. Factorial is not handled here: its bad
// arguments are reported differently (see Factorial.h).
Extended ComputeFunction(FunctionCode code, Extended v);
