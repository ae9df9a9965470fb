// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/InvestSolve.h"

#include "core/DialogNumbers.h"
#include "core/FormatNumber.h"
#include "core/FpGuard.h"
#include "core/NumberFormat.h"
#include "core/RealPower.h"

#include <optional>

namespace {

// "Given" is a test on the text: an empty field and the untouched "0" both count as missing.
bool Given(const std::string &text) { return !text.empty() && text != "0"; }

// out is taken by value, so writes queued before a failure are returned together with the message.
DialogOutcome Fail(DialogOutcome out, DialogMessage::Box box, std::string text)
{
    out.message = { box, std::move(text) };
    return out;
}

std::string Money(Extended value, char decimalChar)
{
    return FormatNumber(value, FloatFormat::Fixed, 10, 2, decimalChar);
}

} // namespace

// Solves for the starting or the target amount, as startGroupIndex says, then for the periodic
// amount if periodicOn is set. Texts are converted first, annual percentages become rates per
// period, and the solving steps share the factors g and k. s and t keep full precision between
// steps, while startText and targetText hold the rounded display. A failure returns at once
// without tape lines but with the writes already queued.
DialogOutcome SolveInvest(const InvestInput &in)
{
    using Box = DialogMessage::Box;
    DialogOutcome out;
    const char dec = in.decimalChar;
    const int period = in.period >= 0 && in.period < kInvestPeriodCount ? in.period : 0;
    const Extended q = kInvestPeriodsPerYear[static_cast<std::size_t>(period)];

    // Conversion order decides which bad text is reported first.
    std::optional<std::string> bad;
    // After the first bad text, later calls return 0 unread. Those zeros reach no formula, because
    // bad is tested right after the last conversion.
    auto convert = [&](const std::string &text) -> Extended {
        if (bad)
            return 0;
        std::optional<Extended> v = TextToNumber(text, dec);
        if (!v) {
            bad = text;
            return 0;
        }
        return *v;
    };
    Extended s = in.start.empty() ? 0 : convert(in.start);
    Extended t = in.target.empty() ? 0 : convert(in.target);
    // Amount, tax and inflation have no empty check, unlike the other three, so even an empty text
    // goes to TextToNumber.
    const Extended m = convert(in.amount);
    const Extended taxPercent = convert(in.tax);
    const Extended inflationPercent = convert(in.inflation);
    const Extended returnPercent = in.annualReturn.empty() ? 0 : convert(in.annualReturn);
    if (bad)
        return Fail(out, Box::Standard, ConversionErrorText(*bad));

    const Extended n = static_cast<Extended>(in.years) * q;
    // Return per period after tax: 6 percent a year, 12 periods and 25 percent tax give 0.005 -
    // 0.00125 = 0.00375.
    FpResult<Extended> r = Guarded([&] {
        const Extended r0 = FpBarrier(returnPercent) / 100 / q;
        const Extended x = FpBarrier(taxPercent) / 100;
        return r0 - r0 * x;
    });
    if (!r.Ok())
        return Fail(out, Box::Standard, FpFaultMessage(r.fault));
    FpResult<Extended> f = Guarded([&] { return FpBarrier(inflationPercent) / 100 / q; });
    if (!f.Ok())
        return Fail(out, Box::Standard, FpFaultMessage(f.fault));

    // Each step stops at its own fault, as the first faulting operation would.
    std::optional<FpFault> fault;
    // Once a fault is recorded, later steps return 0 without computing, so fault must be tested
    // before a value is written.
    auto step = [&](auto &&compute) -> Extended {
        if (fault)
            return 0;
        FpResult<Extended> v = Guarded(compute);
        if (!v.Ok())
            fault = v.fault;
        return v.value;
    };
    // g is the growth of one unit over n periods, k the final value of one unit paid in at the end
    // of each period. With r = 0.1 and n = 2, g is 1.21 and k is 0.21 / 0.1 = 2.1.
    auto growthAndAnnuity = [&](Extended &g, Extended &k) {
        g = step([&] { return RealPower(1 + FpBarrier(r.value), n); });
        k = step([&] { return (FpBarrier(g) - 1) / FpBarrier(r.value); });
    };
    auto deflated = [&](Extended target) {
        const Extended d = step([&] { return RealPower(1 + FpBarrier(f.value), n); });
        return step([&] { return FpBarrier(target) / FpBarrier(d); });
    };

    std::string startText = in.start;
    std::string targetText = in.target;
    std::string futureText = in.future;
    std::string amountText = in.amount;
    auto write = [&](const char *field, std::string &text, Extended value) {
        // Updating text as well lets the later Given tests and the tape see the solved value.
        text = Money(value, dec);
        out.writes.push_back({ field, text, false });
    };
    auto faulted = [&] { return Fail(out, Box::Standard, FpFaultMessage(*fault)); };
    Extended g = 0;
    Extended k = 0;

    if (in.startGroupIndex == 0) {
        if (!Given(targetText))
            return Fail(out, Box::Error, "You must enter a value in the \"Target Amount\" field.");
        growthAndAnnuity(g, k);
        // The target formula below turned round: with g 1.21, k 2.1, t 142 and m 10, s is (142 -
        // 21) / 1.21 = 100.
        s = step([&] { return (FpBarrier(t) - FpBarrier(m) * FpBarrier(k)) / FpBarrier(g); });
        if (fault)
            return faulted();
        write("StartEnter", startText, s);
        const Extended future = deflated(t);
        if (fault)
            return faulted();
        write("FutureShow", futureText, future);
    } else if (in.startGroupIndex == 1) {
        if (!Given(startText))
            return Fail(
                out, Box::Error, "You must enter a value in the \"Starting Amount\" field.");
        growthAndAnnuity(g, k);
        t = step([&] { return FpBarrier(s) * FpBarrier(g) + FpBarrier(m) * FpBarrier(k); });
        if (fault)
            return faulted();
        write("TargetEnter", targetText, t);
        const Extended future = deflated(t);
        if (fault)
            return faulted();
        write("FutureShow", futureText, future);
    }

    if (in.periodicOn) {
        // An amount solved above counts as given even if it shows 0.00, since its text is not the
        // bare "0".
        if (!Given(startText) || !Given(targetText))
            return Fail(out, Box::Error,
                "You must enter values in the \"Starting Amount\" and \"Target Amount\" fields.");
        // Computed again because neither branch above runs when startGroupIndex is not 0 or 1.
        growthAndAnnuity(g, k);
        // With s 100 and t 142 from the same example, the amount is (142 - 121) / 2.1 = 10. Zero
        // years make k 0, and step records the division as a fault.
        const Extended amount =
            step([&] { return (FpBarrier(t) - FpBarrier(s) * FpBarrier(g)) / FpBarrier(k); });
        if (fault)
            return faulted();
        write("AmountEnter", amountText, amount);
        const Extended future = deflated(t);
        if (fault)
            return faulted();
        write("FutureShow", futureText, future);
    }

    auto labelled = [](const char *caption, const std::string &text) {
        return std::string(caption) + " " + text;
    };
    // AddDialogTape takes five lines at a time, so the ten lines need two calls. Amounts that were
    // not solved for appear as they came in.
    AddDialogTape(out, "------ Investment ------", labelled(kInvestStartCaption, startText),
        labelled(kInvestTargetCaption, targetText), labelled(kInvestFutureCaption, futureText),
        labelled(kInvestYearsCaption, std::to_string(in.years)));
    AddDialogTape(out, labelled(kInvestReturnCaption, in.annualReturn),
        labelled(kInvestPeriodicCaption, labelled(kInvestAmountCaption, amountText)),
        labelled(kInvestHowOftenCaption, kInvestPeriodNames[static_cast<std::size_t>(period)]),
        labelled(kInvestTaxCaption, in.tax), labelled(kInvestInflationCaption, in.inflation));
    return out;
}
