// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one Loan Solve (rate search, balance panel, formatting, tape lines) and the number of
// Newton corrections the rate search makes.
#include "core/LoanSolve.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Times SolveLoan alone on each row of a fixed table of loans. The benchmark argument is the row
// index; the input is filled once before the timed loop, and the outcome of the last iteration
// supplies the counters and the label afterwards.
constexpr int kMonthly = 3;
constexpr int kAnnual = 0;

struct Case {
    const char *name;
    LoanItem item;
    const char *principal, *rate, *payment;
    int period, periods, afterPayment;
};

// The size is written out, so it must change with the rows: a larger count would leave zeroed
// entries whose text pointers are null.
constexpr std::array<Case, 6> kCases { {
    { "rate, 12 periods", LoanItem::AnnualRate, "10000", "", "888.49", kMonthly, 12, 1 },
    { "rate, 360 periods", LoanItem::AnnualRate, "100000", "", "599.55", kMonthly, 360, 12 },
    { "rate, 1 period at 123.456 %", LoanItem::AnnualRate, "1000", "", "2234.56", kAnnual, 1, 1 },
    { "rate, 5000 periods, after 365", LoanItem::AnnualRate, "100000", "", "500.01", kMonthly, 5000,
        365 },
    { "rate, never settles (bound)", LoanItem::AnnualRate, "10000", "", "1", kMonthly, 120, 0 },
    { "payment, 5000 periods, after 365", LoanItem::Payment, "100000", "6", "", kMonthly, 5000,
        365 },
} };

void BM_LoanSolve(benchmark::State &state)
{
    const Case &c = kCases[static_cast<std::size_t>(state.range(0))];
    LoanInput in;
    in.selected = c.item;
    in.principal = c.principal;
    in.rate = c.rate;
    in.payment = c.payment;
    in.down = "0";
    in.periodIndex = c.period;
    in.periods = c.periods;
    in.afterPayment = c.afterPayment;

    // Declared outside the loop because the counters and label below read it after timing ends.
    LoanOutcome out;
    for (auto _ : state) {
        out = SolveLoan(in);
        benchmark::DoNotOptimize(out);
    }
    state.SetLabel(c.name);
    state.counters["corrections"] = out.corrections;
    state.counters["tape_lines"] = static_cast<double>(out.dialog.tapeLines.size());
    // A case that ends in a message replaces its label with one that also shows the message text.
    if (out.dialog.message.box != DialogMessage::Box::None)
        state.SetLabel(std::string(c.name) + ": " + out.dialog.message.text);
}

} // namespace

// DenseRange includes both ends, hence the minus one: 6 rows give arguments 0 to 5.
BENCHMARK(BM_LoanSolve)
    ->DenseRange(0, static_cast<int>(kCases.size()) - 1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics(
        "max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); });

BENCHMARK_MAIN();
