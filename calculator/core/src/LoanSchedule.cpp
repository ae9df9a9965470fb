// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LoanSchedule.h"

#include "core/FormatNumber.h"
#include "core/Periods.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace {

using Wide = __int128;

// Rounds numerator / denominator (denominator > 0) half up, towards plus infinity on a tie.
Wide RoundHalfUp(Wide numerator, Wide denominator)
{
    // Half up is floor(n/d + 1/2), written over one denominator as floor((2n + d) / 2d) to stay in
    // integers. 5/2 gives 12/4 = 3, and -5/2 gives -8/4 = -2, so both ties move upwards.
    const Wide twice = 2 * numerator + denominator;
    const Wide divisor = 2 * denominator;
    Wide q = twice / divisor;
    // Integer division cuts towards zero, which is the floor only for results that are positive or
    // exact. For -7/4 the quotient -10/8 is cut to -1 with a remainder, and the step down gives
    // -2, the nearest whole number to -1.75.
    if (twice % divisor != 0 && (twice < 0) != (divisor < 0))
        --q;
    return q;
}

// Must come before narrowing to Cents, since the cast would silently drop the high bits.
bool FitsCents(Wide v)
{
    return v <= std::numeric_limits<Cents>::max() && v >= std::numeric_limits<Cents>::min();
}

// One period's interest on balance, rounded half up to the cent.
std::optional<Cents> PeriodInterest(Cents balance, const LoanTerms &terms)
{
    // The exact fraction is preferred because a binary rate can push a tie to the wrong side of
    // the half cent. At 6 % a year paid monthly the fraction is 1/200, so 100000 cents bear
    // exactly 500. The product is formed in 128 bits, as a balance times a numerator can exceed
    // 64.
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
    // The test must precede the cast below: converting a NaN, an infinity or a value outside the
    // 64-bit range to an integer is undefined.
    if (!std::isfinite(exact) || std::fabs(exact) >= kLimit)
        return std::nullopt;
    // Uses the same tie rule as RoundHalfUp, so both paths send 2.5 to 3 and -2.5 to -2.
    return static_cast<Cents>(std::floor(exact + 0.5L));
}

// Returns false on overflow, and sum then holds the wrapped value, so the caller must give up and
// not go on with it.
bool Add(Cents &sum, Cents v) { return !__builtin_add_overflow(sum, v, &sum); }

std::string Money(Cents cents, char decimalChar)
{
    return FormatNumber(static_cast<Extended>(cents) / 100, FloatFormat::Fixed, 10, 2, decimalChar);
}

} // namespace

