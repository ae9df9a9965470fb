// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FinancialSolve.h"

#include "core/DialogNumbers.h"
#include "core/Extended.h"
#include "core/FormatNumber.h"
#include "core/Periods.h"
#include "core/RealPower.h"

#include <array>
#include <optional>

namespace {

// Solves one financial question for the dialog: the typed fields are parsed, the chosen unknown is
// computed, and the answer goes back as a field write plus tape lines. SolveFinancial drives this
// and hands the arithmetic to Solve; both share one DialogOutcome, which collects messages and
// results. The four quantities travel in parallel arrays ordered present value, future value,
// rate, payment. The term is one year, because the number of periods per year also serves as the
// number of periods.
constexpr int kFieldMaxLength = 13;

// FinancialItem values are cast to indexes into these tables and into the texts array, so the
// enumeration, both tables and the arrays in SolveFinancial must keep one order.
constexpr std::array<const char *, 4> kItemLabels = {
    "Present Value ($):", "Future Value ($):", "Interest Rate (%):", "Payment ($):"
};
constexpr std::array<const char *, 4> kItemFields = { "APVEnter", "AFVEnter", "AIREnter",
    "APayEnter" };

// An empty result means no answer; the caller then returns out as it stands, with whatever message
// was put there on the way.
std::optional<Extended> Solve(const FinancialInput &in, DialogOutcome &out,
    const std::array<std::string, 4> &texts, const std::array<Extended, 4> &value)
{
    const Extended m = PeriodsPerYear(in.periodIndex);
    const Extended pv = value[0], fv = value[1], p = value[3];
    // Absence is judged from the text, because value starts at zero and a typed 0.0 would look the
    // same there.
    const bool missingPv = IsMissingField(texts[0]), missingFv = IsMissingField(texts[1]);
    const bool missingRate = IsMissingField(texts[2]), missingPay = IsMissingField(texts[3]);
    // Turns a yearly percentage into a fraction per period: 6 with m = 12 gives 6 / 100 / 12 =
    // 0.005.
    std::optional<Extended> i = GuardedStep(out, [&] { return value[2] / 100 / m; });
    if (!i)
        return std::nullopt;
    const Extended rate = *i;

    if (in.type == FinancialType::CompoundInterest) {
        switch (in.selected) {
        case FinancialItem::PresentValue:
            if (missingFv || missingRate) {
                SetMissingInput(out,
                    "You must enter values in the \"Future Value\" and \"Interest rate\" fields");
                return std::nullopt;
            }
            return GuardedStep(out, [&] { return fv / RealPower(1 + rate, m); });
        case FinancialItem::FutureValue:
            if (missingPv || missingRate) {
                SetMissingInput(out,
                    "You must enter values in the \"Present Value\" and \"Interest rate\" fields");
                return std::nullopt;
            }
            // With pv = 1000, m = 2 and a yearly rate of 20, rate is 0.1 and the result is 1000 *
            // 1.1^2 = 1210. The present value case divides by the same factor.
            return GuardedStep(out, [&] { return pv * RealPower(1 + rate, m); });
        case FinancialItem::InterestRate: {
            if (missingPv || missingFv) {
                SetMissingInput(out,
                    "You must enter values in the \"Present Value\" and \"Future Value\" fields");
                return std::nullopt;
            }
            // The quotient on its own, so that a zero present value reports the division.
            std::optional<Extended> ratio = GuardedStep(out, [&] { return fv / pv; });
            if (!ratio)
                return std::nullopt;
            // Inverts the growth formula and scales back to a yearly percentage: ratio 1.21 with m
            // = 2 gives 2 * (1.1 - 1) * 100 = 20.
            return GuardedStep(out, [&] { return m * (RealPower(*ratio, 1 / m) - 1) * 100; });
        }
        // A payment has no meaning for compound interest, so this ends without an answer and adds
        // no message here; AnnuityGroupCheck holds the wording for that pair.
        case FinancialItem::Payment:
            break;
        }
        return std::nullopt;
    }

    if (in.selected != FinancialItem::PresentValue && in.selected != FinancialItem::FutureValue) {
        SetMissingInput(out, "You must select \"Present Value\" or \"Future Value\".");
        return std::nullopt;
    }
    if (missingRate || missingPay) {
        SetMissingInput(
            out, "You must enter values in the \"Interest rate\" and \"Payment\" fields");
        return std::nullopt;
    }
    // In an annuity due each payment falls at the start of its period and earns one period more,
    // hence the extra factor.
    const Extended due = in.type == FinancialType::AnnuityDue ? 1 + rate : Extended(1);
    // A rate typed as 0.0 passes the required-field test; both annuity factors are then 0/0,
    // and their limit is m, the plain sum of the payments.
    if (rate == 0)
        return GuardedStep(out, [&] { return m * (p * due); });
    // For p = 100, m = 2 and rate = 0.1 this gives (1 - 1 / 1.21) / 0.1 * 100, about 173.55; the
    // future value below gives 2.1 * 100 = 210.
    if (in.selected == FinancialItem::PresentValue)
        return GuardedStep(out, [&] { return ((1 - RealPower(1 + rate, -m)) / rate) * (p * due); });
    return GuardedStep(out, [&] { return ((RealPower(1 + rate, m) - 1) / rate) * (p * due); });
}

} // namespace

