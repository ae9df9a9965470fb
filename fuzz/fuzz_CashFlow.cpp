// SPDX-License-Identifier: GPL-3.0-or-later
// A pasted text of flows: read or refused whole; what is read survives the CSV file's round
// trip; and a Solve of it either refuses with a message or finds rates that lie in the range,
// ascending, each where the net present value changes sign or is zero to the resolution of
// the terms that cancel there.
#include "FuzzSupport.h"

#include "core/CashFlowSolve.h"
#include "core/CashFlowText.h"
#include "core/NumberFormat.h"

#include <algorithm>

namespace {

// A value of the net present value's sign that stays in range as far as it can: the present
// value from the first flow that is not zero, or below a rate of 0 the future value at the
// last one (leading or trailing zero flows only scale the value).
Extended ValueAt(const std::vector<CashFlow> &rows, Extended rate)
{
    const auto nonZero = [](const CashFlow &row) { return row.amount != 0; };
    const auto first = std::find_if(rows.begin(), rows.end(), nonZero);
    const auto last = std::find_if(rows.rbegin(), rows.rend(), nonZero).base();
    if (first >= last)
        return 0;
    const std::vector<CashFlow> kept(first, last);
    return rate < 0 ? NetFutureValue(kept, rate) : NetPresentValue(kept, rate);
}

int SignAt(const std::vector<CashFlow> &rows, Extended rate)
{
    const Extended v = ValueAt(rows, rate);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    UseCommaLocale();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const char sep = ConsumeSeparator(in);
    const std::string text = in.ConsumeRemainingBytesAsString();

    const FlowRowsRead read = ReadFlowPaste(text, sep, true);
    FuzzCheck(read.rows.empty() != read.error.empty(), "rows and an error, or neither");
    if (read.rows.empty() || read.rows.size() > 40)
        return 0;

    const FlowsCsvText csv = FlowsCsv(read.rows, sep);
    FuzzCheck(csv.error.empty(), "a pasted row does not write: " + csv.error);
    const FlowRowsRead back = ReadFlowsCsv(csv.text, sep);
    FuzzCheck(back.error.empty(), "the written file does not read back: " + back.error);
    FuzzCheck(FlowsCsv(back.rows, sep).text == csv.text, "the file's round trip changed it");

    CashFlowInput solve;
    solve.rows = read.rows;
    solve.rate = "10";
    solve.decimalChar = sep;
    const CashFlowOutcome out = SolveCashFlow(solve);
    FuzzCheck(out.figures.has_value() == (out.dialog.message.box == DialogMessage::Box::None),
        "figures and a message, or neither");
    if (!out.figures)
        return 0;
    FuzzCheck(!out.dialog.tapeLines.empty(), "a solve without a report");
    std::vector<CashFlow> rows;
    for (const CashFlowRowText &row : back.rows) {
        CashFlow flow;
        const std::optional<Extended> amount = TextToNumber(row.amount, sep);
        FuzzCheck(amount.has_value(), "a read amount that is not a number: " + row.amount);
        flow.amount = *amount;
        flow.count = row.count.empty() ? 1 : std::stoi(row.count);
        rows.push_back(flow);
    }
    std::vector<CashFlow> sizes = rows;
    for (CashFlow &row : sizes)
        row.amount = std::fabs(row.amount);
    const std::vector<Extended> &rates = out.figures->irrs;
    FuzzCheck(std::is_sorted(rates.begin(), rates.end()), "rates not ascending");
    for (const Extended r : rates) {
        FuzzCheck(r >= kIrrLowest && r <= kIrrHighest, "a rate outside the range: " + Show(r));
        const Extended step = std::max(std::fabs(r), Extended(1)) * 1e-6L;
        const int below = SignAt(rows, std::max(r - step, kIrrLowest));
        const int above = SignAt(rows, std::min(r + step, kIrrHighest));
        // Where the flows' terms cancel to below the arithmetic's resolution, the rate stands
        // where the value is zero to that resolution.
        // Values near the ends of the Extended range lose their digits (to overflow or to
        // denormals); the solver scales its own, this check does not.
        const Extended scale = ValueAt(sizes, r);
        if (!std::isfinite(scale) || scale < 1e-4800L || scale > 1e4800L)
            continue;
        const Extended resolution = 1e-12L * scale;
        FuzzCheck(below != above || std::fabs(ValueAt(rows, r)) <= resolution,
            "no sign change at the rate " + Show(r));
    }
    return 0;
}
