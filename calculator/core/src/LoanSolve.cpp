// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LoanSolve.h"

#include "core/DialogNumbers.h"
#include "core/LoanSchedule.h"
#include "core/Periods.h"
#include "core/RealPower.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int kAmountMaxLength = 13;
constexpr int kRateMaxLength = 6;
constexpr Extended kRateTolerance = 0.000001L;

// P (1 - (1+i)^(j-n)) / i: what is still owed after j of the n payments. With j = 0 it is the
// present value of all n payments.
Extended OwedAfter(Extended payment, Extended rate, Extended periods, Extended paid)
{
    return payment * (1 - RealPower(1 + rate, paid - periods)) / rate;
}

// (1 - (1+i)^-n) / i, the present value of n payments of 1, and n at i = 0: exact near 0,
// where the literal form cancels, and +infinity as i nears -1.
Extended AnnuityFactor(Extended rate, Extended periods)
{
    if (rate == 0)
        return periods;
    return -std::expm1(-periods * std::log1p(rate)) / rate;
}

// Falls as the rate rises, from +infinity near -1 towards -ratio, so it has exactly one root in
// (-1, +infinity) for every positive ratio of principal to payment: payments that repay less
// than the principal have a negative rate, and exactly the principal a rate of 0.
Extended RateExcess(Extended rate, Extended periods, Extended ratio)
{
    return AnnuityFactor(rate, periods) - ratio;
}

// The root of RateExcess to the last bit, by bisection from a bracket grown around guess.
Extended BisectRate(Extended guess, Extended periods, Extended ratio)
{
    const Extended atGuess = RateExcess(guess, periods, ratio);
    if (atGuess == 0)
        return guess;
    Extended lo = guess, hi = guess;
    Extended step = std::max(std::fabs(guess) * 1e-9L, 1e-12L);
    for (int k = 0; k < 20000; ++k, step *= 2) {
        if (atGuess > 0) {
            lo = hi;
            hi = guess + step;
            if (!(RateExcess(hi, periods, ratio) > 0))
                break;
        } else {
            hi = lo;
            lo = guess - step;
            if (!(lo > -1))
                lo = -1 + (hi + 1) / 2;
            if (!(RateExcess(lo, periods, ratio) < 0))
                break;
        }
    }
    for (;;) {
        const Extended mid = lo + (hi - lo) / 2;
        if (!(mid > lo && mid < hi))
            break;
        (RateExcess(mid, periods, ratio) > 0 ? lo : hi) = mid;
    }
    return std::fabs(RateExcess(lo, periods, ratio)) <= std::fabs(RateExcess(hi, periods, ratio))
        ? lo
        : hi;
}

// The first line of each field as the solve leaves it, for the tape.
struct LoanTexts {
    std::string principal, rate, payment, down;
    std::string balance, accrued, interestPart, principalPart;
};

