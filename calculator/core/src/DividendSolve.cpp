// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DividendSolve.h"

#include "core/DialogNumbers.h"
#include "core/FormatNumber.h"

#include <optional>

// Solves dividend, price per share or yield from the other two, the yield being a percentage.
// Fields are converted first, then the two needed inputs are checked, and the result is computed
// in a guarded step. Any failure returns the outcome with its message and no tape. On success the
// formatted result goes both to its field and to the tape.
DialogOutcome SolveDividend(const DividendInput &in)
{
    DialogOutcome out;
    double d = 0;
    double p = 0;
    double y = 0;
    // This dialog converts a present field's whole text: a second line makes it no number.
    if (!ReadFieldIfPresent(out, in.dividend, in.decimalChar, d, true)
        || !ReadFieldIfPresent(out, in.price, in.decimalChar, p, true)
        || !ReadFieldIfPresent(out, in.yield, in.decimalChar, y, true))
        return out;

    // These copies feed the tape; the solved one is replaced by its formatted result below.
    std::string dividend(FirstLine(in.dividend));
    std::string price(FirstLine(in.price));
    std::string yield(FirstLine(in.yield));
    // Inputs were narrowed to double on reading; widening them keeps the arithmetic itself in
    // extended precision.
    const Extended ed = d;
    const Extended ep = p;
    const Extended ey = y;

    switch (in.selected) {
    case DividendItem::Dividend: {
        if (IsMissingField(in.price) || IsMissingField(in.yield)) {
            SetMissingInput(out,
                "You must enter non-zero values in the \"Yield\" and \"Price per Share\" fields.");
            return out;
        }
        // A yield of 5 on a price of 40 gives 5 / 100 * 40 = 2.
        const auto result = GuardedStep(out, [&] { return ey / 100 * ep; });
        if (!result)
            return out;
        dividend = AddFieldWrite(
            out, "DivEnter", FixedResult(*result, 10, 2, in.decimalChar, kDividendMaxLength));
        break;
    }
    case DividendItem::Price: {
        if (IsMissingField(in.dividend) || IsMissingField(in.yield)) {
            SetMissingInput(
                out, "You must enter non-zero values in the \"Yield\" and \"Dividend\" fields.");
            return out;
        }
        // A yield typed as "0.0" passes the missing test, so the division still needs its guard.
        const auto result = GuardedStep(out, [&] { return ed / ey * 100; });
        if (!result)
            return out;
        price = AddFieldWrite(
            out, "PriceEnter", FixedResult(*result, 10, 2, in.decimalChar, kDividendMaxLength));
        break;
    }
    case DividendItem::Yield: {
        if (IsMissingField(in.dividend) || IsMissingField(in.price)) {
            SetMissingInput(out,
                "You must enter non-zero values in the \"Dividend\" and \"Price per Share\" "
                "fields.");
            return out;
        }
        const auto result = GuardedStep(out, [&] { return ed / ep * 100; });
        if (!result)
            return out;
        // General form drops trailing zeros: 2 / 40 * 100 is written as 5, not 5.00.
        yield = AddFieldWrite(
            out, "YieldEnter", GeneralResult(*result, 10, in.decimalChar, kDividendYieldMaxLength));
        break;
    }
    }
    AddDialogTape(out, std::string("------ ") + kDividendCaption + " ------",
        std::string(kDividendItem) + " " + dividend, std::string(kDividendPriceItem) + " " + price,
        std::string(kDividendYieldItem) + " " + yield, "");
    return out;
}
