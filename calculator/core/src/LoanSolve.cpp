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
    std::string lastPayment;
};

// The whole number of payments of P that repay the financed amount F at the periodic rate i,
// and the last one, which is smaller than P or equal to it.
struct PaymentCount {
    int count = 0;
    Extended last = 0;
};

// What is still owed after j payments of P on F: F (1+i)^j - P ((1+i)^j - 1) / i.
Extended OwedAfterPaying(Extended financed, Extended payment, Extended rate, Extended paid)
{
    if (rate == 0)
        return financed - payment * paid;
    return (financed - payment * AnnuityFactor(rate, paid)) * RealPower(1 + rate, paid);
}

// exact is N = -ln(1 - F i / P) / ln(1 + i), or F / P at 0 %. Its whole part is settled from the
// balance it leaves: less than half a cent owed after it means the loan is repaid in that many
// (an exact N that came out a hair above a whole number), otherwise one more, smaller payment
// takes what is left with its interest (and one a hair below gives a last payment equal to P).
PaymentCount CountPayments(Extended financed, Extended payment, Extended rate, Extended exact)
{
    const int whole = static_cast<int>(std::floor(exact));
    const Extended left = OwedAfterPaying(financed, payment, rate, whole);
    if (whole >= 1 && left < 0.005L)
        return { whole, payment + left };
    return { whole + 1, left * (1 + rate) };
}

