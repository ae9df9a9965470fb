// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CashFlowSolve.h"

#include "core/DialogNumbers.h"
#include "core/FpGuard.h"
#include "core/Periods.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The last period a row's flows reach: row 0 (CF0) is period 0, each later row follows.
long long LastPeriod(const std::vector<CashFlow> &rows)
{
    long long periods = 0;
    for (const CashFlow &row : rows)
        periods += row.count;
    return periods - 1;
}

// A value of the same sign as the net present value at rate (> -1), kept in range at every
// rate: at rates of 0 and above it is the present value at the first flow that is not zero
// (discount factors at most 1), below 0 the future value at the last one (growth factors at
// most 1). The largest weight is then exactly 1, so the value never overflows and never
// vanishes into underflow. A row of n equal flows adds a geometric sum, from expm1 and log1p,
// which stay exact near a rate of 0.
template <class T> T SignValue(const std::vector<CashFlow> &rows, T rate)
{
    const auto nonZero = [](const CashFlow &row) { return row.amount != 0; };
    const auto first = std::find_if(rows.begin(), rows.end(), nonZero);
    if (first == rows.end())
        return 0;
    const auto last = std::find_if(rows.rbegin(), rows.rend(), nonZero).base();
    T sum = 0;
    if (rate == 0) {
        for (auto row = first; row != last; ++row)
            sum += static_cast<T>(row->amount) * static_cast<T>(row->count);
        return sum;
    }
    const T logGrowth = std::log1p(rate);
    // (1 + rate)^(+-n) and that less 1, by count: series repeat few counts, and the
    // transcendental functions are the cost here. The power itself is not 1 + (power - 1),
    // which is 0 once the power is below the arithmetic's resolution.
    struct Power {
        int count = 0;
        T power = 1;
        T lessOne = 0;
    };
    std::array<Power, 64> powers {};
    const auto powerOf = [&](int count, T logFactor) -> const Power & {
        Power &p = powers[static_cast<std::size_t>(count) % powers.size()];
        if (p.count != count) {
            // One function call: near 1 the power comes from expm1, elsewhere power - 1 is
            // exact enough.
            const T x = static_cast<T>(count) * logFactor;
            // Both factors are at most 1 (logFactor <= 0); below the smallest denormal exp only
            // takes its slow underflow path to give 0.
            static const T kNoPower = std::log(std::numeric_limits<T>::denorm_min());
            if (x < kNoPower) {
                p = { count, 0, -1 };
            } else if (std::fabs(x) < T(0.5)) {
                const T lessOne = std::expm1(x);
                p = { count, 1 + lessOne, lessOne };
            } else {
                const T power = std::exp(x);
                p = { count, power, power - 1 };
            }
        }
        return p;
    };
    if (rate > 0) {
        const T oneLessV = -std::expm1(-logGrowth); // 1 - v, v = 1 / (1 + rate)
        T discount = 1;
        for (auto row = first; row != last; ++row) {
            const Power &vn = powerOf(row->count, -logGrowth);
            sum += static_cast<T>(row->amount) * discount * (-vn.lessOne / oneLessV);
            discount *= vn.power;
        }
    } else {
        const T wLess1 = std::expm1(logGrowth); // w - 1, w = 1 + rate
        T growth = 1;
        for (auto row = last; row != first;) {
            --row;
            const Power &wn = powerOf(row->count, logGrowth);
            sum += static_cast<T>(row->amount) * growth * (wn.lessOne / wLess1);
            growth *= wn.power;
        }
    }
    return sum;
}

