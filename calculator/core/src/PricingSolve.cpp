// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PricingSolve.h"

#include "core/DialogNumbers.h"
#include "core/FormatNumber.h"

#include <optional>

// Solves cost, selling price or margin from the other two, with margin a percentage of the selling
// price, not of the cost. Every field present is read first, so a failed read stops the run even
// in the field to be solved. The selected case then checks its two inputs, computes, records the
// field write and puts the result into the text for the tape. Each failure returns early, before
// the tape entry is added.
DialogOutcome SolvePricing(const PricingInput &in)
{
    DialogOutcome out;
    double c = 0;
    double s = 0;
    double m = 0;
    if (!ReadFieldIfPresent(out, in.cost, in.decimalChar, c)
        || !ReadFieldIfPresent(out, in.sell, in.decimalChar, s)
        || !ReadFieldIfPresent(out, in.margin, in.decimalChar, m))
        return out;

    // The tape shows the inputs as entered; only the solved item's text is replaced below.
    std::string cost(FirstLine(in.cost));
    std::string sell(FirstLine(in.sell));
    std::string margin(FirstLine(in.margin));
    const Extended ec = c;
    const Extended es = s;
    const Extended em = m;

    switch (in.selected) {
    case PricingItem::Cost: {
        if (IsMissingField(in.sell) || IsMissingField(in.margin)) {
            SetMissingInput(
                out, "You must enter values in the \"Selling Price\" and \"Profit Margin\" fields");
            return out;
        }
        // Selling at 100 with a margin of 20 gives 100 - 0.2 * 100 = 80.
        const auto result = GuardedStep(out, [&] { return es - (em / 100 * es); });
        if (!result)
            return out;
        cost = AddFieldWrite(out, "CostEnter", FixedResult(*result, 10, 2, in.decimalChar));
        break;
    }
    case PricingItem::Sell: {
        if (IsMissingField(in.cost) || IsMissingField(in.margin)) {
            SetMissingInput(
                out, "You must enter values in the \"Cost\" and \"Profit Margin\" fields");
            return out;
        }
        // The cost formula turned round: -80 / (0.2 - 1) = 100. A margin of 100 makes the divisor
        // zero, so the division stays inside GuardedStep.
        const auto result = GuardedStep(out, [&] { return -ec / (em / 100 - 1); });
        if (!result)
            return out;
        sell = AddFieldWrite(out, "SellEnter", FixedResult(*result, 10, 2, in.decimalChar));
        break;
    }
    case PricingItem::Margin: {
        if (IsMissingField(in.sell) || IsMissingField(in.cost)) {
            SetMissingInput(
                out, "You must enter values in the \"Selling Price\" and \"Cost\" fields");
            return out;
        }
        // (100 - 80) / 100 * 100 = 20; here a selling price of 0 is the zero divisor.
        const auto result = GuardedStep(out, [&] { return (es - ec) / es * 100; });
        if (!result)
            return out;
        margin = AddFieldWrite(out, "ProfitEnter", FixedResult(*result, 10, 3, in.decimalChar));
        break;
    }
    }
    AddDialogTape(out, std::string("------ ") + kPricingCaption + " ------",
        std::string(kPricingCostItem) + " " + cost, std::string(kPricingSellItem) + " " + sell,
        std::string(kPricingMarginItem) + " " + margin, "");
    return out;
}
