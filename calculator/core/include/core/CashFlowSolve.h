// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DialogSolve.h"
#include "core/Extended.h"

#include <optional>
#include <string>
#include <vector>

// A flow repeats 1 to 9,999 times in a row; the table holds the initial flow and up to 9,999
// rows after it.
inline constexpr int kCashFlowMinCount = 1;
inline constexpr int kCashFlowMaxCount = 9999;
inline constexpr int kCashFlowMaxRows = 9999;

// The rates searched for an internal rate of return, per period: -99.99 % to 1,000,000 %.
inline constexpr Extended kIrrLowest = -0.9999L;
inline constexpr Extended kIrrHighest = 10000.0L;

// Decimals of the rates shown (in percent), of the amounts and of the payback periods.
inline constexpr int kCashFlowRateDecimals = 6;
inline constexpr int kCashFlowAmountDecimals = 2;
inline constexpr int kCashFlowPaybackDecimals = 2;

inline constexpr char kCashFlowSeveralRates[] =
    "more than one rate makes the net present value zero";
inline constexpr char kCashFlowNoRate[] =
    "No rate from -99.99 % to 1,000,000 % per period makes the net present value zero.";
inline constexpr char kCashFlowEmpty[] =
    "Enter the flows: the initial flow CF0 and at least one flow after it.";
inline constexpr char kCashFlowOneSign[] =
    "The flows are all of one sign: enter at least one payment (below zero) and one receipt "
    "(above zero).";
inline constexpr char kCashFlowNoRateGiven[] =
    "You must enter a value in the \"Annual Rate\" field";
inline constexpr char kCashFlowTooManyRows[] = "The table holds at most 9,999 flows after CF0.";
inline constexpr char kCashFlowNever[] = "never";
inline constexpr char kCashFlowNone[] = "none";

// One row of the table as typed: row 0 is CF0, whose count is always 1.
struct CashFlowRowText {
    std::string amount;
    std::string count; // empty: 1
};

struct CashFlowInput {
    std::vector<CashFlowRowText> rows;
    std::string rate; // annual percent
    std::string financeRate; // annual percent; empty: the rate
    std::string reinvestRate; // annual percent; empty: the rate
    int periodIndex = 0;
    char decimalChar = '.';
};

// A row as read: an amount at each of count periods in a row.
struct CashFlow {
    Extended amount = 0;
    int count = 1;
};

// The figures of a solve, as computed (rates per period as fractions), for tests and the
// benchmark; the texts the form shows are in the outcome's writes.
struct CashFlowFigures {
    Extended npv = 0;
    Extended nfv = 0;
    std::vector<Extended> irrs; // ascending
    Extended mirr = 0;
    std::optional<Extended> payback; // periods; nullopt: never
    std::optional<Extended> discountedPayback;
};

struct CashFlowOutcome {
    DialogOutcome dialog; // nothing written when the message is set
    std::string note; // kCashFlowSeveralRates, kCashFlowNoRate or empty
    std::optional<CashFlowFigures> figures;
};

// Labels of the dialog's controls, also the labels of the tape lines.
inline constexpr char kCFTitleLine[] = "------- Cash Flow -------";
inline constexpr char kCFPeriodLabel[] = "Payment Period:";
inline constexpr char kCFRateLabel[] = "Annual Rate (%):";
inline constexpr char kCFFinanceLabel[] = "Finance Rate (%):";
inline constexpr char kCFReinvestLabel[] = "Reinvest Rate (%):";
inline constexpr char kCFNpvLabel[] = "NPV:";
inline constexpr char kCFNfvLabel[] = "NFV:";
inline constexpr char kCFIrrLabel[] = "IRR per Period (%):";
inline constexpr char kCFIrrYearLabel[] = "IRR per Year (%):";
inline constexpr char kCFMirrLabel[] = "MIRR per Period (%):";
inline constexpr char kCFMirrYearLabel[] = "MIRR per Year (%):";
inline constexpr char kCFPaybackLabel[] = "Payback (periods):";
inline constexpr char kCFDiscPaybackLabel[] = "Disc. Payback (periods):";

// The result fields of the dialog.
inline constexpr char kCFNpvShow[] = "CFNpvShow";
inline constexpr char kCFNfvShow[] = "CFNfvShow";
inline constexpr char kCFIrrShow[] = "CFIrrShow";
inline constexpr char kCFIrrYearShow[] = "CFIrrYearShow";
inline constexpr char kCFMirrShow[] = "CFMirrShow";
inline constexpr char kCFMirrYearShow[] = "CFMirrYearShow";
inline constexpr char kCFPaybackShow[] = "CFPaybackShow";
inline constexpr char kCFDiscPaybackShow[] = "CFDiscPaybackShow";

// Reads the table and the rates, then writes every result field and the tape report; bad input
// sets the message and writes nothing.
CashFlowOutcome SolveCashFlow(const CashFlowInput &in);

// The series arithmetic, on rows already read (rows[0] the initial flow). Rates are per period,
// above -1. Each stays finite where the true value does and reports overflow through the
// floating-point flags, for the caller's guard.
Extended NetPresentValue(const std::vector<CashFlow> &rows, Extended rate);
Extended NetFutureValue(const std::vector<CashFlow> &rows, Extended rate);
// Every rate from kIrrLowest to kIrrHighest at which the net present value is zero, ascending,
// each bisected until the texts its per-period and per-year percentages show (decimals given,
// per year = per period x periodsPerYear) are settled.
std::vector<Extended> InternalRates(
    const std::vector<CashFlow> &rows, Extended periodsPerYear, int decimals);
// The modified IRR per period: receipts carried forward at reinvest, payments discounted at
// finance. Needs flows of both signs.
Extended ModifiedRate(const std::vector<CashFlow> &rows, Extended finance, Extended reinvest);
// Periods until the running total (discounted at rate when given) turns from below zero to zero
// or above for the last time, with the fraction of the period in which it turns; 0 when it never
// falls below zero; nullopt when it ends below zero.
std::optional<Extended> Payback(const std::vector<CashFlow> &rows, std::optional<Extended> rate);
