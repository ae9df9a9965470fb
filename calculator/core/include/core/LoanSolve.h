// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DialogSolve.h"
#include "core/Extended.h"
#include "core/LoanSchedule.h"

#include <optional>
#include <string>

// Items of the Loan dialog's selection group, in their order.
enum class LoanItem { Principal, AnnualRate, Payment, Down };

inline constexpr int kLoanMinPeriods = 1;
inline constexpr int kLoanMaxPeriods = 5000;
inline constexpr int kLoanMinAfterPayment = 0;
inline constexpr int kLoanMaxAfterPayment = 365;
// The Newton search for the rate gives up after this many corrections.
inline constexpr int kLoanMaxCorrections = 100;

inline constexpr char kLoanRateNotFound[] =
    "The interest rate could not be found for these values.";

// Every field's first line as typed, the spin values as read and the choices made.
struct LoanInput {
    std::string principal; // LoanPrinEnter
    std::string rate; // LoanAPREnter, annual percent
    std::string payment; // LoanPayEnter
    std::string down; // DownPayEnter
    int periodIndex = 0; // LoanDropDownBox
    int periods = 1; // NoPerSpin
    int afterPayment = 0; // AfterPayNoSpin
    LoanItem selected = LoanItem::Payment;
    char decimalChar = '.';
};

struct LoanOutcome {
    // Field writes (cut to each field's maximum length), the fourteen tape lines, or the box
    // that ended the solve. Writes made before a fault are kept, as the form applies them.
    DialogOutcome dialog;
    // AfterPayNoSpin after the first step, set by the form before anything else; it changes
    // even when the solve is then refused.
    int afterPayment = 0;
    // Newton corrections a rate solve made, including the last, small one.
    int corrections = 0;
    // What a successful solve leaves for the schedule; empty when the solve was refused.
    std::optional<LoanTerms> terms;
};

LoanOutcome SolveLoan(const LoanInput &in);

// DownPayEnterExit: the down-payment field's new text, or the conversion error. An empty
// field becomes "0"; a down payment above the principal takes the principal field's text.
struct DownPayExitResult {
    std::string downText;
    DialogMessage message;
};
DownPayExitResult DownPayExit(
    const std::string &principal, const std::string &down, char decimalChar);

// The Newton search on f(i) = 1 - (1+i)^-n - (A/P) i. Fails (ok false) after
// kLoanMaxCorrections corrections, at a non-finite value or when 1 + i is no longer positive.
// Floating-point flags raised inside are its own business: it clears them before returning.
struct LoanRateSearch {
    bool ok = false;
    Extended rate = 0; // per period
    int corrections = 0;
};
LoanRateSearch FindLoanRate(Extended principal, Extended payment, Extended periods, Extended start);
