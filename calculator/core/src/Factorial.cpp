// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Factorial.h"

#include "core/FpGuard.h"

#include <cmath>

std::optional<Extended> Factorial(Extended n)
{
    if (n < 0 || n != std::trunc(n))
        return std::nullopt;
    Extended product = 1;
    // Stopping at infinity bounds the loop: beyond 2**64, n - 1 == n and k never reaches 2.
    for (Extended k = n; k >= 2 && !std::isinf(product); k -= 1)
        product = FpBarrier(product * k);
    return product;
}
