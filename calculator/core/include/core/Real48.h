// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

// The 6-byte real: 40-bit significand (hidden bit included), no denormals, magnitudes from
// 2^-128 to just under 2^127. Rounds to nearest, ties to even. A magnitude below the range
// becomes 0 silently; one above it raises FE_OVERFLOW and returns infinity, so the caller's
// FpGuard reports "Floating point overflow". NaN and infinity pass through.
Extended RoundToReal48(Extended value);