bool Solve(const LoanInput &in, LoanOutcome &result)
{
    DialogOutcome &out = result.dialog;
    const char sep = in.decimalChar;
    auto fixed2 = [sep](Extended v, int maxLength = 0) {
        return FixedResult(v, 10, 2, sep, maxLength);
    };

    const int n = std::clamp(in.periods, kLoanMinPeriods, kLoanMaxPeriods);
    const int k =
        std::clamp(std::min(in.afterPayment, n), kLoanMinAfterPayment, kLoanMaxAfterPayment);
    result.afterPayment = k;

    const Extended m = PeriodsPerYear(in.periodIndex);
    LoanTexts t { std::string(FirstLine(in.principal)), std::string(FirstLine(in.rate)),
        std::string(FirstLine(in.payment)), std::string(FirstLine(in.down)), {}, {}, {}, {} };
    Extended a = 0, apr = 0, p = 0, d = 0;
    if (!ReadNumberIfPresent(out, t.principal, sep, a)
        || !ReadNumberIfPresent(out, t.rate, sep, apr)
        || !ReadNumberIfPresent(out, t.payment, sep, p)
        || !ReadNumberIfPresent(out, t.down, sep, d))
        return false;
    std::optional<Extended> i = GuardedStep(out, [&] { return apr / 100 / m; });
    if (!i)
        return false;

    if (in.selected != LoanItem::Down)
        t.down = AddFieldWrite(out, "DownPayEnter", fixed2(0, kAmountMaxLength));

    const Extended periods = n;
    // At a rate of exactly 0 the annuity formulas are 0/0; their limits are plain sums, as a
    // solved rate of 0 also needs for the balance.
    auto owedAt = [&](Extended rate, Extended j) {
        return rate == 0 ? p * (periods - j) : OwedAfter(p, rate, periods, j);
    };
    switch (in.selected) {
    case LoanItem::Principal: {
        if (IsMissingField(t.rate) || IsMissingField(t.payment)) {
            SetMissingInput(
                out, "You must enter values in the \"Interest Rate\" and \"Payment\" fields");
            return false;
        }
        std::optional<Extended> solved = GuardedStep(out, [&] { return owedAt(*i, 0); });
        if (!solved)
            return false;
        a = *solved;
        t.principal = AddFieldWrite(out, "LoanPrinEnter", fixed2(a, kAmountMaxLength));
        break;
    }
    case LoanItem::AnnualRate: {
        if (IsMissingField(t.principal) || IsMissingField(t.payment)) {
            SetMissingInput(
                out, "You must enter values in the \"Principal\" and \"Payment\" fields");
            return false;
        }
        std::optional<Extended> start =
            GuardedStep(out, [&] { return p / a - a / (periods * periods * p); });
        if (!start)
            return false;
        LoanRateSearch search = FindLoanRate(a, p, periods, *start);
        result.corrections = search.corrections;
        if (!search.ok) {
            SetMissingInput(out, kLoanRateNotFound);
            return false;
        }
        i = search.rate;
        std::optional<Extended> solved = GuardedStep(out, [&] { return *i * 100 * m; });
        if (!solved)
            return false;
        t.rate =
            AddFieldWrite(out, "LoanAPREnter", FixedResult(*solved, 8, 3, sep, kRateMaxLength));
        apr = *solved;
        break;
    }
    case LoanItem::Payment: {
        if (IsMissingField(t.rate) || IsMissingField(t.principal)) {
            SetMissingInput(
                out, "You must enter values in the \"Interest Rate\" and \"Principal\" fields");
            return false;
        }
        std::optional<Extended> solved = GuardedStep(out,
            [&] { return *i == 0 ? a / periods : a / ((1 - RealPower(1 + *i, -periods)) / *i); });
        if (!solved)
            return false;
        p = *solved;
        t.payment = AddFieldWrite(out, "LoanPayEnter", fixed2(p, kAmountMaxLength));
        break;
    }
    case LoanItem::Down: {
        if (IsMissingField(t.rate) || IsMissingField(t.principal) || IsMissingField(t.payment)) {
            SetMissingInput(out,
                "You must enter values in the \"Interest Rate\", \"Payment\", and \"Principal\" "
                "fields");
            return false;
        }
        std::optional<Extended> solved = GuardedStep(out, [&] { return a - owedAt(*i, 0); });
        if (!solved)
            return false;
        t.down = AddFieldWrite(out, "DownPayEnter", fixed2(*solved, kAmountMaxLength));
        break;
    }
    }

    const Extended rate = *i;
    const Extended paid = k;
    auto owedAfter = [&](Extended j) { return owedAt(rate, j); };
    std::optional<Extended> financed = GuardedStep(out, [&] { return owedAfter(0); });
    std::optional<Extended> owed;
    if (financed)
        owed = GuardedStep(out, [&] { return owedAfter(paid); });
    if (!owed)
        return false;
    t.balance = AddFieldWrite(out, "LoanBalanceShow", fixed2(*owed));
    std::optional<Extended> accrued =
        GuardedStep(out, [&] { return paid * p + *owed - *financed; });
    if (!accrued)
        return false;
    t.accrued = AddFieldWrite(out, "AccruedInterestShow", fixed2(*accrued));
    std::optional<Extended> inPayment =
        GuardedStep(out, [&] { return k > 0 ? owedAfter(paid - 1) * rate : Extended(0); });
    if (!inPayment)
        return false;
    t.interestPart = AddFieldWrite(out, "IntInPmtShow", fixed2(*inPayment));
    std::optional<Extended> principalPart =
        GuardedStep(out, [&] { return k > 0 ? p - *inPayment : Extended(0); });
    if (!principalPart)
        return false;
    t.principalPart = AddFieldWrite(out, "PrinInPayShow", fixed2(*principalPart));

    AddDialogTape(out, "------- Loan -------", "", "", "", "");
    AddDialogTape(out, std::string("Payment Period: ") + PeriodName(in.periodIndex),
        "Number of Periods: " + std::to_string(n), "Principal ($): " + t.principal,
        "Annual Interest Rate (APR) (%) : " + t.rate, "");
    AddDialogTape(out, "Payment ($): " + t.payment, "Down Payment ($): " + t.down, "",
        "Loan Balance Information --", "After Payment Number:  " + std::to_string(k));
    AddDialogTape(out, "Principal Balance: " + t.balance, "Accrued Interest: " + t.accrued,
        "Interest in Pmt: " + t.interestPart, "Principal in Pmt: " + t.principalPart, " ");

    LoanTerms &terms = result.terms.emplace();
    terms.principal = a;
    terms.down = in.selected == LoanItem::Down ? a - *financed : 0;
    terms.payment = p;
    terms.rate = rate;
    // A typed rate is a decimal the binary one only approximates; a solved one has no other form.
    if (in.selected != LoanItem::AnnualRate)
        terms.exactRate = PeriodRateFraction(t.rate, sep, static_cast<int>(m));
    terms.annualRate = apr;
    terms.periodIndex = in.periodIndex;
    terms.periods = n;
    return true;
}

} // namespace