// Turns the typed yearly percentage into an exact, reduced rate per period. "6.5" with 12 periods
// is read as 65 with one decimal, over 100 * 12 * 10 = 12000, and reduces to 13/2400. No result
// means the text has no exact form within the limits here; PeriodInterest then works from the
// binary rate.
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

    // These limits keep both parts within 64 bits: the numerator stays below 10^15, and the
    // denominator, 100 * periodsPerYear * 10^12 at most, fits for up to 92233 periods a year.
    constexpr int kMaxDigits = 15;
    constexpr int kMaxDecimals = 12;
    std::int64_t numerator = 0;
    int significant = 0;
    int decimals = -1; // -1: no decimal mark yet
    for (const char c : aprText) {
        if (c >= '0' && c <= '9') {
            // Leading zeros do not count towards the limit, so "0.005" has one significant digit,
            // though all three places after the mark count as decimals.
            if (numerator > 0 || c != '0')
                ++significant;
            if (significant > kMaxDigits)
                return std::nullopt;
            numerator = numerator * 10 + (c - '0');
            if (decimals >= 0)
                ++decimals;
        } else if ((c == '.' || c == ',' || c == decimalChar) && decimals < 0) {
            // A second mark fails the test for decimals < 0 and rejects the text, so "1,234.5"
            // gives no fraction. A minus sign is rejected in the same way.
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (decimals > kMaxDecimals)
        return std::nullopt;
    std::int64_t denominator = 100 * static_cast<std::int64_t>(periodsPerYear);
    for (int d = 0; d < decimals; ++d)
        denominator *= 10;
    // For a rate of zero, gcd(0, denominator) is the denominator, which gives 0/1 and no division
    // by zero.
    const std::int64_t common = std::gcd(numerator, denominator);
    return RateFraction { numerator / common, denominator / common };
}

// Rounds to the cent through FormatNumber, so the amounts agree with that function's rounding,
// then reads the digits back as one integer: "-12.30" becomes -1230. This depends on the text
// having exactly two decimals, because the mark is simply skipped.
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

// Works in integers throughout, so no cent is lost for large amounts. The two decimals are written
// one by one to keep a leading zero: -5 gives "-0.05".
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

// Runs the loan forward in whole cents, each interest being taken on the rounded balance before
// it. Financing 100.00 at 1 % a period with a payment of 50.00 over 3 periods leaves 51.00, then
// 1.51, and the last row pays 1.51 + 0.02 = 1.53. On a fault, result.schedule stays unset.
ScheduleResult MakeLoanSchedule(const LoanTerms &terms)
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
    schedule.financed = *principal - *down;
    schedule.payment = *payment;
    // A term below 1 is treated as 1, here and in the loop, so a successful schedule has at least
    // one row.
    schedule.rows.reserve(static_cast<std::size_t>(std::max(terms.periods, 1)));
    Cents balance = schedule.financed;
    for (int k = 1; k <= std::max(terms.periods, 1); ++k) {
        const std::optional<Cents> interest = PeriodInterest(balance, terms);
        Cents owed = balance;
        if (!interest || !Add(owed, *interest)) {
            result.fault = kScheduleTooLarge;
            return result;
        }
        // The last row pays whatever is owed, which absorbs the rounding of the earlier rows and
        // brings the balance to exactly 0. It comes early when the payment already covers the
        // debt, so there can be fewer rows than periods.
        const bool last = k >= terms.periods || owed <= schedule.payment;
        const Cents paid = last ? owed : schedule.payment;
        balance = owed - paid;
        // The principal part is negative when the payment is less than the interest; the balance
        // then grows and falls due in the last row.
        schedule.rows.push_back({ k, paid, *interest, paid - *interest, balance });
        if (!Add(schedule.totalPaid, paid) || !Add(schedule.totalInterest, *interest)) {
            result.fault = kScheduleTooLarge;
            return result;
        }
        if (last)
            break;
    }
    result.schedule = std::move(schedule);
    return result;
}

// An empty rows list means the whole schedule. Otherwise it holds zero-based indices, written in
// the order given and repeated if repeated; index 0 is the row numbered 1. Fields are not quoted,
// so separator must differ from decimalChar.
std::string ScheduleText(const LoanSchedule &schedule, const std::vector<int> &rows, char separator,
    char decimalChar, bool crlf)
{
    const char *end = crlf ? "\r\n" : "\n";
    std::string text;
    for (int c = 0; c < kScheduleColumns; ++c) {
        if (c > 0)
            text += separator;
        text += kScheduleHeadings[c];
    }
    text += end;
    auto addRow = [&](const ScheduleRow &row) {
        text += std::to_string(row.number);
        for (const Cents v : { row.payment, row.interest, row.principal, row.balance }) {
            text += separator;
            text += CentsText(v, decimalChar);
        }
        text += end;
    };
    if (rows.empty()) {
        for (const ScheduleRow &row : schedule.rows)
            addRow(row);
    } else {
        for (const int r : rows) {
            // Indices out of range are skipped. If none is valid, only the headings are written,
            // not the whole schedule.
            if (r >= 0 && static_cast<std::size_t>(r) < schedule.rows.size())
                addRow(schedule.rows[static_cast<std::size_t>(r)]);
        }
    }
    return text;
}

std::vector<std::string> ScheduleFigures(
    const LoanTerms &terms, const LoanSchedule &schedule, char decimalChar)
{
    std::vector<std::string> lines;
    const std::optional<Cents> principal = ToCents(terms.principal);
    const std::optional<Cents> down = ToCents(terms.down);
    // Without a down payment the principal equals the amount financed, so the line is left out.
    // The number of lines therefore varies, and callers must count them.
    if (principal && down && *down != 0)
        lines.push_back("Principal: " + CentsText(*principal, decimalChar)
            + "   Down payment: " + CentsText(*down, decimalChar));
    lines.push_back("Amount financed: " + CentsText(schedule.financed, decimalChar));
    lines.push_back("Annual interest rate: "
        + FormatNumber(terms.annualRate, FloatFormat::Fixed, 8, 3, decimalChar) + " %   "
        + PeriodName(terms.periodIndex) + " payments");
    lines.push_back("Payment: " + CentsText(schedule.payment, decimalChar)
        + "   Number of payments: " + std::to_string(schedule.rows.size()));
    return lines;
}