int Sign(Extended v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Sign changes of the flows in period order: at most that many rates make the value zero.
int SignChanges(const std::vector<CashFlow> &rows)
{
    int changes = 0;
    int previous = 0;
    for (const CashFlow &row : rows) {
        const int s = Sign(row.amount);
        if (s == 0)
            continue;
        if (previous != 0 && s != previous)
            ++changes;
        previous = s;
    }
    return changes;
}

// Rates of a search grid: the log-growth ln(1 + rate) spread from both ends of the range
// through a sinh, so that points are dense near 0 where rates are found most and wide near
// the extremes; the ends are exactly the range's.
std::vector<Extended> SearchGrid(int intervals)
{
    const Extended low = std::log1p(kIrrLowest);
    const Extended high = std::log1p(kIrrHighest);
    constexpr Extended kSpread = 4;
    const Extended scale = std::sinh(kSpread);
    std::vector<Extended> grid;
    grid.reserve(static_cast<std::size_t>(intervals) + 1);
    for (int j = 0; j <= intervals; ++j) {
        const Extended u = -1 + 2 * static_cast<Extended>(j) / intervals;
        const Extended x = (u < 0 ? low : high) * std::sinh(kSpread * std::fabs(u)) / scale;
        grid.push_back(std::expm1(x));
    }
    grid.front() = kIrrLowest;
    grid.back() = kIrrHighest;
    return grid;
}

std::string PercentText(Extended rate, Extended factor, int decimals)
{
    return FixedResult(rate * 100 * factor, 10, decimals, '.');
}

// Both ends show the same per-period and per-year texts: every shown digit of the root is
// settled.
bool Settled(Extended lo, Extended hi, Extended perYear, int decimals)
{
    return PercentText(lo, 1, decimals) == PercentText(hi, 1, decimals)
        && PercentText(lo, perYear, decimals) == PercentText(hi, perYear, decimals);
}

// Bisects a bracket whose ends have opposite signs: in double while it is wide, then in
// Extended until the shown texts settle or the bracket cannot be split. nullopt when the ends
// do not have opposite signs in Extended (the scan's double arithmetic misjudged one).
std::optional<Extended> Bisect(
    const std::vector<CashFlow> &rows, Extended lo, Extended hi, Extended perYear, int decimals)
{
    const int loSign = Sign(SignValue<Extended>(rows, lo));
    const int hiSign = Sign(SignValue<Extended>(rows, hi));
    if (hiSign == 0)
        return hi;
    if (loSign == 0)
        return lo;
    if (hiSign == loSign)
        return std::nullopt;
    double dlo = static_cast<double>(lo);
    double dhi = static_cast<double>(hi);
    const int dSign = Sign(SignValue<double>(rows, dlo));
    if (dSign == loSign) {
        while (dhi - dlo > 1e-10 * std::max(1.0, std::fabs(dlo))) {
            const double mid = dlo + (dhi - dlo) / 2;
            const int s = Sign(SignValue<double>(rows, mid));
            if (s == 0)
                break;
            (s == dSign ? dlo : dhi) = mid;
        }
        // Double arithmetic may misjudge a sign near the root: keep its bracket only where
        // Extended agrees.
        const Extended elo = dlo;
        const Extended ehi = dhi;
        if (Sign(SignValue<Extended>(rows, elo)) == loSign
            && Sign(SignValue<Extended>(rows, ehi)) == -loSign && elo >= lo && ehi <= hi) {
            lo = elo;
            hi = ehi;
        }
    }
    while (!Settled(lo, hi, perYear, decimals)) {
        const Extended mid = lo + (hi - lo) / 2;
        if (!(mid > lo && mid < hi))
            break;
        const int s = Sign(SignValue<Extended>(rows, mid));
        if (s == 0)
            return mid;
        (s == loSign ? lo : hi) = mid;
    }
    return lo + (hi - lo) / 2;
}

// Where the value, of one sign at lo and hi and nearest zero between them, turns: the point of
// a golden-section search for its smallest magnitude, when the value there has the other
// sign; nullopt when it keeps its sign.
std::optional<Extended> HiddenTurn(const std::vector<CashFlow> &rows, Extended lo, Extended hi)
{
    const int sign = Sign(SignValue<Extended>(rows, lo));
    const auto size = [&](double x) { return sign * SignValue<double>(rows, x); };
    constexpr double kGolden = 0.6180339887498949;
    double a = static_cast<double>(lo);
    double b = static_cast<double>(hi);
    double c = b - kGolden * (b - a);
    double d = a + kGolden * (b - a);
    double fc = size(c);
    double fd = size(d);
    for (int step = 0; step < 60 && fc > 0 && fd > 0; ++step) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - kGolden * (b - a);
            fc = size(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + kGolden * (b - a);
            fd = size(d);
        }
    }
    const Extended turn = fc <= fd ? c : d;
    if (Sign(SignValue<Extended>(rows, turn)) == -sign)
        return turn;
    return std::nullopt;
}

