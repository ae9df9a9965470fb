// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BinaryOperation.h"

#include "core/ExtendedMath.h"
#include "core/RealPower.h"

#include <cmath>

// Computes the two-operand operations in Extended: ApplyOperator picks one by its code, and roots
// go through RootOf to RealPower. Nothing is tested here; faults stay behind as floating-point
// flags for the caller's guard.
Extended RootOf(Extended a, Extended c)
{
    Extended exponent = 1 / c;
    bool oddWhole = c == std::trunc(c) && std::fmod(c, 2.0L) != 0;
    // RealPower takes no negative base with a fractional exponent, so an odd whole root works on
    // the magnitude: for a = -8, c = 3 it is -(8 ** (1/3)) = -2.
    if (a < 0 && oddWhole)
        return -RealPower(-a, exponent);
    return RealPower(a, exponent);
}

Extended ApplyOperator(char code, Extended a, Extended c)
{
    switch (code) {
    case '+':
        return a + c;
    case '-':
        return a - c;
    case '*':
        return a * c;
    case '/':
        return a / c;
    case 'p':
        return RealPower(a, c);
    case 'h':
        return ExtendedHypot(a, c); // a * a + c * c would overflow or vanish first
    case 'r':
        return RootOf(a, c);
    default:
        return c;
    }
}