DialogOutcome SolveFinancial(const FinancialInput &in)
{
    DialogOutcome out;
    std::array<std::string, 4> texts = { std::string(FirstLine(in.presentValue)),
        std::string(FirstLine(in.futureValue)), std::string(FirstLine(in.rate)),
        std::string(FirstLine(in.payment)) };
    std::array<Extended, 4> value {};
    // Every field is read, including the one to be solved for, and the first failed read ends the
    // call before any arithmetic.
    for (std::size_t f = 0; f < texts.size(); ++f) {
        if (!ReadNumberIfPresent(out, texts[f], in.decimalChar, value[f]))
            return out;
    }

    std::optional<Extended> result = Solve(in, out, texts, value);
    if (!result)
        return out;

    const bool compound = in.type == FinancialType::CompoundInterest;
    const bool rateSolve = in.selected == FinancialItem::InterestRate;
    const auto solved = static_cast<std::size_t>(in.selected);
    // The written text replaces what was typed in the solved field, so the tape lines built below
    // show the result.
    texts[solved] = AddFieldWrite(out, kItemFields[solved],
        FixedResult(
            *result, rateSolve ? 8 : 10, rateSolve ? 4 : 2, in.decimalChar, kFieldMaxLength));

    auto line = [&](FinancialItem item) {
        const auto index = static_cast<std::size_t>(item);
        return std::string(kItemLabels[index]) + " " + texts[index];
    };
    const char *header = compound                   ? "------ Compound Interest ------"
        : in.type == FinancialType::OrdinaryAnnuity ? "------ Ordinary Annuity ------"
                                                    : "------ Annuity Due ------";
    const std::string period = std::string("Compounding Period: ") + PeriodName(in.periodIndex);
    using Q = FinancialItem;
    // Compound interest puts the solved item last on the tape. The final branch serves the
    // compound rate solve, where the rate is already last, and both annuity types.
    if (compound && in.selected == Q::PresentValue)
        AddDialogTape(out, header, period, line(Q::FutureValue), line(Q::InterestRate),
            line(Q::PresentValue));
    else if (compound && in.selected == Q::FutureValue)
        AddDialogTape(out, header, period, line(Q::PresentValue), line(Q::InterestRate),
            line(Q::FutureValue));
    else
        AddDialogTape(out, header, period, line(Q::PresentValue), line(Q::FutureValue),
            line(Q::InterestRate));
    if (!compound)
        AddDialogTape(out, line(Q::Payment), "", "", "", "");
    return out;
}

DialogMessage AnnuityGroupCheck(FinancialType type, FinancialItem selected)
{
    if (type == FinancialType::CompoundInterest && selected == FinancialItem::Payment)
        return { DialogMessage::Box::Error,
            "Cannot calculate \"Payment\" for a \"Compound Interest\" calculation type." };
    return {};
}