// Sum over the rows of one sign of their present value at rate, from period 0.
Extended PresentValueOfSign(const std::vector<CashFlow> &rows, Extended rate, int sign)
{
    std::vector<CashFlow> kept = rows;
    for (CashFlow &row : kept) {
        if (Sign(row.amount) != sign)
            row.amount = 0;
    }
    return NetPresentValue(kept, rate);
}

// The geometric sum 1 + v + ... + v^(k-1), v = 1 / (1 + rate).
Extended DiscountSum(Extended logGrowth, Extended k)
{
    if (logGrowth == 0)
        return k;
    return std::expm1(-k * logGrowth) / std::expm1(-logGrowth);
}

} // namespace

Extended NetPresentValue(const std::vector<CashFlow> &rows, Extended rate)
{
    const Extended logGrowth = std::log1p(rate);
    Extended sum = 0;
    Extended discount = 1;
    for (const CashFlow &row : rows) {
        const Extended n = row.count;
        if (rate == 0) {
            sum += row.amount * n;
            continue;
        }
        const Extended vnLess1 = std::expm1(-n * logGrowth);
        if (row.amount != 0)
            sum += row.amount * discount * (vnLess1 / std::expm1(-logGrowth));
        // Not 1 + vnLess1: that is 0 once the power is below the arithmetic's resolution.
        discount *= std::exp(-n * logGrowth);
    }
    return sum;
}

Extended NetFutureValue(const std::vector<CashFlow> &rows, Extended rate)
{
    const Extended logGrowth = std::log1p(rate);
    Extended sum = 0;
    Extended growth = 1;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const Extended n = row->count;
        if (rate == 0) {
            sum += row->amount * n;
            continue;
        }
        const Extended wnLess1 = std::expm1(n * logGrowth);
        if (row->amount != 0)
            sum += row->amount * growth * (wnLess1 / std::expm1(logGrowth));
        growth *= std::exp(n * logGrowth);
    }
    return sum;
}

std::vector<Extended> InternalRates(
    const std::vector<CashFlow> &rows, Extended periodsPerYear, int decimals)
{
    std::fenv_t env;
    std::feholdexcept(&env);
    const int changes = SignChanges(rows);
    std::vector<Extended> roots;
    // One sign change: exactly one rate above -100 %, so the range's ends bracket it or it
    // lies outside. More: scan a grid, and where the value comes closest to zero without
    // changing sign, look for a pair of rates hidden between two points (the value's extremum
    // between them crosses zero). A finer grid follows while fewer rates are found than the
    // signs change (none can be missing once as many are found).
    const int coarsest = changes <= 1 ? 1 : 256;
    const int finest = changes <= 1 ? 1 : 1024;
    for (int intervals = coarsest; changes > 0 && intervals <= finest; intervals *= 4) {
        roots.clear();
        const std::vector<Extended> grid = SearchGrid(intervals);
        std::vector<double> values(grid.size());
        std::vector<int> signs(grid.size());
        for (std::size_t j = 0; j < grid.size(); ++j) {
            values[j] = SignValue<double>(rows, static_cast<double>(grid[j]));
            signs[j] = Sign(values[j]);
            if (signs[j] == 0 || intervals == 1)
                signs[j] = Sign(SignValue<Extended>(rows, grid[j]));
        }
        const auto bisect = [&](Extended lo, Extended hi) {
            if (const std::optional<Extended> root = Bisect(rows, lo, hi, periodsPerYear, decimals))
                roots.push_back(*root);
        };
        for (std::size_t j = 0; j < grid.size(); ++j) {
            if (signs[j] == 0) {
                roots.push_back(grid[j]);
            } else if (j > 0 && signs[j - 1] == -signs[j]) {
                bisect(grid[j - 1], grid[j]);
            } else if (j > 0 && j + 1 < grid.size() && signs[j - 1] == signs[j]
                && signs[j + 1] == signs[j] && std::fabs(values[j]) < std::fabs(values[j - 1])
                && std::fabs(values[j]) <= std::fabs(values[j + 1])) {
                const std::optional<Extended> turn = HiddenTurn(rows, grid[j - 1], grid[j + 1]);
                if (turn) {
                    bisect(grid[j - 1], *turn);
                    bisect(*turn, grid[j + 1]);
                }
            }
        }
        std::sort(roots.begin(), roots.end());
        roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
        if (static_cast<int>(roots.size()) >= changes)
            break;
    }
    std::sort(roots.begin(), roots.end());
    std::feupdateenv(&env);
    std::feclearexcept(FE_ALL_EXCEPT);
    return roots;
}

