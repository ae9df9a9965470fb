// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/InterestSolve.h"

#include "core/DialogNumbers.h"
#include "core/FormatNumber.h"
#include "core/Periods.h"
#include "core/Real48.h"
#include "core/RealPower.h"

#include <optional>

// Converts between a nominal yearly rate and the actual rate that compounding produces. Only the
// source field is read; the other is overwritten with the result, and both appear on the tape with
// the period name. Missing input, bad text or a failed guarded step returns early, before anything
// is written.
DialogOutcome SolveInterest(const InterestInput &in)
{
    DialogOutcome out;
    const Extended m = RoundToReal48(PeriodsPerYear(in.periodIndex));
    std::string nominal(FirstLine(in.nominal));
    std::string actual(FirstLine(in.actual));

    if (in.selected == InterestItem::Nominal) {
        if (actual.empty()) {
            SetMissingInput(out, "You must enter a value in the \"Actual Rate\" field.");
            return out;
        }
        const std::optional<Extended> a = ReadNumber(out, actual, in.decimalChar);
        if (!a)
            return out;
        const auto n = GuardedStep(out, [&] {
            // Each intermediate is rounded to Real48 where shown; merging these steps would change
            // the low digits of the result.
            const Extended x = RoundToReal48(*a / 100 + 1);
            const Extended t = RoundToReal48(RealPower(x, 1 / m) - 1);
            return RoundToReal48(t * m) * 100;
        });
        if (!n)
            return out;
        // General form uses the precision alone, so three significant digits remain: 12.683
        // becomes 12.7.
        nominal = AddFieldWrite(out, "NominalRateEnter",
            FormatNumber(*n, FloatFormat::General, 3, 2, in.decimalChar), WriteTo::WholeText);
    } else {
        if (nominal.empty()) {
            SetMissingInput(out, "You must enter a value in the \"Nominal Rate\" field.");
            return out;
        }
        const std::optional<Extended> rate = ReadNumber(out, nominal, in.decimalChar);
        if (!rate)
            return out;
        const auto a = GuardedStep(out, [&] {
            const Extended t = RoundToReal48(*rate / 100 / m);
            // A nominal 20 with m = 2 gives 1.1 squared, less 1, times 100: an actual rate of 21.
            return (RealPower(t + 1, m) - 1) * 100;
        });
        if (!a)
            return out;
        actual = AddFieldWrite(out, "ActualRateEnter",
            FormatNumber(*a, FloatFormat::General, 3, 2, in.decimalChar), WriteTo::WholeText);
    }
    // Assigned directly because WriteDialogTape would drop the closing empty line.
    out.tapeLines = { std::string(kInterestNominalItem) + " " + nominal,
        std::string(kInterestPeriodLabel) + " " + PeriodName(in.periodIndex),
        std::string(kInterestActualItem) + " " + actual, "" };
    return out;
}
