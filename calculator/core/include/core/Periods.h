// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// The compounding period list of the Interest, Financial and Loan dialogs, in list order.
inline constexpr int kPeriodCount = 7;
inline constexpr std::array<const char *, kPeriodCount> kPeriodItems = { "Annual", "Day (360)",
    "Day (365)", "Monthly", "Quarterly", "Semi-Annual", "Weekly" };

// The Loan dialog's list goes on with two payment periods borrowers meet, after the shared ones.
inline constexpr int kLoanPeriodCount = kPeriodCount + 2;
inline constexpr std::array<const char *, kLoanPeriodCount - kPeriodCount> kLoanExtraPeriodItems = {
    "Bi-Weekly", "Semi-Monthly"
};
inline constexpr int kBiWeeklyPeriod = kPeriodCount;
inline constexpr int kSemiMonthlyPeriod = kPeriodCount + 1;

// Periods per year of a list index (1, 360, 365, 12, 4, 2, 52, then 26 and 24) and the item's
// name; an index outside the list counts as "Annual", so the tape names the period the
// arithmetic used.
double PeriodsPerYear(int index);
const char *PeriodName(int index);
