// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DialogSolve.h"

#include <string>

// Items of the Interest dialog's selection group, in their order.
enum class InterestItem { Nominal, Actual };

inline constexpr char kInterestNominalItem[] = "Nominal Rate (%):";
inline constexpr char kInterestActualItem[] = "Actual Rate (%):";
inline constexpr char kInterestPeriodLabel[] = "Compounding Period:";

// Both fields' texts as typed and the choices made.
struct InterestInput {
    std::string nominal; // NominalRateEnter
    std::string actual; // ActualRateEnter
    int periodIndex = 0; // PeriodDropDown
    InterestItem selected = InterestItem::Actual;
    char decimalChar = '.';
};

// Converts between the nominal annual rate compounded m times a year and the actual annual
// rate. Intermediate values are 6-byte reals. The result replaces the whole text of the
// target field; the tape gets nominal, period and actual lines and an empty line.
DialogOutcome SolveInterest(const InterestInput &in);
