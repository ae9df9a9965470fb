// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ExactDecimal.h"
#include "core/Extended.h"

// The elementary functions in Extended: each is computed in quad precision (113 bits, GCC's
// libquadmath) and rounded once, which gives the correctly rounded result in every case the
// reference check tries; the C library's long double versions miss by up to 1.4 ulps, and the
// textbook forms (sqrt(1 - v*v), exp(v) squared) cancel or overflow short of the range.
// Faults are raised as floating-point flags for the caller's FpGuard: a domain error as
// invalid, a pole as division by zero, a result beyond the Extended range as overflow. The
// argument is quad, so that a decimal shown reaches the function without first being rounded
// to its binary neighbour in Extended (near 1, aCos magnifies that error a millionfold); an
// Extended argument converts to it exactly.
Extended ExtendedSin(Quad x);
Extended ExtendedCos(Quad x);
Extended ExtendedTan(Quad x);
Extended ExtendedArcSin(Quad x);
Extended ExtendedArcCos(Quad x);
Extended ExtendedArcTan(Quad x);
Extended ExtendedSinh(Quad x);
Extended ExtendedCosh(Quad x);
Extended ExtendedTanh(Quad x);
Extended ExtendedArcSinh(Quad x);
Extended ExtendedArcCosh(Quad x);
Extended ExtendedArcTanh(Quad x);
Extended ExtendedLn(Quad x);
Extended ExtendedLog10(Quad x);
// base ** exponent with C's rules for zero and negative bases.
Extended ExtendedPow(Extended base, Extended exponent);
// sqrt(a*a + b*b) without overflow or underflow of the squares.
Extended ExtendedHypot(Extended a, Extended b);
