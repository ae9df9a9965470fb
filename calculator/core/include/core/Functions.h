// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

#include <string>
#include <string_view>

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

// The tape line written before the result line, built from the operand text: "Sqrt(2)",
// "(3)\xB2", "1/4". Empty for Percent, which writes no operand line.
std::string FunctionTapeLine(FunctionCode code, std::string_view operandText);
