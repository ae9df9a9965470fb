// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the calculator's arithmetic: whole key chains through the engine, and one
// operation's own work, exact decimal (sum or product, its Extended value, its shown text)
// beside Extended (guarded operation, shown text), with the reading of a typed text and the
// operand of a function.
#include "core/CalcEngine.h"
#include "core/ExactDecimal.h"
#include "core/FpGuard.h"
#include "core/NumberFormat.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

class NullTape : public TapeSink
{
public:
    bool AppendTapeLine(const std::string &) override { return true; }
    void RemoveLastTapeLine() override { }
};

class NullHost : public CalcHost
{
public:
    void FocusEnterKey() override { }
    void ShowStandardError(const std::string &) override { }
};

// Key rows of a chain written as "86251.76 - 86250.82 =".
std::vector<const KeyRow *> Chain(const std::string &keys)
{
    std::vector<const KeyRow *> rows;
    for (char ch : keys) {
        if (ch == ' ')
            continue;
        if (ch == '=')
            rows.push_back(KeyNamed("ButtonEnter"));
        else if (ch == '.')
            rows.push_back(KeyNamed("BDot"));
        else
            rows.push_back(KeyForCharacter(ch));
    }
    return rows;
}

const char *const kChains[] = {
    "86251.76 - 86250.82 =",
    "504.99 - 375 - 35 - 5 - 30 - 59.99 =",
    "1234.5678 * 98.7654 + 0.0001 =",
    "2 / 3 * 3 =",
};

void BM_EngineChain(benchmark::State &state)
{
    const std::string keys = kChains[state.range(0)];
    const auto rows = Chain(keys);
    NullTape tape;
    NullHost host;
    CalcEngine engine(tape, host);
    for (auto _ : state) {
        engine.FormShow('.');
        for (const KeyRow *row : rows)
            engine.Press(*row);
        benchmark::DoNotOptimize(engine.DisplayText().data());
    }
    state.SetLabel(keys + " -> " + engine.DisplayText());
    state.counters["keys"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_EngineChain)->DenseRange(0, 3)->Unit(benchmark::kNanosecond);

std::string g_a = "86251.76";
std::string g_c = "86250.82";

void BM_OperationExact(benchmark::State &state)
{
    const ExactDecimal a = *ReadExactDecimal(g_a, '.');
    const ExactDecimal c = *ReadExactDecimal(g_c, '.');
    const bool product = state.range(0) == 1;
    for (auto _ : state) {
        auto r = product ? DecimalProduct(a, c) : DecimalSum(a, Negated(c));
        Extended value = ToExtended(*r);
        std::string shown = DecimalGeneralFormat(*r, '.');
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(shown.data());
    }
    state.SetLabel(product ? "exact product" : "exact difference");
}
BENCHMARK(BM_OperationExact)->DenseRange(0, 1)->Unit(benchmark::kNanosecond);

void BM_OperationExtended(benchmark::State &state)
{
    const Extended a = *TextToNumber(g_a, '.');
    const Extended c = *TextToNumber(g_c, '.');
    const bool product = state.range(0) == 1;
    for (auto _ : state) {
        auto r = Guarded([&] { return product ? a * c : a - c; });
        std::string shown = GeneralFormat(r.value, '.');
        benchmark::DoNotOptimize(shown.data());
    }
    state.SetLabel(product ? "Extended product" : "Extended difference");
}
BENCHMARK(BM_OperationExtended)->DenseRange(0, 1)->Unit(benchmark::kNanosecond);

// What each typed key adds: the entry read as a decimal beside its Extended value.
void BM_ReadEntry(benchmark::State &state)
{
    const bool exact = state.range(0) == 1;
    for (auto _ : state) {
        if (exact) {
            auto d = ReadExactDecimal(g_a, '.');
            benchmark::DoNotOptimize(d);
        } else {
            auto v = TextToNumber(g_a, '.');
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetLabel(exact ? "ReadExactDecimal" : "TextToNumber");
}
BENCHMARK(BM_ReadEntry)->DenseRange(0, 1)->Unit(benchmark::kNanosecond);

// What a function adds: its operand in quad from the decimal shown.
void BM_FunctionOperand(benchmark::State &state)
{
    const std::string shown = "0.99999999999999";
    for (auto _ : state) {
        Quad q = ToQuad(*ReadExactDecimal(shown, '.'));
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_FunctionOperand)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
