// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

// The two-operand operations of the engine by their codes: '+', '-', '*', '/', 'p' (x^y),
// 'h' (Hypot), 'r' (Root). Faults are raised as floating-point flags for the caller's
// FpGuard. Perm and Comb are not here: they report through the tape (see CalcEngine).
Extended ApplyOperator(char code, Extended a, Extended c);

// a Root c: RealPower(a, 1 / c), except that an odd whole root of a negative number is the
// real root (-8 Root 3 = -2).
Extended RootOf(Extended a, Extended c);
