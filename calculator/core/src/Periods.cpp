// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Periods.h"

#include <cstddef>

// Turns a period index into a yearly count and a name; an index out of range gives 1 and the first
// name.
double PeriodsPerYear(int index)
{
    static constexpr std::array<double, kLoanPeriodCount> kPerYear = { 1, 360, 365, 12, 4, 2, 52,
        26, 24 };
    if (index < 0 || index >= kLoanPeriodCount)
        return 1;
    return kPerYear[static_cast<std::size_t>(index)];
}

const char *PeriodName(int index)
{
    if (index < 0 || index >= kLoanPeriodCount)
        return kPeriodItems[0];
    // The extra names continue the numbering, so index kPeriodCount takes their entry 0.
    if (index >= kPeriodCount)
        return kLoanExtraPeriodItems[static_cast<std::size_t>(index - kPeriodCount)];
    return kPeriodItems[static_cast<std::size_t>(index)];
}