std::string ScheduleTotals(const LoanSchedule &schedule, char decimalChar)
{
    return "Total paid: " + CentsText(schedule.totalPaid, decimalChar)
        + "   Total interest: " + CentsText(schedule.totalInterest, decimalChar);
}

std::string ScheduleTapeLine(const LoanSchedule &schedule, char decimalChar)
{
    return "Schedule: " + std::to_string(schedule.rows.size()) + " payments, total interest "
        + Money(schedule.totalInterest, decimalChar);
}

// Shares the rows out over pages. With 10 lines a page, 6 head lines and 2 tail lines, the first
// page has room for 10 - 1 - 6 = 3 rows and later ones for 9. Of 10 rows the second page takes 7
// and has 2 lines left for the totals; of 12 it takes 9, and the totals go to a third page.
std::vector<SchedulePage> PaginateSchedule(int rows, int linesPerPage, int headLines, int tailLines)
{
    std::vector<SchedulePage> pages;
    int row = 0;
    while (true) {
        SchedulePage page;
        page.firstRow = row;
        page.figures = pages.empty();
        // The 1 is the column heading line, which SchedulePrintPages repeats on every page.
        const int room = linesPerPage - 1 - (page.figures ? headLines : 0);
        // At least one row is placed even where there is no room, or the loop would never end on a
        // very short page.
        page.rowCount = std::min(rows - row, std::max(room, 1));
        row += page.rowCount;
        // With no rows at all, the first page takes the totals whether they fit or not, as there
        // is nothing to split.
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

// The rows argument is read as in ScheduleText, but the figures and totals describe the whole
// schedule even when only some rows are chosen.
std::vector<std::vector<std::string>> SchedulePrintPages(const LoanTerms &terms,
    const LoanSchedule &schedule, const std::vector<int> &rows, int linesPerPage, char decimalChar)
{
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

    std::vector<std::array<std::string, kScheduleColumns>> cells;
    // Widths start from the headings and grow over all chosen rows before any line is laid out, so
    // the columns line up across pages.
    std::array<std::size_t, kScheduleColumns> width {};
    for (int c = 0; c < kScheduleColumns; ++c)
        width[std::size_t(c)] = std::string_view(kScheduleHeadings[c]).size();
    for (const ScheduleRow *row : chosen) {
        std::array<std::string, kScheduleColumns> line { std::to_string(row->number),
            CentsText(row->payment, decimalChar), CentsText(row->interest, decimalChar),
            CentsText(row->principal, decimalChar), CentsText(row->balance, decimalChar) };
        for (std::size_t c = 0; c < line.size(); ++c)
            width[c] = std::max(width[c], line[c].size());
        cells.push_back(std::move(line));
    }
    auto layOut = [&width](const std::array<std::string, kScheduleColumns> &line) {
        std::string text;
        for (std::size_t c = 0; c < line.size(); ++c) {
            if (c > 0)
                text += "  ";
            // Pads on the left to align the amounts at the right. The subtraction cannot wrap,
            // since width has already taken in each cell and heading.
            text += std::string(width[c] - line[c].size(), ' ') + line[c];
        }
        return text;
    };
    std::array<std::string, kScheduleColumns> headings;
    for (int c = 0; c < kScheduleColumns; ++c)
        headings[std::size_t(c)] = kScheduleHeadings[c];
    const std::string headingLine = layOut(headings);

    std::vector<std::string> head { "Amortization Schedule" };
    for (std::string &line : ScheduleFigures(terms, schedule, decimalChar))
        head.push_back(std::move(line));
    head.push_back(kScheduleRoundingNote);
    head.push_back("");
    const std::vector<std::string> tail { "", ScheduleTotals(schedule, decimalChar) };

    std::vector<std::vector<std::string>> pages;
    // The head and tail are built first because their real line counts decide how many rows fit.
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
