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
    // The payment was solved for, so the schedule rounds it to the cent itself; a typed one is
    // used as typed.
    bool paymentSolved = false;
};

// A day of the proleptic Gregorian calendar.
struct CivilDate {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1; // 1 to the month's length
    friend bool operator==(const CivilDate &, const CivilDate &) = default;
};

int DaysInMonth(int year, int month);
// Days since 1970-01-01, and back.
std::int64_t DayNumber(const CivilDate &date);
CivilDate FromDayNumber(std::int64_t days);
// "2027-01-31".
std::string DateText(const CivilDate &date);
// Reads "2027-01-31" (ISO form); nullopt for anything else or a day the month lacks.
std::optional<CivilDate> ParseDate(std::string_view text);

// The date of payment number (1-based) when the first falls on first, stepping by the period
// of periodIndex: a day for the two daily periods, 7 or 14 days for weekly and bi-weekly, half
// a month for semi-monthly, and 1, 3, 6 or 12 months. A step in months keeps the day of the
// month, on a shorter month its last day; a first payment on the last day of its month keeps
// every payment on the last day of its month.
CivilDate PaymentDate(const CivilDate &first, int periodIndex, int number);

// What if: more paid than the regular payment, and when the payments are dated.
struct ScheduleOptions {
    Cents extraEvery = 0; // added to every payment
    Cents extraOnce = 0; // added once, to payment number extraAt
    int extraAt = 0; // 1-based; 0: no one-time extra payment
    std::optional<CivilDate> firstDate;
    bool Extra() const { return extraEvery > 0 || (extraOnce > 0 && extraAt > 0); }
};

struct ScheduleRow {
    int number = 0; // 1-based
    Cents payment = 0;
    Cents interest = 0;
    Cents principal = 0;
    Cents balance = 0; // after this payment
    CivilDate date; // when the schedule is dated
};

// How the regular payment came from the Solve's.
enum class PaymentRounding {
    AsTyped, // a typed payment, to the cent
    HalfUp, // a solved one rounded half up, as the dialog shows it
    // Half up would leave a last payment larger than the others: rounded up by as many cents
    // as keep the last one no larger, so no payment is a balloon.
    RaisedForLastPayment
};

// A lender's schedule: the amount financed (principal less down payment, each rounded to the
// cent) and the payment rounded to the cent (see PaymentRounding); each period's interest on
// the remaining balance rounded half up to the cent; the last payment takes whatever is left
// with its interest, so the balance ends at exactly zero. When the payment, rounded up or with
// extra payments, repays the loan early, the schedule ends with that smaller payment.
struct LoanSchedule {
    Cents financed = 0;
    Cents payment = 0; // the regular payment, without extra payments
    Cents dialogPayment = 0; // the Loan dialog's Payment field, to the cent
    PaymentRounding rounding = PaymentRounding::AsTyped;
    ScheduleOptions options;
    std::vector<ScheduleRow> rows;
    Cents totalPaid = 0;
    Cents totalInterest = 0;
    // The same loan without the extra payments; equal to the above without them.
    int plainPayments = 0;
    Cents plainInterest = 0;
    bool Dated() const { return options.firstDate.has_value(); }
    int PaymentsSaved() const { return plainPayments - static_cast<int>(rows.size()); }
    Cents InterestSaved() const { return plainInterest - totalInterest; }
};

struct ScheduleResult {
    std::optional<LoanSchedule> schedule;
    std::string fault; // when there is no schedule: why, without a full stop
};

inline constexpr char kScheduleTooLarge[] = "The schedule's amounts are too large to show";

// Fails when an amount does not fit in cents or the rate is not finite.
ScheduleResult MakeLoanSchedule(const LoanTerms &terms, const ScheduleOptions &options = {});

// Interest and principal paid in one calendar year of a dated schedule.
struct YearTotal {
    int year = 0;
    int payments = 0;
    Cents interest = 0;
    Cents principal = 0;
};
// One entry per calendar year that holds a payment, in order; empty for an undated schedule.
std::vector<YearTotal> CalendarYearTotals(const LoanSchedule &schedule);

// v rounded half up to the cent the way the dialogs show money (from its first 18 significant
// digits); nullopt when it is not finite or beyond 10^16.
std::optional<Cents> ToCents(Extended v);

// "-1234.56": no grouping, two decimals, decimalChar as the mark.
std::string CentsText(Cents cents, char decimalChar);

// How the schedule window shows money, in the table, the figures and on paper alike: two
// decimals with decimalChar, thousands grouped by groupChar ('\0': not grouped).
struct MoneyFormat {
    char decimalChar = '.';
    char groupChar = '\0';
};
std::string MoneyText(Cents cents, const MoneyFormat &format);

// The schedule as text: a header line, then one line per row (the given rows, or all when
// none are given), fields split by separator, amounts with decimalChar and never grouped, the
// date (when dated) after the number; with extra payments, after a blank line, the payments and
// the interest they saved. Lines end in "\n", or "\r\n" when crlf.
std::string ScheduleText(const LoanSchedule &schedule, const std::vector<int> &rows, char separator,
    char decimalChar, bool crlf);
// The calendar-year totals the same way: Year, Payments, Interest, Principal.
std::string YearTotalsText(
    const std::vector<YearTotal> &years, char separator, char decimalChar, bool crlf);

// Column headings of the schedule, in column order; a dated schedule has a Date column after
// the number.
inline constexpr int kScheduleColumns = 5;
inline constexpr const char *kScheduleHeadings[kScheduleColumns] = { "No.", "Payment", "Interest",
    "Principal", "Balance" };
inline constexpr char kScheduleDateHeading[] = "Date";
inline constexpr int kYearColumns = 4;
inline constexpr const char *kYearHeadings[kYearColumns] = { "Year", "Payments", "Interest",
    "Principal" };

// The lines above the table: the loan's figures, the extra payments and the dates.
std::vector<std::string> ScheduleFigures(
    const LoanTerms &terms, const LoanSchedule &schedule, const MoneyFormat &money);
// The line below it: total paid and total interest, and what the extra payments saved.
std::string ScheduleTotals(const LoanSchedule &schedule, const MoneyFormat &money);
// The tape's record of an opened schedule; every amount with its cents, whatever its size.
std::string ScheduleTapeLine(const LoanSchedule &schedule, char decimalChar);
// Why the balances can differ by a few cents from the Loan Balance Information, which uses the
// unrounded payment, and which rounding made the regular payment.
inline constexpr char kScheduleRoundingNote[] = "Figures are rounded to the cent each period.";
std::string ScheduleRoundingNote(const LoanSchedule &schedule, const MoneyFormat &money);
// The interest and principal of the chosen rows, for the status line; empty for no rows.
std::string SelectionTotals(
    const LoanSchedule &schedule, const std::vector<int> &rows, const MoneyFormat &money);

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
    const LoanSchedule &schedule, const std::vector<int> &rows, int linesPerPage,
    const MoneyFormat &money);
// The calendar-year totals printed the same way, under the loan's figures.
std::vector<std::vector<std::string>> YearTotalsPrintPages(const LoanTerms &terms,
    const LoanSchedule &schedule, int linesPerPage, const MoneyFormat &money);
