// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DialogSolve.h"
#include "core/Extended.h"

#include <array>
#include <string>

// The Investment dialog's own period list: "Bi-Monthly" is twice a month and "Bi-Weekly"
// twice a week, so they compound 24 and 104 times a year.
inline constexpr int kInvestPeriodCount = 7;
inline constexpr std::array<const char *, kInvestPeriodCount> kInvestPeriodNames { "Annually",
    "Bi-Monthly", "Bi-Weekly", "Monthly", "Quarterly", "Semi-Annually", "Weekly" };
inline constexpr std::array<int, kInvestPeriodCount> kInvestPeriodsPerYear { 1, 24, 104, 12, 4, 2,
    52 };

// Captions that are also the labels of the tape lines.
inline constexpr char kInvestStartCaption[] = "Starting amount ($):";
inline constexpr char kInvestTargetCaption[] = "Target amount ($):";
inline constexpr char kInvestFutureCaption[] = "Future value:";
inline constexpr char kInvestYearsCaption[] = "Number of Years:";
inline constexpr char kInvestReturnCaption[] = "% Annual return on Investment (expected):";
inline constexpr char kInvestPeriodicCaption[] = "Investment ";
inline constexpr char kInvestAmountCaption[] = "Amount ($):";
inline constexpr char kInvestHowOftenCaption[] = "How Often?:";
inline constexpr char kInvestTaxCaption[] = "Tax rate (%):";
inline constexpr char kInvestInflationCaption[] = "Inflation rate (%):";

// Every text is the first line of its field as it stands at Solve.
struct InvestInput {
    std::string start; // StartEnter
    std::string target; // TargetEnter
    std::string future; // FutureShow, reported when no mode rewrites it
    std::string annualReturn; // ReturnEnter
    std::string amount; // AmountEnter
    std::string tax; // TaxEnter
    std::string inflation; // InflationEnter
    int years = 1; // NumberYearsSpin
    int period = 0; // index into kInvestPeriodNames
    int startGroupIndex = 0; // InvestStartGroup: 0 start, 1 target, -1 none
    bool periodicOn = false; // PeriodicRadio
    char decimalChar = '.';
};

// Solves T = S * G + M * K in Extended, with G = (1 + r)^N and K = (G - 1) / r, for the
// quantity the mode names. Field writes replace first lines; a successful solve reports ten
// tape lines. A return of 0 or a tax of 100 makes r zero: K is then its limit N.
DialogOutcome SolveInvest(const InvestInput &in);
