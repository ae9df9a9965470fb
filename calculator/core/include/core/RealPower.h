// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

// base ** exponent in Extended. Faults are raised as floating-point flags for the caller's
// FpGuard: overflow, division by zero (0 to a negative power), invalid operation (a negative
// base with a non-whole exponent). 0**0 is 1; a negative base with a whole exponent gives
// the signed power.
Extended RealPower(Extended base, Extended exponent);
