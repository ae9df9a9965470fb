// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DialogSolve.h"

#include <string>

// FinSelectGroup items, in their order.
enum class FinancialType { CompoundInterest, OrdinaryAnnuity, AnnuityDue };
// AnnuityGroup items, in their order.
enum class FinancialItem { PresentValue, FutureValue, InterestRate, Payment };

// Every field's first line as typed and the choices made.
struct FinancialInput {
    std::string presentValue; // APVEnter
    std::string futureValue; // AFVEnter
    std::string rate; // AIREnter, annual percent
    std::string payment; // APayEnter
    int periodIndex = 0; // FinDropDownBox
    FinancialType type = FinancialType::OrdinaryAnnuity;
    FinancialItem selected = FinancialItem::FutureValue;
    char decimalChar = '.';
};

// The solved field's write (cut to 13 characters) and the five or six tape lines, or the box
// that ended the solve with nothing written. A compound-interest payment solve changes nothing.
DialogOutcome SolveFinancial(const FinancialInput &in);

// AnnuityGroupClick: the box to show when the newly selected item cannot be solved for under
// the calculation type (the form then selects "Future Value ($):"); Box::None otherwise.
DialogMessage AnnuityGroupCheck(FinancialType type, FinancialItem selected);
