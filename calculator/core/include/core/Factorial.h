// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

#include <optional>

// n! as the product n x (n - 1) x ... x 2 in Extended. nullopt for a negative or fractional n:
// the caller reports it. From 1755 on the product overflows: the result is infinite and the
// overflow flag is raised for the caller's FpGuard.
std::optional<Extended> Factorial(Extended n);
