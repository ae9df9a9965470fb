// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one Cash Flow Solve of 1,000 rows with counts: the values at the rate, the search for
// every internal rate, the modified rate, both paybacks, formatting and the tape lines.
#include "core/CashFlowSolve.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kMonthly = 3;

// 1,000 rows after CF0 with counts 1 to 9 (about 5,000 periods). Conventional: one sign
// change, so the range's ends bracket the one rate. Several: a payment every 100th row, so the
// grids of the search are scanned, up to the finest when fewer rates are found than the signs
// change. Distinct counts: 1,000 different counts up to 997 (about 500,000 periods), so no
// power of the growth factor is computed once for several rows.
CashFlowInput Rows(bool severalSigns, bool distinctCounts = false)
{
    CashFlowInput in;
    in.rows.push_back({ "-1500000", "" });
    for (int k = 1; k <= 1000; ++k) {
        const int amount = 100 + (k * 37) % 500;
        const bool payment = severalSigns && k % 100 == 0;
        in.rows.push_back({ (payment ? "-" + std::to_string(amount * 40) : std::to_string(amount))
                + "." + std::to_string(k % 10) + "5",
            std::to_string(distinctCounts ? 1 + (k * 37) % 997 : 1 + (k * 7) % 9) });
    }
    in.rate = "0.5";
    in.periodIndex = kMonthly;
    return in;
}

void Run(benchmark::State &state, bool severalSigns, bool distinctCounts = false)
{
    const CashFlowInput in = Rows(severalSigns, distinctCounts);
    CashFlowOutcome out;
    for (auto _ : state) {
        out = SolveCashFlow(in);
        benchmark::DoNotOptimize(out);
    }
    state.counters["rates"] = out.figures ? static_cast<double>(out.figures->irrs.size()) : -1;
    state.counters["tape_lines"] = static_cast<double>(out.dialog.tapeLines.size());
    if (out.dialog.message.box != DialogMessage::Box::None)
        state.SetLabel(out.dialog.message.text);
}

void BM_CashFlowSolve_1000RowsConventional(benchmark::State &state) { Run(state, false); }
void BM_CashFlowSolve_1000RowsSeveralSigns(benchmark::State &state) { Run(state, true); }
void BM_CashFlowSolve_1000RowsSeveralSignsDistinctCounts(benchmark::State &state)
{
    Run(state, true, true);
}

} // namespace

BENCHMARK(BM_CashFlowSolve_1000RowsConventional)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CashFlowSolve_1000RowsSeveralSigns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CashFlowSolve_1000RowsSeveralSignsDistinctCounts)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