bool Solve(const LoanInput &in, LoanOutcome &result)
{
    DialogOutcome &out = result.dialog;
    const char sep = in.decimalChar;
    auto fixed2 = [sep](Extended v, int maxLength = 0) {
        return FixedResult(v, 10, 2, sep, maxLength);
    };

    int n = std::clamp(in.periods, kLoanMinPeriods, kLoanMaxPeriods);
    int k = std::clamp(std::min(in.afterPayment, n), kLoanMinAfterPayment, kLoanMaxAfterPayment);
    result.afterPayment = k;
    result.periods = n;

    const Extended m = PeriodsPerYear(in.periodIndex);
    LoanTexts t { std::string(FirstLine(in.principal)), std::string(FirstLine(in.rate)),
        std::string(FirstLine(in.payment)), std::string(FirstLine(in.down)), {}, {}, {}, {}, {} };
    Extended a = 0, apr = 0, p = 0, d = 0;
    if (!ReadNumberIfPresent(out, t.principal, sep, a)
        || !ReadNumberIfPresent(out, t.rate, sep, apr)
        || !ReadNumberIfPresent(out, t.payment, sep, p)
        || !ReadNumberIfPresent(out, t.down, sep, d))
        return false;
    std::optional<Extended> i = GuardedStep(out, [&] { return apr / 100 / m; });
    if (!i)
        return false;

    // The payments repay the principal less the down payment, whichever quantity is solved
    // for; the down payment as typed stays in its field.
    Extended periods = n;
    Extended lastPayment = 0;
    auto nothingFinanced = [&] {
        if (a - d > 0)
            return false;
        SetMissingInput(out, kLoanNothingFinanced);
        return true;
    };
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
        std::optional<Extended> solved = GuardedStep(out, [&] { return owedAt(*i, 0) + d; });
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
        if (nothingFinanced())
            return false;
        const Extended f = a - d;
        std::optional<Extended> start =
            GuardedStep(out, [&] { return p / f - f / (periods * periods * p); });
        if (!start)
            return false;
        LoanRateSearch search = FindLoanRate(f, p, periods, *start);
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
        if (nothingFinanced())
            return false;
        std::optional<Extended> solved = GuardedStep(out, [&] {
            return *i == 0 ? (a - d) / periods : (a - d) / ((1 - RealPower(1 + *i, -periods)) / *i);
        });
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
    case LoanItem::NumberOfPayments: {
        if (IsMissingField(t.principal) || IsMissingField(t.payment) || t.rate.empty()) {
            SetMissingInput(out,
                "You must enter values in the \"Principal\", \"Interest Rate\", and \"Payment\" "
                "fields");
            return false;
        }
        if (nothingFinanced())
            return false;
        const Extended f = a - d;
        std::optional<Extended> firstInterest = GuardedStep(out, [&] { return f * *i; });
        if (!firstInterest)
            return false;
        if (!(p > *firstInterest)) {
            SetMissingInput(out,
                "The payment does not cover the first period's interest of "
                    + fixed2(*firstInterest) + ", so it never repays the loan");
            return false;
        }
        std::optional<Extended> exact = GuardedStep(
            out, [&] { return *i == 0 ? f / p : -std::log1p(-f * *i / p) / std::log1p(*i); });
        if (!exact)
            return false;
        std::optional<PaymentCount> found;
        if (*exact <= kLoanMaxPeriods + 1)
            found = CountPayments(f, p, *i, *exact);
        if (!found || found->count > kLoanMaxPeriods) {
            SetMissingInput(out,
                "These values need more than " + std::to_string(kLoanMaxPeriods)
                    + " payments; the number of periods runs from "
                    + std::to_string(kLoanMinPeriods) + " to " + std::to_string(kLoanMaxPeriods));
            return false;
        }
        n = found->count;
        periods = n;
        result.periods = n;
        // The balance is asked for after a payment of the loan found, not of the count typed.
        k = std::min(std::clamp(in.afterPayment, kLoanMinAfterPayment, kLoanMaxAfterPayment), n);
        result.afterPayment = k;
        lastPayment = found->last;
        t.lastPayment = AddFieldWrite(out, "LastPayShow", fixed2(lastPayment, kAmountMaxLength));
        break;
    }
    }

    const Extended rate = *i;
    const Extended paid = k;
    // With a number of payments found, the last payment is the smaller one and the balance
    // runs from the amount financed; otherwise the n payments are equal and repay it exactly.
    const bool counted = in.selected == LoanItem::NumberOfPayments;
    auto owedAfter = [&](Extended j) {
        if (!counted)
            return owedAt(rate, j);
        return j >= periods ? Extended(0) : OwedAfterPaying(a - d, p, rate, j);
    };
    auto paymentNumber = [&](int j) { return counted && j == n ? lastPayment : p; };
    std::optional<Extended> financed =
        GuardedStep(out, [&] { return counted ? a - d : owedAfter(0); });
    std::optional<Extended> owed;
    if (financed)
        owed = GuardedStep(out, [&] { return owedAfter(paid); });
    if (!owed)
        return false;
    t.balance = AddFieldWrite(out, "LoanBalanceShow", fixed2(*owed));
    std::optional<Extended> accrued = GuardedStep(out, [&] {
        const Extended total = counted && k == n ? (paid - 1) * p + lastPayment : paid * p;
        return total + *owed - *financed;
    });
    if (!accrued)
        return false;
    t.accrued = AddFieldWrite(out, "AccruedInterestShow", fixed2(*accrued));
    std::optional<Extended> inPayment =
        GuardedStep(out, [&] { return k > 0 ? owedAfter(paid - 1) * rate : Extended(0); });
    if (!inPayment)
        return false;
    t.interestPart = AddFieldWrite(out, "IntInPmtShow", fixed2(*inPayment));
    std::optional<Extended> principalPart =
        GuardedStep(out, [&] { return k > 0 ? paymentNumber(k) - *inPayment : Extended(0); });
    if (!principalPart)
        return false;
    t.principalPart = AddFieldWrite(out, "PrinInPayShow", fixed2(*principalPart));

    AddDialogTape(out, "------- Loan -------", "", "", "", "");
    AddDialogTape(out, std::string("Payment Period: ") + PeriodName(in.periodIndex),
        "Number of Periods: " + std::to_string(n), "Principal ($): " + t.principal,
        "Annual Interest Rate (APR) (%) : " + t.rate, "");
    AddDialogTape(out, "Payment ($): " + t.payment, "Down Payment ($): " + t.down,
        counted ? "Last Payment ($): " + t.lastPayment : std::string(),
        "Loan Balance Information --", "After Payment Number:  " + std::to_string(k));
    AddDialogTape(out, "Principal Balance: " + t.balance, "Accrued Interest: " + t.accrued,
        "Interest in Pmt: " + t.interestPart, "Principal in Pmt: " + t.principalPart, " ");

    LoanTerms &terms = result.terms.emplace();
    terms.principal = a;
    terms.down = in.selected == LoanItem::Down ? a - *financed : d;
    terms.payment = p;
    terms.paymentSolved = in.selected == LoanItem::Payment;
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