LoanRateSearch FindLoanRate(Extended principal, Extended payment, Extended periods, Extended start)
{
    LoanRateSearch search;
    Extended i = start;
    FpGuard guard;
    const Extended ratio = FpBarrier(principal / payment);
    bool settled = false;
    while (search.corrections < kLoanMaxCorrections && guard.Check(ratio) == FpFault::None) {
        if (!std::isfinite(i) || !(1 + i > 0))
            break;
        const Extended grown = FpBarrier(RealPower(1 + i, -periods));
        const Extended f = 1 - grown - ratio * i;
        const Extended d = periods * RealPower(1 + i, -periods - 1) + (grown - 1) / i;
        const Extended c = FpBarrier(f / d);
        // A flag raised anywhere in this step (0/0 at i = 0, an overflowing power) ends the
        // search, as a non-finite correction does.
        if (guard.Check(c) != FpFault::None)
            break;
        i -= c;
        ++search.corrections;
        if (std::fabs(c) < kRateTolerance) {
            settled = std::isfinite(i) && 1 + i > 0;
            break;
        }
    }
    // Newton's tolerance does not settle the digits shown, and the search can meet the
    // spurious root at 0 or leave the range: the root itself is bisected out from its value,
    // or from 0 where it did not settle.
    if (std::isfinite(ratio) && ratio > 0) {
        search.rate = BisectRate(settled ? i : 0, periods, ratio);
        search.ok = std::isfinite(search.rate) && search.rate > -1;
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    if (!search.ok)
        search.rate = 0;
    return search;
}

LoanOutcome SolveLoan(const LoanInput &in)
{
    LoanOutcome result;
    Solve(in, result);
    return result;
}

DownPayExitResult DownPayExit(
    const std::string &principal, const std::string &down, char decimalChar)
{
    DownPayExitResult result { down.empty() ? std::string("0") : down, {} };
    const std::string_view prin = FirstLine(principal);
    if (prin.empty())
        return result;
    DialogOutcome out;
    std::optional<Extended> d = ReadNumber(out, FirstLine(result.downText), decimalChar);
    std::optional<Extended> a;
    if (d)
        a = ReadNumber(out, prin, decimalChar);
    if (!a) {
        result.message = out.message;
        return result;
    }
    if (*d > *a)
        result.downText = std::string(prin);
    return result;
}
