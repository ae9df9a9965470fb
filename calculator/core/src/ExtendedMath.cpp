// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ExtendedMath.h"

// The build names GCC's header by its full path: clang (the fuzz build) does not search
// GCC's private include folder and cannot take that folder whole.
#include QUANTORA_QUADMATH_H

// Extended to Quad is exact (64 of 113 bits); the way back rounds once, to nearest.
Extended ExtendedSin(Quad x) { return static_cast<Extended>(sinq(x)); }
Extended ExtendedCos(Quad x) { return static_cast<Extended>(cosq(x)); }
Extended ExtendedTan(Quad x) { return static_cast<Extended>(tanq(x)); }
Extended ExtendedArcSin(Quad x) { return static_cast<Extended>(asinq(x)); }
Extended ExtendedArcCos(Quad x) { return static_cast<Extended>(acosq(x)); }
Extended ExtendedArcTan(Quad x) { return static_cast<Extended>(atanq(x)); }
Extended ExtendedSinh(Quad x) { return static_cast<Extended>(sinhq(x)); }
Extended ExtendedCosh(Quad x) { return static_cast<Extended>(coshq(x)); }
Extended ExtendedTanh(Quad x) { return static_cast<Extended>(tanhq(x)); }
Extended ExtendedArcSinh(Quad x) { return static_cast<Extended>(asinhq(x)); }
Extended ExtendedArcCosh(Quad x) { return static_cast<Extended>(acoshq(x)); }
Extended ExtendedArcTanh(Quad x) { return static_cast<Extended>(atanhq(x)); }
Extended ExtendedLn(Quad x) { return static_cast<Extended>(logq(x)); }
Extended ExtendedLog10(Quad x) { return static_cast<Extended>(log10q(x)); }

Extended ExtendedPow(Extended base, Extended exponent)
{
    return static_cast<Extended>(powq(base, exponent));
}

Extended ExtendedHypot(Extended a, Extended b) { return static_cast<Extended>(hypotq(a, b)); }
