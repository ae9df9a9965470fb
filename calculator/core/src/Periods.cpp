// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Periods.h"

#include <cstddef>

// Maps a period index to its yearly count or its name; an index outside the table gets the first
// entry's answer, which is 1 per year.
double PeriodsPerYear(int index)
{
    static constexpr std::array<double, kPeriodCount> kPerYear = { 1, 360, 365, 12, 4, 2, 52 };
    if (index < 0 || index >= kPeriodCount)
        return 1;
    return kPerYear[static_cast<std::size_t>(index)];
}

const char *PeriodName(int index)
{
    if (index < 0 || index >= kPeriodCount)
        return kPeriodItems[0];
    return kPeriodItems[static_cast<std::size_t>(index)];
}
