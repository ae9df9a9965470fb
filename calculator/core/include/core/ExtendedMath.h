// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

// sin, cos and exp in Extended to within about half an ulp: evaluated in double length
// (about 128 bits) and rounded once, where the C library's long double versions miss by up
// to 1.4 ulps. Arguments outside the range handled here (non-finite, exp results that
// overflow or fall below the normal range) go to the C library, which raises the flags.
Extended ExtendedSin(Extended x);
Extended ExtendedCos(Extended x);
Extended ExtendedExp(Extended x);
