// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BinaryOperation.h"

#include "core/ExtendedMath.h"
#include "core/RealPower.h"

#include <cmath>

// Computes the two-operand operators in Extended; CalcEngine calls ApplyOperator under its guard
// when its exact decimal path gives no result.
Extended RootOf(Extended a, Extended c)
{
    Extended exponent = 1 / c;
    // fmod keeps the sign of c, so comparing with 0 accepts -3 as well as 3.
    bool oddWhole = c == std::trunc(c) && std::fmod(c, 2.0L) != 0;
    // The rounded 1 / 3 no longer shows an odd root: for a = -8, c = 3 the root of 8 is negated,
    // about -2.
    if (a < 0 && oddWhole)
        return -RealPower(-a, exponent);
    return RealPower(a, exponent);
}

// Perm and Comb count as known, yet ApplyOperator gives NaN for them: CalcEngine takes them from
// factorials.
bool OperatorKnown(Operator op)
{
    switch (op) {
    case Operator::Add:
    case Operator::Subtract:
    case Operator::Multiply:
    case Operator::Divide:
    case Operator::Power:
    case Operator::Hypot:
    case Operator::Root:
    case Operator::Perm:
    case Operator::Comb:
        return true;
    case Operator::None:
        break;
    }
    return false;
}

Extended ApplyOperator(Operator op, Extended a, Extended c)
{
    switch (op) {
    case Operator::Add:
        return a + c;
    case Operator::Subtract:
        return a - c;
    case Operator::Multiply:
        return a * c;
    case Operator::Divide:
        return a / c;
    case Operator::Power:
        return RealPower(a, c);
    case Operator::Hypot:
        return ExtendedHypot(a, c); // a * a + c * c would overflow or vanish first
    case Operator::Root:
        return RootOf(a, c);
    case Operator::None:
    case Operator::Perm:
    case Operator::Comb:
        break;
    }
    return std::nan("");
}
