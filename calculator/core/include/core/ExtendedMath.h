// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

// The elementary functions in Extended: each is computed in quad precision (113 bits, GCC's
// libquadmath) and rounded once, which gives the correctly rounded result in every case the
// reference check tries; the C library's long double versions miss by up to 1.4 ulps, and the
// textbook forms (sqrt(1 - v*v), exp(v) squared) cancel or overflow short of the range.
// Faults are raised as floating-point flags for the caller's FpGuard: a domain error as
// invalid, a pole as division by zero, a result beyond the Extended range as overflow.
Extended ExtendedSin(Extended x);
Extended ExtendedCos(Extended x);
Extended ExtendedTan(Extended x);
Extended ExtendedArcSin(Extended x);
Extended ExtendedArcCos(Extended x);
Extended ExtendedArcTan(Extended x);
Extended ExtendedSinh(Extended x);
Extended ExtendedCosh(Extended x);
Extended ExtendedTanh(Extended x);
Extended ExtendedArcSinh(Extended x);
Extended ExtendedArcCosh(Extended x);
Extended ExtendedArcTanh(Extended x);
Extended ExtendedLn(Extended x);
Extended ExtendedLog10(Extended x);
// base ** exponent with C's rules for zero and negative bases.
Extended ExtendedPow(Extended base, Extended exponent);
// sqrt(a*a + b*b) without overflow or underflow of the squares.
Extended ExtendedHypot(Extended a, Extended b);
