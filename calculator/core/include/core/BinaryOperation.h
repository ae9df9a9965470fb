// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

// The engine's two-operand operations. None is the "=" state: no operation waits. A key row
// names one of these; a value outside them is a table fault (OperatorKnown).
enum class Operator { None, Add, Subtract, Multiply, Divide, Power, Hypot, Root, Perm, Comb };

// True for the operations the engine evaluates (every one but None).
bool OperatorKnown(Operator op);

// a op c for Add to Root. Faults are raised as floating-point flags for the caller's FpGuard;
// any other op gives NaN, which the guard takes for a fault. Perm and Comb are not here: they
// report through the tape (see CalcEngine).
Extended ApplyOperator(Operator op, Extended a, Extended c);

// a Root c: RealPower(a, 1 / c), except that an odd whole root of a negative number is the
// real root (-8 Root 3 = -2).
Extended RootOf(Extended a, Extended c);
