// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LoanSchedule.h"

#include "core/FormatNumber.h"
#include "core/Periods.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numeric>

namespace {

using Wide = __int128;

// Rounds numerator / denominator (denominator > 0) half up, towards plus infinity on a tie.
Wide RoundHalfUp(Wide numerator, Wide denominator)
{
    // Computes the floor of (2n + d) / 2d, which is n / d plus one half, in whole numbers. For 5 /
    // 2 that is 12 / 4 = 3; for -5 / 2 it is -8 / 4 = -2, so both ties go upwards.
    const Wide twice = 2 * numerator + denominator;
    const Wide divisor = 2 * denominator;
    Wide q = twice / divisor;
    // C++ division truncates towards zero, so a negative quotient with a remainder is lowered by
    // one to get the floor: -7 / 4 gives -10 / 8, truncated to -1 and corrected to -2.
    if (twice % divisor != 0 && (twice < 0) != (divisor < 0))
        --q;
    return q;
}

// Must pass before a wide value is narrowed to Cents, as the cast itself would not report a lost
// high part.
bool FitsCents(Wide v)
{
    return v <= std::numeric_limits<Cents>::max() && v >= std::numeric_limits<Cents>::min();
}

// One period's interest on balance, rounded half up to the cent.
std::optional<Cents> PeriodInterest(Cents balance, const LoanTerms &terms)
{
    // The exact fraction is preferred because it keeps ties exact. At 6 percent over 12 periods
    // the fraction is 1/200, so 100000 cents earn exactly 500.
    if (terms.exactRate) {
        const Wide q =
            RoundHalfUp(Wide(balance) * terms.exactRate->numerator, terms.exactRate->denominator);
        if (!FitsCents(q))
            return std::nullopt;
        return static_cast<Cents>(q);
    }
    const Extended exact = static_cast<Extended>(balance) * terms.rate;
    // Beyond 2^62 cents the sums below could no longer be checked in 64 bits.
    constexpr Extended kLimit = 0x1p62L;
    // Tested before the cast below, since converting a floating value that does not fit into an
    // integer is undefined.
    if (!std::isfinite(exact) || std::fabs(exact) >= kLimit)
        return std::nullopt;
    return static_cast<Cents>(std::floor(exact + 0.5L));
}

// Returns false on overflow, when sum already holds the wrapped value, so a caller must give up
// and not go on with that sum.
bool Add(Cents &sum, Cents v) { return !__builtin_add_overflow(sum, v, &sum); }

} // namespace

