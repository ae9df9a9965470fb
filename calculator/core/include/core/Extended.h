// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <limits>

// The calculator's working precision: the 80-bit x87 type, 64 significand bits.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64, "Extended must be the 80-bit x87 type");
