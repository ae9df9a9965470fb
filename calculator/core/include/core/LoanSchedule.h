// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Money in whole cents.
using Cents = std::int64_t;

// A periodic rate held exactly: numerator / denominator, denominator above zero.
struct RateFraction {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
};

// The rate of a typed annual percentage, APR / 100 / periodsPerYear, as an exact fraction.
// nullopt when the text is not plain digits with at most one decimal mark ("." or "," or
// decimalChar), or when it has too many digits to hold exactly.
std::optional<RateFraction> PeriodRateFraction(
    std::string_view aprText, char decimalChar, int periodsPerYear);

// The loan as a successful Solve left it.
struct LoanTerms {
    Extended principal = 0; // A
    Extended down = 0; // D, zero except in the down-payment solve
    Extended payment = 0; // P, unrounded
    Extended rate = 0; // i, per period
    // i exactly, when it is the typed annual rate; a solved rate has only the Extended value.
    std::optional<RateFraction> exactRate;
    Extended annualRate = 0; // APR in percent, as shown in the dialog
    int periodIndex = 0;
    int periods = 1; // n
};

struct ScheduleRow {
    int number = 0; // 1-based
    Cents payment = 0;
    Cents interest = 0;
    Cents principal = 0;
    Cents balance = 0; // after this payment
};

// A lender's schedule: the amount financed (principal less down payment, each rounded to the
// cent) and the payment rounded half up to the cent; each period's interest on the remaining
// balance rounded half up to the cent; the last payment takes whatever is left with its
// interest, so the balance ends at exactly zero. When rounding the payment up repays the loan
// early, the schedule ends with that smaller payment.
struct LoanSchedule {
    Cents financed = 0;
    Cents payment = 0; // the regular payment
    std::vector<ScheduleRow> rows;
    Cents totalPaid = 0;
    Cents totalInterest = 0;
};

struct ScheduleResult {
    std::optional<LoanSchedule> schedule;
    std::string fault; // when there is no schedule: why, without a full stop
};

inline constexpr char kScheduleTooLarge[] = "The schedule's amounts are too large to show";

// Fails when an amount does not fit in cents or the rate is not finite.
ScheduleResult MakeLoanSchedule(const LoanTerms &terms);

// v rounded half up to the cent the way the dialogs show money (from its first 18 significant
// digits); nullopt when it is not finite or beyond 10^16.
std::optional<Cents> ToCents(Extended v);

// "-1234.56": no grouping, two decimals, decimalChar as the mark.
std::string CentsText(Cents cents, char decimalChar);

// The schedule as text: a header line, then one line per row (the given rows, or all when
// none are given), fields split by separator, amounts with decimalChar. Lines end in "\n", or
// "\r\n" when crlf.
std::string ScheduleText(const LoanSchedule &schedule, const std::vector<int> &rows, char separator,
    char decimalChar, bool crlf);

// Column headings of the schedule, in column order.
inline constexpr int kScheduleColumns = 5;
inline constexpr const char *kScheduleHeadings[kScheduleColumns] = { "No.", "Payment", "Interest",
    "Principal", "Balance" };

// The lines above the table: the loan's figures.
std::vector<std::string> ScheduleFigures(
    const LoanTerms &terms, const LoanSchedule &schedule, char decimalChar);
// The line below it: total paid and total interest.
std::string ScheduleTotals(const LoanSchedule &schedule, char decimalChar);
// The tape's record of an opened schedule, the interest formatted as the dialog formats money.
std::string ScheduleTapeLine(const LoanSchedule &schedule, char decimalChar);
// Why the balances can differ by a few cents from the Loan Balance Information, which uses the
// unrounded payment.
inline constexpr char kScheduleRoundingNote[] = "Figures are rounded to the cent each period.";

// How a printed schedule falls into pages of linesPerPage lines. Every page starts with the
// column headings (one line); the first also with headLines lines of the loan's figures above
// them; the last ends with tailLines lines of totals, on a page of its own when they do not fit
// below the last rows. Each page holds at least one row, however small it is.
struct SchedulePage {
    int firstRow = 0;
    int rowCount = 0;
    bool figures = false;
    bool totals = false;
};
std::vector<SchedulePage> PaginateSchedule(
    int rows, int linesPerPage, int headLines, int tailLines);

// The printed schedule as pages of plain text lines for a fixed-pitch font: the title, the
// loan's figures and the rounding note on the first page, the column headings at the top of
// every page (columns right-aligned, two blanks apart), the totals at the end. rows as for
// ScheduleText. linesPerPage large enough gives one page, as the tape file takes it.
std::vector<std::vector<std::string>> SchedulePrintPages(const LoanTerms &terms,
    const LoanSchedule &schedule, const std::vector<int> &rows, int linesPerPage, char decimalChar);