// Turns a yearly percentage, as typed, into an exact fraction for one period. "6.5" with 12
// periods becomes 65 / 12000, reduced to 13 / 2400. Text with a minus sign, an inner blank, a
// second decimal mark or too many digits gives no fraction.
std::optional<RateFraction> PeriodRateFraction(
    std::string_view aprText, char decimalChar, int periodsPerYear)
{
    while (!aprText.empty() && aprText.front() == ' ')
        aprText.remove_prefix(1);
    while (!aprText.empty() && aprText.back() == ' ')
        aprText.remove_suffix(1);
    if (!aprText.empty() && aprText.front() == '+')
        aprText.remove_prefix(1);
    if (aprText.empty() || periodsPerYear <= 0)
        return std::nullopt;

    // These limits keep both parts within 64 bits: the numerator stays below 10^15, and with 365
    // periods a year the denominator reaches at most 3.65 * 10^16.
    constexpr int kMaxDigits = 15;
    constexpr int kMaxDecimals = 12;
    std::int64_t numerator = 0;
    int significant = 0;
    int decimals = -1; // -1: no decimal mark yet
    for (const char c : aprText) {
        if (c >= '0' && c <= '9') {
            // Leading zeros do not use up the digit limit, but those after the mark still count as
            // decimals: "0.05" has one significant digit, numerator 5 and two decimals.
            if (numerator > 0 || c != '0')
                ++significant;
            if (significant > kMaxDigits)
                return std::nullopt;
            numerator = numerator * 10 + (c - '0');
            if (decimals >= 0)
                ++decimals;
        } else if ((c == '.' || c == ',' || c == decimalChar) && decimals < 0) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (decimals > kMaxDecimals)
        return std::nullopt;
    // The 100 turns percent into a fraction and the periods divide the year. Each decimal then
    // adds a factor of ten; with no mark, decimals is -1 and the loop does not run.
    std::int64_t denominator = 100 * static_cast<std::int64_t>(periodsPerYear);
    for (int d = 0; d < decimals; ++d)
        denominator *= 10;
    // The denominator is above zero, so common is too. A zero rate has the whole denominator as
    // common divisor and becomes 0 / 1.
    const std::int64_t common = std::gcd(numerator, denominator);
    return RateFraction { numerator / common, denominator / common };
}

// Rounds to cents by way of the decimal text: the formatter settles the two decimals, then the
// digits are read back with the mark skipped, so "12.34" gives 1234. The bound keeps the result
// below 10^18, well within 64 bits.
std::optional<Cents> ToCents(Extended v)
{
    if (!std::isfinite(v) || std::fabs(v) >= 1e16L)
        return std::nullopt;
    // Below 10^16 the fixed form keeps every cent: at most 16 digits before the mark.
    const std::string text = FormatNumber(v, FloatFormat::Fixed, 18, 2, '.');
    Cents cents = 0;
    bool negative = false;
    for (const char c : text) {
        if (c == '-')
            negative = true;
        else if (c >= '0' && c <= '9')
            cents = cents * 10 + (c - '0');
    }
    return negative ? -cents : cents;
}

// Writes the amount with two digits after the mark and no grouping: 1205 gives "12.05" and -5
// gives "-0.05". MoneyText counts on this fixed ending.
std::string CentsText(Cents cents, char decimalChar)
{
    // Built from the magnitude as unsigned, so the most negative value has no overflow.
    const bool negative = cents < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    std::string text = std::to_string(magnitude / 100);
    const unsigned part = static_cast<unsigned>(magnitude % 100);
    text += decimalChar;
    text += static_cast<char>('0' + part / 10);
    text += static_cast<char>('0' + part % 10);
    return negative ? "-" + text : text;
}

namespace {

// The rows of one schedule at the regular payment, with the extra payments of options.
bool BuildRows(
    const LoanTerms &terms, Cents payment, const ScheduleOptions &options, LoanSchedule &schedule)
{
    // The same schedule is rebuilt several times, so rows and totals start afresh; financed is
    // read here and must be set beforehand.
    schedule.rows.clear();
    schedule.totalPaid = 0;
    schedule.totalInterest = 0;
    // Treating fewer than one period as one means that a successful build has at least one row.
    const int periods = std::max(terms.periods, 1);
    schedule.rows.reserve(static_cast<std::size_t>(periods));
    Cents balance = schedule.financed;
    for (int k = 1; k <= periods; ++k) {
        const std::optional<Cents> interest = PeriodInterest(balance, terms);
        Cents owed = balance;
        Cents due = payment;
        // Interest is added to the balance before the payment is taken off, and the single extra
        // payment joins only the row numbered extraAt. Any overflow ends the build.
        if (!interest || !Add(owed, *interest) || !Add(due, options.extraEvery)
            || (k == options.extraAt && !Add(due, options.extraOnce)))
            return false;
        // The final row pays exactly what is owed, so the balance ends at zero. It comes early
        // when the due amount covers the debt, and at the last period it takes whatever remains,
        // even if that is more than the regular payment.
        const bool last = k >= periods || owed <= due;
        const Cents paid = last ? owed : due;
        balance = owed - paid;
        schedule.rows.push_back({ k, paid, *interest, paid - *interest, balance, {} });
        if (!Add(schedule.totalPaid, paid) || !Add(schedule.totalInterest, *interest))
            return false;
        if (last)
            break;
    }
    return true;
}

// A single row is left out because it pays the full amount owed, and raising the regular payment
// would not change it.
bool LastPaymentLarger(const LoanSchedule &schedule, Cents payment)
{
    return schedule.rows.size() > 1 && schedule.rows.back().payment > payment;
}

} // namespace

// Builds the schedule without extra payments first, raises a solved payment if need be, notes the
// plain figures, and only then rebuilds with the extras and adds dates. The result carries either
// a schedule or a fault.
ScheduleResult MakeLoanSchedule(const LoanTerms &terms, const ScheduleOptions &options)
{
    ScheduleResult result;
    const std::optional<Cents> principal = ToCents(terms.principal);
    const std::optional<Cents> down = ToCents(terms.down);
    const std::optional<Cents> payment = ToCents(terms.payment);
    if (!principal || !down || !payment || !std::isfinite(terms.rate)) {
        result.fault = kScheduleTooLarge;
        return result;
    }

    LoanSchedule schedule;
    // Each amount is below 10^18 cents in size after ToCents, so the difference cannot overflow.
    schedule.financed = *principal - *down;
    // Stays at the amount passed in while payment may be raised; ScheduleRoundingNote reports the
    // difference.
    schedule.dialogPayment = *payment;
    schedule.payment = *payment;
    schedule.rounding = terms.paymentSolved ? PaymentRounding::HalfUp : PaymentRounding::AsTyped;
    if (!BuildRows(terms, schedule.payment, {}, schedule)) {
        result.fault = kScheduleTooLarge;
        return result;
    }
    if (terms.paymentSolved && LastPaymentLarger(schedule, schedule.payment)) {
        // Each cent more takes about periods cents off the last payment, so a few steps do;
        // the bound only keeps a pathological rate from looping long.
        schedule.rounding = PaymentRounding::RaisedForLastPayment;
        // For 1000.00 over 3 periods at 1 percent, a payment of 340.02 leaves a last one of
        // 340.03. One step to 340.03 makes the last 340.01, and the loop ends. The payment is
        // raised only after its rows have been built, so rows and payment agree.
        for (int step = 0; step < 1000 && LastPaymentLarger(schedule, schedule.payment); ++step) {
            if (!BuildRows(terms, schedule.payment + 1, {}, schedule)) {
                result.fault = kScheduleTooLarge;
                return result;
            }
            ++schedule.payment;
        }
    }
    // Noted before the rebuild with extra payments, which overwrites both the rows and
    // totalInterest.
    schedule.plainPayments = static_cast<int>(schedule.rows.size());
    schedule.plainInterest = schedule.totalInterest;
    schedule.options = options;
    if (options.Extra() && !BuildRows(terms, schedule.payment, options, schedule)) {
        result.fault = kScheduleTooLarge;
        return result;
    }
    // Dates come last because BuildRows leaves them unset in the rows it makes.
    if (options.firstDate) {
        for (ScheduleRow &row : schedule.rows)
            row.date = PaymentDate(*options.firstDate, terms.periodIndex, row.number);
    }
    result.schedule = std::move(schedule);
    return result;
}

// Groups the rows by the year of their date. Rows run in date order, so comparing with the last
// entry is enough and the years come out ascending. A schedule without dates gives an empty list.
std::vector<YearTotal> CalendarYearTotals(const LoanSchedule &schedule)
{
    std::vector<YearTotal> years;
    if (!schedule.Dated())
        return years;
    for (const ScheduleRow &row : schedule.rows) {
        if (years.empty() || years.back().year != row.date.year)
            years.push_back({ row.date.year, 0, 0, 0 });
        // Taken after the push, which may move the entries and would leave an earlier reference
        // dangling.
        YearTotal &year = years.back();
        ++year.payments;
        year.interest += row.interest;
        year.principal += row.principal;
    }
    return years;
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // 2000 and 2024 are leap years, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[(month - 1) % 12];
}

// The days-from-civil algorithm for the proleptic Gregorian calendar, over 400-year eras.
std::int64_t DayNumber(const CivilDate &date)
{
    // Years are counted from March, so the leap day falls at the end and January and February
    // belong to the year before.
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t m = date.month;
    // The formula gives the days before a month counted from March: for April, (153 * 1 + 2) / 5 =
    // 31.
    const std::int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and the offset makes 1970-01-01 day 0.
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of DayNumber, using the same offset and March-based years. Day 0 falls in era 4 at
// day 135080, giving year 369 of the era and day 306 of that year, which is 1970-01-01.
CivilDate FromDayNumber(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days passed so far before dividing by 365, so the last day of a leap year
    // does not spill into the next.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return { year, month, day };
}

std::string DateText(const CivilDate &date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// Accepts exactly the form YYYY-MM-DD, as DateText writes it for years 1 to 9999, and only days
// that exist: 2024-02-29 is read, 2023-02-29 is not.
std::optional<CivilDate> ParseDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // A character that is not a digit gives -1, which the lower bounds below reject.
    auto number = [&](std::size_t from, std::size_t count) {
        int v = 0;
        for (std::size_t c = from; c < from + count; ++c) {
            if (text[c] < '0' || text[c] > '9')
                return -1;
            v = v * 10 + (text[c] - '0');
        }
        return v;
    };
    const CivilDate date { number(0, 4), number(5, 2), number(8, 2) };
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1
        || date.day > DaysInMonth(date.year, date.month))
        return std::nullopt;
    return date;
}

namespace {

// The month months after first's, on first's day, or the month's last day where it is shorter
// or where first is its month's last day.
CivilDate AddMonths(const CivilDate &first, int months)
{
    // Counts months from year 0, so a carry into the next year needs no special case: November
    // 2024 plus 3 is 24301, which is year 2025 with remainder 1, February.
    const int index = first.year * 12 + (first.month - 1) + months;
    const int year = index / 12;
    const int month = index % 12 + 1;
    const int length = DaysInMonth(year, month);
    // April 30 plus one month is May 31, as April 30 ends its month; January 30 plus one month is
    // cut to the end of February.
    const bool monthEnd = first.day == DaysInMonth(first.year, first.month);
    return { year, month, monthEnd ? length : std::min(first.day, length) };
}

} // namespace

// Each date is worked out from the first payment, not from the one before, so a day cut short in
// February returns in March. Numbers start at 1, and number 1 gives first itself.
CivilDate PaymentDate(const CivilDate &first, int periodIndex, int number)
{
    const int steps = number - 1;
    switch (periodIndex) {
    case 1: // Day (360)
    case 2: // Day (365)
        return FromDayNumber(DayNumber(first) + steps);
    case 6: // Weekly
        return FromDayNumber(DayNumber(first) + 7 * std::int64_t(steps));
    case kBiWeeklyPeriod:
        return FromDayNumber(DayNumber(first) + 14 * std::int64_t(steps));
    case kSemiMonthlyPeriod: {
        // Two payments a month, 15 days apart: the first half's day and that day plus 15 (the
        // month's last day where that is shorter); a first payment on the 16th or later is the
        // second half's, and one on the last day of its month pairs the 15th with month ends.
        const int length = DaysInMonth(first.year, first.month);
        const bool monthEnd = first.day == length;
        const bool secondHalf = first.day > 15;
        // The day in the first half of the month: a first payment on the 20th gives 5, so payments
        // alternate between the 5th and the 20th.
        const int early = monthEnd ? 15 : (secondHalf ? first.day - 15 : first.day);
        // Counts half months from the start of first's month; an even count is the early day, an
        // odd one the late day. The month is stepped from day 1, which is not a month end, so
        // AddMonths does not adjust it.
        const int half = steps + (secondHalf ? 1 : 0);
        const CivilDate month = AddMonths({ first.year, first.month, 1 }, half / 2);
        const int monthLength = DaysInMonth(month.year, month.month);
        const int day =
            half % 2 == 0 ? early : (monthEnd ? monthLength : std::min(early + 15, monthLength));
        return { month.year, month.month, day };
    }
    case 3: // Monthly
        return AddMonths(first, steps);
    case 4: // Quarterly
        return AddMonths(first, 3 * steps);
    case 5: // Semi-Annual
        return AddMonths(first, 6 * steps);
    // An index with no case of its own is also dated yearly.
    default: // Annual
        return AddMonths(first, 12 * steps);
    }
}

std::string MoneyText(Cents cents, const MoneyFormat &format)
{
    std::string plain = CentsText(cents, format.decimalChar);
    if (format.groupChar == '\0')
        return plain;
    const std::size_t sign = plain.front() == '-' ? 1 : 0;
    // CentsText ends in the mark and two digits, so the mark sits three from the end.
    const std::size_t mark = plain.size() - 3;
    // Works leftwards from the mark so the positions still to come do not shift. "-1234567.89"
    // becomes "-1234,567.89", then "-1,234,567.89"; counting the sign in the limit prevents a
    // group mark right after the minus.
    for (std::size_t at = mark; at > sign + 3; at -= 3)
        plain.insert(at - 3, 1, format.groupChar);
    return plain;
}

namespace {

// The rows chosen: the given indexes that exist, or every row when none are given.
std::vector<const ScheduleRow *> ChosenRows(
    const LoanSchedule &schedule, const std::vector<int> &rows)
{
    // The pointers lead into schedule.rows and hold only while it is unchanged. Given indexes
    // count from 0, and their order and repeats are kept.
    std::vector<const ScheduleRow *> chosen;
    if (rows.empty()) {
        for (const ScheduleRow &row : schedule.rows)
            chosen.push_back(&row);
    } else {
        for (const int r : rows) {
            if (r >= 0 && static_cast<std::size_t>(r) < schedule.rows.size())
                chosen.push_back(&schedule.rows[static_cast<std::size_t>(r)]);
        }
    }
    return chosen;
}

std::vector<std::string> Headings(const LoanSchedule &schedule)
{
    // The date column goes in second place, where RowCells puts the date; the two must change
    // together, as cells and headings are matched by position.
    std::vector<std::string> headings(std::begin(kScheduleHeadings), std::end(kScheduleHeadings));
    if (schedule.Dated())
        headings.insert(headings.begin() + 1, kScheduleDateHeading);
    return headings;
}

std::vector<std::string> RowCells(
    const LoanSchedule &schedule, const ScheduleRow &row, const MoneyFormat &money)
{
    std::vector<std::string> cells { std::to_string(row.number) };
    if (schedule.Dated())
        cells.push_back(DateText(row.date));
    for (const Cents v : { row.payment, row.interest, row.principal, row.balance })
        cells.push_back(MoneyText(v, money));
    return cells;
}

std::vector<std::string> YearCells(const YearTotal &year, const MoneyFormat &money)
{
    return { std::to_string(year.year), std::to_string(year.payments),
        MoneyText(year.interest, money), MoneyText(year.principal, money) };
}

std::string JoinLines(const std::vector<std::vector<std::string>> &lines, char separator, bool crlf)
{
    // Each line, the last included, gets an ending, and a line without cells becomes a blank one.
    // Cells are joined as they are, without quotes.
    const char *end = crlf ? "\r\n" : "\n";
    std::string text;
    for (const std::vector<std::string> &line : lines) {
        for (std::size_t c = 0; c < line.size(); ++c) {
            if (c > 0)
                text += separator;
            text += line[c];
        }
        text += end;
    }
    return text;
}

} // namespace

std::string ScheduleText(const LoanSchedule &schedule, const std::vector<int> &rows, char separator,
    char decimalChar, bool crlf)
{
    // A zero group character turns grouping off in MoneyText, so exported amounts hold no
    // thousands marks.
    const MoneyFormat plain { decimalChar, '\0' };
    std::vector<std::vector<std::string>> lines { Headings(schedule) };
    for (const ScheduleRow *row : ChosenRows(schedule, rows))
        lines.push_back(RowCells(schedule, *row, plain));
    // The savings describe the whole schedule, even when only some rows were chosen.
    if (schedule.options.Extra()) {
        lines.push_back({});
        lines.push_back({ "Payments saved", std::to_string(schedule.PaymentsSaved()) });
        lines.push_back({ "Interest saved", CentsText(schedule.InterestSaved(), decimalChar) });
    }
    return JoinLines(lines, separator, crlf);
}

std::string YearTotalsText(
    const std::vector<YearTotal> &years, char separator, char decimalChar, bool crlf)
{
    const MoneyFormat plain { decimalChar, '\0' };
    std::vector<std::vector<std::string>> lines { { std::begin(kYearHeadings),
        std::end(kYearHeadings) } };
    for (const YearTotal &year : years)
        lines.push_back(YearCells(year, plain));
    return JoinLines(lines, separator, crlf);
}

std::vector<std::string> ScheduleFigures(
    const LoanTerms &terms, const LoanSchedule &schedule, const MoneyFormat &money)
{
    std::vector<std::string> lines;
    const std::optional<Cents> principal = ToCents(terms.principal);
    const std::optional<Cents> down = ToCents(terms.down);
    // Without a down payment the principal equals the amount financed, so the line would only
    // repeat the next one.
    if (principal && down && *down != 0)
        lines.push_back("Principal: " + MoneyText(*principal, money)
            + "   Down payment: " + MoneyText(*down, money));
    lines.push_back("Amount financed: " + MoneyText(schedule.financed, money));
    lines.push_back("Annual interest rate: "
        + FormatNumber(terms.annualRate, FloatFormat::Fixed, 8, 3, money.decimalChar) + " %   "
        + PeriodName(terms.periodIndex) + " payments");
    // Counts the rows as built, so extra payments that end the loan early lower this number.
    lines.push_back("Payment: " + MoneyText(schedule.payment, money)
        + "   Number of payments: " + std::to_string(schedule.rows.size()));
    const ScheduleOptions &o = schedule.options;
    std::string extra;
    if (o.extraEvery > 0)
        extra = "Extra payment: " + MoneyText(o.extraEvery, money) + " every period";
    // Both kinds of extra payment share one line: the single payment opens it when alone, or
    // follows the regular one after a semicolon.
    if (o.extraOnce > 0 && o.extraAt > 0)
        extra += std::string(extra.empty() ? "Extra payment: " : "; ")
            + MoneyText(o.extraOnce, money) + " with payment " + std::to_string(o.extraAt);
    if (!extra.empty())
        lines.push_back(extra);
    if (schedule.Dated() && !schedule.rows.empty())
        lines.push_back("First payment: " + DateText(schedule.rows.front().date)
            + "   Payoff date: " + DateText(schedule.rows.back().date));
    return lines;
}

std::string ScheduleTotals(const LoanSchedule &schedule, const MoneyFormat &money)
{
    std::string text = "Total paid: " + MoneyText(schedule.totalPaid, money)
        + "   Total interest: " + MoneyText(schedule.totalInterest, money);
    if (schedule.options.Extra())
        text += "   Payments saved: " + std::to_string(schedule.PaymentsSaved())
            + "   Interest saved: " + MoneyText(schedule.InterestSaved(), money);
    return text;
}

std::string ScheduleTapeLine(const LoanSchedule &schedule, char decimalChar)
{
    const std::string count = std::to_string(schedule.rows.size());
    const std::string interest = CentsText(schedule.totalInterest, decimalChar);
    if (!schedule.options.Extra())
        return "Schedule: " + count + " payments, total interest " + interest;
    return "Schedule: " + count + " payments (" + std::to_string(schedule.PaymentsSaved())
        + " fewer), total interest " + interest + " ("
        + CentsText(schedule.InterestSaved(), decimalChar) + " saved)";
}

std::string ScheduleRoundingNote(const LoanSchedule &schedule, const MoneyFormat &money)
{
    std::string note = kScheduleRoundingNote;
    switch (schedule.rounding) {
    case PaymentRounding::AsTyped:
        break;
    case PaymentRounding::HalfUp:
        note += " Payment rounded half up to the cent.";
        break;
    case PaymentRounding::RaisedForLastPayment:
        note += " Payment rounded up, so the last payment is not larger";
        // Shows how far the loop in MakeLoanSchedule raised the payment, 0.01 for a single step.
        if (schedule.payment != schedule.dialogPayment)
            note += ": " + MoneyText(schedule.payment - schedule.dialogPayment, money)
                + " above the Loan dialog's Payment";
        note += ".";
        break;
    }
    return note;
}

std::string SelectionTotals(
    const LoanSchedule &schedule, const std::vector<int> &rows, const MoneyFormat &money)
{
    // An empty selection must end here, because ChosenRows would take it to mean all rows.
    if (rows.empty())
        return {};
    const std::vector<const ScheduleRow *> chosen = ChosenRows(schedule, rows);
    if (chosen.empty())
        return {};
    Cents interest = 0, principal = 0;
    for (const ScheduleRow *row : chosen) {
        interest += row->interest;
        principal += row->principal;
    }
    const std::string count =
        chosen.size() == 1 ? std::string("1 payment") : std::to_string(chosen.size()) + " payments";
    return count + " selected: interest " + MoneyText(interest, money) + ", principal "
        + MoneyText(principal, money);
}

// Splits the rows into pages; rows counts table lines, while headLines and tailLines are the lines
// before and after the table. With 30 lines a page, 6 head and 2 tail lines, 50 rows give pages of
// 23 and 27 with the totals on the second; 51 rows leave one line free there, so the totals get a
// page of their own.
std::vector<SchedulePage> PaginateSchedule(int rows, int linesPerPage, int headLines, int tailLines)
{
    std::vector<SchedulePage> pages;
    int row = 0;
    while (true) {
        SchedulePage page;
        page.firstRow = row;
        page.figures = pages.empty();
        const int room = linesPerPage - 1 - (page.figures ? headLines : 0);
        // At least one row is taken even when the head fills the page, so the loop moves forward.
        page.rowCount = std::min(rows - row, std::max(room, 1));
        row += page.rowCount;
        // With no rows at all, the first page still carries the totals and the loop ends.
        if (row == rows && (room - page.rowCount >= tailLines || page.rowCount == 0)) {
            page.totals = true;
            pages.push_back(page);
            break;
        }
        pages.push_back(page);
        if (row == rows) {
            pages.push_back({ row, 0, false, true });
            break;
        }
    }
    return pages;
}

namespace {

// Lines of cells laid out right-aligned under their headings, two blanks apart, in pages
// headed by the title, the loan's figures and the note.
std::vector<std::vector<std::string>> PrintTable(const std::vector<std::string> &headings,
    const std::vector<std::vector<std::string>> &cells, const std::vector<std::string> &head,
    const std::vector<std::string> &tail, int linesPerPage)
{
    std::vector<std::size_t> width;
    for (const std::string &heading : headings)
        width.push_back(heading.size());
    for (const std::vector<std::string> &line : cells)
        for (std::size_t c = 0; c < line.size() && c < width.size(); ++c)
            width[c] = std::max(width[c], line[c].size());
    // Reads width by reference, so it may be called only once all widths are final. The widths
    // cover each cell laid out, so the padding is not negative.
    auto layOut = [&width](const std::vector<std::string> &line) {
        std::string text;
        for (std::size_t c = 0; c < line.size() && c < width.size(); ++c) {
            if (c > 0)
                text += "  ";
            text += std::string(width[c] - line[c].size(), ' ') + line[c];
        }
        return text;
    };
    const std::string headingLine = layOut(headings);
    std::vector<std::vector<std::string>> pages;
    // The sizes of head and tail are passed on so that the page breaks match the lines put in
    // below; the heading line is the one that PaginateSchedule takes off each page.
    for (const SchedulePage &page : PaginateSchedule(static_cast<int>(cells.size()), linesPerPage,
             static_cast<int>(head.size()), static_cast<int>(tail.size()))) {
        std::vector<std::string> lines;
        if (page.figures)
            lines = head;
        lines.push_back(headingLine);
        for (int r = page.firstRow; r < page.firstRow + page.rowCount; ++r)
            lines.push_back(layOut(cells[std::size_t(r)]));
        if (page.totals)
            lines.insert(lines.end(), tail.begin(), tail.end());
        pages.push_back(std::move(lines));
    }
    return pages;
}

// The closing blank line sets the head apart from the table and counts in the space taken from the
// first page.
std::vector<std::string> PrintHead(const char *title, const LoanTerms &terms,
    const LoanSchedule &schedule, const MoneyFormat &money)
{
    std::vector<std::string> head { title };
    for (std::string &line : ScheduleFigures(terms, schedule, money))
        head.push_back(std::move(line));
    head.push_back(ScheduleRoundingNote(schedule, money));
    head.push_back("");
    return head;
}

} // namespace

std::vector<std::vector<std::string>> SchedulePrintPages(const LoanTerms &terms,
    const LoanSchedule &schedule, const std::vector<int> &rows, int linesPerPage,
    const MoneyFormat &money)
{
    std::vector<std::vector<std::string>> cells;
    for (const ScheduleRow *row : ChosenRows(schedule, rows))
        cells.push_back(RowCells(schedule, *row, money));
    // The totals cover the whole schedule, also when only chosen rows are printed.
    return PrintTable(Headings(schedule), cells,
        PrintHead("Amortization Schedule", terms, schedule, money),
        { "", ScheduleTotals(schedule, money) }, linesPerPage);
}

std::vector<std::vector<std::string>> YearTotalsPrintPages(const LoanTerms &terms,
    const LoanSchedule &schedule, int linesPerPage, const MoneyFormat &money)
{
    std::vector<std::vector<std::string>> cells;
    // A schedule without dates has no years, so the result is a single page with the head, the
    // headings and the totals.
    for (const YearTotal &year : CalendarYearTotals(schedule))
        cells.push_back(YearCells(year, money));
    return PrintTable({ std::begin(kYearHeadings), std::end(kYearHeadings) }, cells,
        PrintHead("Interest and Principal by Calendar Year", terms, schedule, money),
        { "", ScheduleTotals(schedule, money) }, linesPerPage);
}