Extended ModifiedRate(const std::vector<CashFlow> &rows, Extended finance, Extended reinvest)
{
    const Extended receipts = PresentValueOfSign(rows, reinvest, 1);
    const Extended payments = -PresentValueOfSign(rows, finance, -1);
    const Extended periods = static_cast<Extended>(LastPeriod(rows));
    // (future value of the receipts / present value of the payments)^(1/T) - 1, with the
    // receipts' future value written as their present value grown over all T periods, so
    // that neither side overflows on a long series.
    const Extended perPeriod = std::log(receipts / payments) / periods;
    return (1 + reinvest) * std::expm1(perPeriod) + reinvest;
}

std::optional<Extended> Payback(const std::vector<CashFlow> &rows, std::optional<Extended> rate)
{
    const Extended logGrowth = rate ? std::log1p(*rate) : 0;
    Extended total = 0;
    Extended discount = 1; // v^f at the row's first period f
    long long first = 0;
    bool fellBelow = false;
    std::optional<Extended> turn;
    for (const CashFlow &row : rows) {
        const Extended n = row.count;
        const Extended d = row.amount * discount; // the row's first flow, discounted
        const Extended end = total + d * DiscountSum(logGrowth, n);
        if (row.amount > 0 && total < 0 && end >= 0) {
            // The k-th flow of the row makes the total turn: k solves
            // 1 + v + ... + v^(k-1) = -total / d, then is checked by the sums themselves.
            const Extended x = -total / d;
            Extended k = logGrowth == 0
                ? std::ceil(x)
                : std::ceil(std::log1p(x * std::expm1(-logGrowth)) / -logGrowth);
            k = std::clamp(k, Extended(1), n);
            while (k < n && total + d * DiscountSum(logGrowth, k) < 0)
                ++k;
            while (k > 1 && total + d * DiscountSum(logGrowth, k - 1) >= 0)
                --k;
            const Extended before = total + d * DiscountSum(logGrowth, k - 1);
            const Extended flow = d * std::exp(-(k - 1) * logGrowth);
            turn = static_cast<Extended>(first) + k - 2 + (-before) / flow;
        } else if (row.amount < 0 && total >= 0 && end < 0) {
            fellBelow = true;
            turn.reset();
        }
        total = end;
        discount *= std::exp(-n * logGrowth);
        first += row.count;
    }
    if (total < 0)
        return std::nullopt;
    return fellBelow ? turn : std::optional<Extended>(0);
}

