// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/InvestSolve.h"

#include "core/DialogNumbers.h"
#include "core/FormatNumber.h"
#include "core/RealPower.h"

#include <optional>

namespace {

// The solved start, target and amount and the inflation-adjusted target are all formatted here, so
// a field and its line on the tape show the same text.
std::string Money(Extended value, char decimalChar)
{
    return FixedResult(value, 10, 2, decimalChar);
}

} // namespace

DialogOutcome SolveInvest(const InvestInput &in)
{
    DialogOutcome out;
    const char dec = in.decimalChar;
    // An index outside the table falls back to entry 0. The checked value indexes both
    // kInvestPeriodsPerYear here and kInvestPeriodNames at the tape.
    const int period = in.period >= 0 && in.period < kInvestPeriodCount ? in.period : 0;
    const Extended q = kInvestPeriodsPerYear[static_cast<std::size_t>(period)];

    // Conversion order decides which bad text is reported first. An empty start, target or
    // return counts as 0; amount, tax and inflation must hold a number.
    Extended s = 0, t = 0, m = 0, taxPercent = 0, inflationPercent = 0, returnPercent = 0;
    // On failure value keeps its 0 and the result is false, which ends the chain of reads below.
    auto read = [&](const std::string &text, Extended &value) {
        const std::optional<Extended> v = ReadNumber(out, text, dec);
        if (v)
            value = *v;
        return v.has_value();
    };
    if (!ReadNumberIfPresent(out, in.start, dec, s) || !ReadNumberIfPresent(out, in.target, dec, t)
        || !read(in.amount, m) || !read(in.tax, taxPercent) || !read(in.inflation, inflationPercent)
        || !ReadNumberIfPresent(out, in.annualReturn, dec, returnPercent))
        return out;

    // Total number of periods: 10 years at 12 periods a year gives 120.
    const Extended n = static_cast<Extended>(in.years) * q;
    // Return per period after tax. A 6 percent return, 12 periods and 25 percent tax give 0.005 -
    // 0.005 * 0.25 = 0.00375.
    const std::optional<Extended> r = GuardedStep(out, [&] {
        const Extended r0 = FpBarrier(returnPercent) / 100 / q;
        const Extended x = FpBarrier(taxPercent) / 100;
        return r0 - r0 * x;
    });
    if (!r)
        return out;
    // Inflation per period is not reduced by the tax: 3 percent over 12 periods gives 0.0025.
    const std::optional<Extended> f =
        GuardedStep(out, [&] { return FpBarrier(inflationPercent) / 100 / q; });
    if (!f)
        return out;

    // Each step stops at its own fault, as the first faulting operation would.
    std::optional<Extended> g;
    std::optional<Extended> k;
    // Sets g, the growth of one unit over n periods, and k, the worth at the end of one unit paid
    // in at each period's end. With r = 0.01 and n = 2, g is 1.0201 and k is 2.01. Both may be
    // dereferenced only after this returns true.
    auto growthAndAnnuity = [&] {
        g = GuardedStep(out, [&] { return RealPower(1 + FpBarrier(*r), n); });
        // A return of 0 (the field's default) or a tax of 100 makes r zero and K 0/0; its
        // limit is N, one unit for each period.
        k = g ? GuardedStep(out, [&] { return *r == 0 ? n : (FpBarrier(*g) - 1) / FpBarrier(*r); })
              : std::nullopt;
        return k.has_value();
    };
    // These start as typed and are replaced when a value is solved, so the missing-field checks
    // and the tape below see the solved text.
    std::string startText = in.start;
    std::string targetText = in.target;
    std::string futureText = in.future;
    std::string amountText = in.amount;
    // The target in today's money, written to FutureShow.
    auto writeFuture = [&] {
        // Uses t as it stands at the call, so a solved target must be stored in t first.
        const std::optional<Extended> d =
            GuardedStep(out, [&] { return RealPower(1 + FpBarrier(*f), n); });
        const std::optional<Extended> future =
            d ? GuardedStep(out, [&] { return FpBarrier(t) / FpBarrier(*d); }) : std::nullopt;
        if (future)
            futureText = AddFieldWrite(out, "FutureShow", Money(*future, dec));
        return future.has_value();
    };

    if (in.startGroupIndex == 0) {
        if (IsMissingField(targetText)) {
            SetMissingInput(out, "You must enter a value in the \"Target Amount\" field.");
            return out;
        }
        if (!growthAndAnnuity())
            return out;
        // Takes the payments' final worth off the target and discounts the rest: with g = 1.0201,
        // k = 2.01, a target of 1000 and payments of 100, (1000 - 201) / 1.0201 is about 783.26.
        const std::optional<Extended> solved = GuardedStep(
            out, [&] { return (FpBarrier(t) - FpBarrier(m) * FpBarrier(*k)) / FpBarrier(*g); });
        if (!solved)
            return out;
        s = *solved;
        startText = AddFieldWrite(out, "StartEnter", Money(s, dec));
        if (!writeFuture())
            return out;
    } else if (in.startGroupIndex == 1) {
        if (IsMissingField(startText)) {
            SetMissingInput(out, "You must enter a value in the \"Starting Amount\" field.");
            return out;
        }
        if (!growthAndAnnuity())
            return out;
        const std::optional<Extended> solved = GuardedStep(
            out, [&] { return FpBarrier(s) * FpBarrier(*g) + FpBarrier(m) * FpBarrier(*k); });
        if (!solved)
            return out;
        t = *solved;
        targetText = AddFieldWrite(out, "TargetEnter", Money(t, dec));
        if (!writeFuture())
            return out;
    }

    // Not an else branch: it can follow either solution above, and then works from the unrounded s
    // or t just solved, not from the text written to the field.
    if (in.periodicOn) {
        if (IsMissingField(startText) || IsMissingField(targetText)) {
            SetMissingInput(out,
                "You must enter values in the \"Starting Amount\" and \"Target Amount\" fields.");
            return out;
        }
        if (!growthAndAnnuity())
            return out;
        const std::optional<Extended> amount = GuardedStep(
            out, [&] { return (FpBarrier(t) - FpBarrier(s) * FpBarrier(*g)) / FpBarrier(*k); });
        if (!amount)
            return out;
        amountText = AddFieldWrite(out, "AmountEnter", Money(*amount, dec));
        if (!writeFuture())
            return out;
    }

    auto labelled = [](const char *caption, const std::string &text) {
        return std::string(caption) + " " + text;
    };
    // Reached only when no step failed; a return above leaves no Investment entry on the tape.
    // With nothing to solve, the typed texts are listed.
    AddDialogTape(out, "------ Investment ------", labelled(kInvestStartCaption, startText),
        labelled(kInvestTargetCaption, targetText), labelled(kInvestFutureCaption, futureText),
        labelled(kInvestYearsCaption, std::to_string(in.years)));
    AddDialogTape(out, labelled(kInvestReturnCaption, in.annualReturn),
        labelled(kInvestPeriodicCaption, labelled(kInvestAmountCaption, amountText)),
        labelled(kInvestHowOftenCaption, kInvestPeriodNames[static_cast<std::size_t>(period)]),
        labelled(kInvestTaxCaption, in.tax), labelled(kInvestInflationCaption, in.inflation));
    return out;
}
