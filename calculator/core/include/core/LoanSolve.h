// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DialogSolve.h"
#include "core/Extended.h"
#include "core/LoanSchedule.h"

#include <optional>
#include <string>

// Items of the Loan dialog's selection group, in their order; the number of payments is the
// radio button below the group.
enum class LoanItem { Principal, AnnualRate, Payment, Down, NumberOfPayments };

inline constexpr int kLoanMinPeriods = 1;
inline constexpr int kLoanMaxPeriods = 5000;
inline constexpr int kLoanMinAfterPayment = 0;
// The balance can be asked for after any payment of the longest loan.
inline constexpr int kLoanMaxAfterPayment = kLoanMaxPeriods;
// The Newton search for the rate stops after this many corrections; the root is then
// bisected for.
inline constexpr int kLoanMaxCorrections = 100;

inline constexpr char kLoanRateNotFound[] =
    "The interest rate could not be found for these values.";
inline constexpr char kLoanNothingFinanced[] =
    "The down payment leaves nothing to repay: it must be less than the principal";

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
    // Field writes (whole, never cut to a field's maximum length), the fourteen tape lines, or the
    // box that ended the solve. Writes made before a fault are kept, as the form applies them.
    DialogOutcome dialog;
    // AfterPayNoSpin after the first step, set by the form before anything else; it changes
    // even when the solve is then refused. After a number-of-payments solve, at most the
    // number found.
    int afterPayment = 0;
    // NoPerSpin: the number of payments found by that solve, else the count read.
    int periods = 1;
    // Newton corrections a rate solve made, including the last, small one (kLoanMaxCorrections
    // when it did not settle and the root was bisected for from 0).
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

// The periodic rate of a loan: Newton's method on f(i) = 1 - (1+i)^-n - (A/P) i from start,
// then the root of (1 - (1+i)^-n) / i = A/P bisected to the last bit, so that every digit
// shown is settled. That root exists, and is found, for every positive principal and
// payment: 0 when the payments repay the principal exactly, negative when they repay less.
// Fails (ok false) only for a ratio A/P that is not positive and finite. Floating-point flags
// raised inside are its own business: it clears them before returning.
struct LoanRateSearch {
    bool ok = false;
    Extended rate = 0; // per period
    int corrections = 0;
};
LoanRateSearch FindLoanRate(Extended principal, Extended payment, Extended periods, Extended start);