namespace {

std::string Trimmed(std::string_view text)
{
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    const auto end = text.find_last_not_of(" \t");
    return std::string(text.substr(begin, end - begin + 1));
}

// A count: digits only, 1 to 9,999; an empty text is 1.
std::optional<int> ReadCount(const std::string &text)
{
    if (text.empty())
        return 1;
    if (text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int count = std::stoi(text);
    if (count < kCashFlowMinCount || count > kCashFlowMaxCount)
        return std::nullopt;
    return count;
}

std::string RowName(std::size_t index) { return "CF" + std::to_string(index); }

// Reads an annual rate field into a rate per period above -1; empty gives fallback.
bool ReadRate(DialogOutcome &out, const std::string &text, const char *label, Extended perYear,
    char decimalChar, Extended &rate)
{
    const std::optional<Extended> annual = ReadNumber(out, text, decimalChar);
    if (!annual)
        return false;
    rate = *annual / 100 / perYear;
    if (!(rate > -1)) {
        std::string name(label);
        name.pop_back(); // the colon
        SetMissingInput(out,
            "The \"" + name + "\" gives a rate per period at or below -100 %: it must be above.");
        return false;
    }
    return true;
}

} // namespace

CashFlowOutcome SolveCashFlow(const CashFlowInput &in)
{
    CashFlowOutcome result;
    DialogOutcome &out = result.dialog;
    const char dec = in.decimalChar;

    if (in.rows.size() > static_cast<std::size_t>(kCashFlowMaxRows) + 1) {
        SetMissingInput(out, kCashFlowTooManyRows);
        return result;
    }
    std::vector<CashFlow> rows;
    std::vector<std::string> flowLines;
    bool anyAfterInitial = false;
    for (std::size_t i = 0; i < in.rows.size(); ++i) {
        const std::string amount = Trimmed(FirstLine(in.rows[i].amount));
        const std::string countText = i == 0 ? std::string() : Trimmed(in.rows[i].count);
        if (amount.empty() && countText.empty() && i > 0)
            continue;
        CashFlow row;
        if (!amount.empty()) {
            const std::optional<Extended> value = ReadNumber(out, amount, dec);
            if (!value)
                return result;
            row.amount = *value;
        } else if (i > 0) {
            SetMissingInput(out, "Enter the amount of " + RowName(i) + ", or clear its count.");
            return result;
        }
        const std::optional<int> count = ReadCount(countText);
        if (!count) {
            SetMissingInput(
                out, "The count of " + RowName(i) + " must be a whole number from 1 to 9,999.");
            return result;
        }
        row.count = *count;
        anyAfterInitial = anyAfterInitial || i > 0;
        rows.push_back(row);
        flowLines.push_back(RowName(i) + ": " + (amount.empty() ? "0" : amount)
            + (row.count > 1 ? " x " + countText : ""));
    }
    if (in.rows.empty() || !anyAfterInitial) {
        SetMissingInput(out, kCashFlowEmpty);
        return result;
    }

    const Extended perYear = PeriodsPerYear(in.periodIndex);
    const std::string rateText = Trimmed(FirstLine(in.rate));
    if (rateText.empty()) {
        SetMissingInput(out, kCashFlowNoRateGiven);
        return result;
    }
    const std::string financeText = Trimmed(FirstLine(in.financeRate));
    const std::string reinvestText = Trimmed(FirstLine(in.reinvestRate));
    Extended rate = 0;
    Extended finance = 0;
    Extended reinvest = 0;
    if (!ReadRate(out, rateText, kCFRateLabel, perYear, dec, rate)
        || !ReadRate(out, financeText.empty() ? rateText : financeText, kCFFinanceLabel, perYear,
            dec, finance)
        || !ReadRate(out, reinvestText.empty() ? rateText : reinvestText, kCFReinvestLabel, perYear,
            dec, reinvest))
        return result;

    const bool receipts =
        std::any_of(rows.begin(), rows.end(), [](const CashFlow &row) { return row.amount > 0; });
    const bool payments =
        std::any_of(rows.begin(), rows.end(), [](const CashFlow &row) { return row.amount < 0; });
    if (!receipts || !payments) {
        SetMissingInput(out, kCashFlowOneSign);
        return result;
    }

    CashFlowFigures figures;
    DialogOutcome scratch;
    const auto npv = GuardedStep(scratch, [&] { return NetPresentValue(rows, rate); });
    const auto nfv = GuardedStep(scratch, [&] { return NetFutureValue(rows, rate); });
    const auto mirr = GuardedStep(scratch, [&] { return ModifiedRate(rows, finance, reinvest); });
    if (!npv || !nfv || !mirr) {
        out.message = scratch.message;
        return result;
    }
    figures.npv = *npv;
    figures.nfv = *nfv;
    figures.mirr = *mirr;
    figures.irrs = InternalRates(rows, perYear, kCashFlowRateDecimals);
    {
        std::fenv_t env;
        std::feholdexcept(&env);
        figures.payback = Payback(rows, std::nullopt);
        figures.discountedPayback = Payback(rows, rate);
        std::feupdateenv(&env);
        std::feclearexcept(FE_ALL_EXCEPT);
    }

    const auto percent = [&](Extended r, Extended factor) {
        return FixedResult(r * 100 * factor, 10, kCashFlowRateDecimals, dec);
    };
    const auto periods = [&](const std::optional<Extended> &p) {
        return p ? FixedResult(*p, 10, kCashFlowPaybackDecimals, dec) : std::string(kCashFlowNever);
    };
    std::string irrText;
    std::string irrYearText;
    for (const Extended r : figures.irrs) {
        irrText += (irrText.empty() ? "" : "\n") + percent(r, 1);
        irrYearText += (irrYearText.empty() ? "" : "\n") + percent(r, perYear);
    }
    if (figures.irrs.empty()) {
        irrText = kCashFlowNone;
        irrYearText = kCashFlowNone;
        result.note = kCashFlowNoRate;
    } else if (figures.irrs.size() > 1) {
        result.note = kCashFlowSeveralRates;
    }

    const std::string npvText =
        AddFieldWrite(out, kCFNpvShow, FixedResult(figures.npv, 10, kCashFlowAmountDecimals, dec));
    const std::string nfvText =
        AddFieldWrite(out, kCFNfvShow, FixedResult(figures.nfv, 10, kCashFlowAmountDecimals, dec));
    AddFieldWrite(out, kCFIrrShow, irrText, WriteTo::WholeText);
    AddFieldWrite(out, kCFIrrYearShow, irrYearText, WriteTo::WholeText);
    const std::string mirrText = AddFieldWrite(out, kCFMirrShow, percent(figures.mirr, 1));
    const std::string mirrYearText =
        AddFieldWrite(out, kCFMirrYearShow, percent(figures.mirr, perYear));
    const std::string paybackText = AddFieldWrite(out, kCFPaybackShow, periods(figures.payback));
    const std::string discText =
        AddFieldWrite(out, kCFDiscPaybackShow, periods(figures.discountedPayback));

    const auto line = [](const char *label, const std::string &text) {
        return std::string(label) + " " + text;
    };
    std::vector<std::string> &tape = out.tapeLines;
    tape.push_back(kCFTitleLine);
    tape.push_back(line(kCFPeriodLabel, PeriodName(in.periodIndex)));
    tape.push_back(line(kCFRateLabel, rateText));
    tape.push_back(line(kCFFinanceLabel, financeText.empty() ? rateText : financeText));
    tape.push_back(line(kCFReinvestLabel, reinvestText.empty() ? rateText : reinvestText));
    tape.insert(tape.end(), flowLines.begin(), flowLines.end());
    tape.push_back(line(kCFNpvLabel, npvText));
    tape.push_back(line(kCFNfvLabel, nfvText));
    if (figures.irrs.empty()) {
        tape.push_back(line(kCFIrrLabel, kCashFlowNone));
    } else {
        for (const Extended r : figures.irrs) {
            tape.push_back(line(kCFIrrLabel, percent(r, 1)));
            tape.push_back(line(kCFIrrYearLabel, percent(r, perYear)));
        }
    }
    if (!result.note.empty())
        tape.push_back(result.note);
    tape.push_back(line(kCFMirrLabel, mirrText));
    tape.push_back(line(kCFMirrYearLabel, mirrYearText));
    tape.push_back(line(kCFPaybackLabel, paybackText));
    tape.push_back(line(kCFDiscPaybackLabel, discText));
    tape.push_back(" ");
    result.figures = figures;
    return result;
}
