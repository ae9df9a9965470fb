// SPDX-License-Identifier: GPL-3.0-or-later
// Compares the display format and the functions the engine calls with MPFR: GeneralFormat
// against MPFR's digits of the same value rounded half up to 15 digits, and each function on
// each range against the correctly rounded result. For a function it prints the largest error
// in ulps of the 64-bit significand, the results above 1 ulp, the results that are not the
// correctly rounded value, those whose 15 shown digits differ from the correctly rounded
// value's, and the operands that give ERROR where the true result is in range or a value
// where it is not. Last, the functions of typed decimals near their sensitive points, read as
// the engine reads them (the decimal itself) and as it read them before (its Extended
// neighbour), against the true function of the decimal.
#include "core/BinaryOperation.h"
#include "core/ExactDecimal.h"
#include "core/FpGuard.h"
#include "core/Functions.h"
#include "core/NumberFormat.h"
#include "core/RealPower.h"

#include QUANTORA_QUADMATH_H
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kCount = 100000;
std::mt19937_64 rng(4000);

// A random value whose decimal magnitude is uniform over [lo, hi] powers of ten, with a
// full random significand.
long double RandomValue(double lo, double hi, bool allowNegative = true)
{
    std::uniform_real_distribution<double> exp10(lo, hi);
    double e2 = exp10(rng) * 3.32192809488736234787;
    long double m = static_cast<long double>(rng() | (1ULL << 63)) / 18446744073709551616.0L;
    long double v = std::ldexp(m, static_cast<int>(std::floor(e2)));
    if (allowNegative && (rng() & 1))
        v = -v;
    return v;
}

// The display format built independently from MPFR's exactly truncated digits.
std::string ExpectedFormat(long double v, char sep)
{
    if (v == 0)
        return "0";
    mpfr_t x;
    mpfr_init2(x, 64);
    mpfr_set_ld(x, v, MPFR_RNDN);
    mpfr_exp_t e;
    char *s = mpfr_get_str(nullptr, &e, 10, 16, x, MPFR_RNDZ);
    std::string digits = s[0] == '-' ? s + 1 : s;
    mpfr_free_str(s);
    mpfr_clear(x);
    bool up = digits[15] >= '5';
    digits.resize(15);
    long exponent = e;
    if (up) {
        int i = 14;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i < 0) {
            digits = "1" + digits.substr(0, 14);
            ++exponent;
        } else {
            ++digits[i];
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = v < 0 ? "-" : "";
    long n = static_cast<long>(digits.size());
    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0)
            out += std::string("0") + sep + std::string(static_cast<std::size_t>(-exponent), '0')
                + digits;
        else if (exponent >= n)
            out += digits + std::string(static_cast<std::size_t>(exponent - n), '0');
        else
            out += digits.substr(0, static_cast<std::size_t>(exponent)) + sep
                + digits.substr(static_cast<std::size_t>(exponent));
    } else {
        out += digits.substr(0, 1);
        if (n > 1)
            out += sep + digits.substr(1);
        out += "E" + std::to_string(exponent - 1);
    }
    return out;
}

void CheckFormat()
{
    std::vector<long double> values;
    for (int i = 0; i < kCount; ++i)
        values.push_back(RandomValue(-4000, 4000));
    // Exact ties and their neighbours, where half up, ties to even and double rounding differ.
    for (int i = 0; i < 20000; ++i) {
        long double tie =
            static_cast<long double>((rng() % 900000000000000ULL + 100000000000000ULL) * 10 + 5);
        tie = std::ldexp(tie, static_cast<int>(rng() % 40) - 20);
        values.push_back(tie);
        values.push_back(std::nextafter(tie, 0.0L));
        values.push_back(std::nextafter(tie, 1e30L));
    }
    for (int i = 0; i < 10000; ++i) // denormals
        values.push_back(std::ldexp(
            static_cast<long double>(rng() >> 1), -16445 + static_cast<int>(rng() % 63)));
    long mismatches = 0;
    for (long double v : values) {
        for (char sep : { '.', ',' }) {
            std::string got = GeneralFormat(v, sep);
            std::string want = ExpectedFormat(v, sep);
            if (got != want) {
                if (mismatches < 5)
                    std::printf(
                        "  mismatch %.25Le: got %s, want %s\n", v, got.c_str(), want.c_str());
                ++mismatches;
            }
        }
    }
    std::printf(
        "GeneralFormat: %zu values x 2 separators, %ld mismatches\n", values.size(), mismatches);
}

// Error of r against the exact value (at 256 bits) in ulps of a 64-bit significand.
double UlpError(long double r, const mpfr_t exact)
{
    if (mpfr_zero_p(exact))
        return r == 0 ? 0 : INFINITY;
    mpfr_t diff, ulp;
    mpfr_init2(diff, 256);
    mpfr_init2(ulp, 64);
    mpfr_set_ld(diff, r, MPFR_RNDN);
    mpfr_sub(diff, diff, exact, MPFR_RNDN);
    mpfr_abs(diff, diff, MPFR_RNDN);
    // ulp of the correctly rounded value; below the normal range the denormal spacing.
    long e = mpfr_get_exp(exact) - 64;
    if (e < -16445)
        e = -16445;
    mpfr_set_ui_2exp(ulp, 1, e, MPFR_RNDN);
    mpfr_div(diff, diff, ulp, MPFR_RNDN);
    double out = mpfr_get_d(diff, MPFR_RNDN);
    mpfr_clear(diff);
    mpfr_clear(ulp);
    return out;
}

using Operands = std::pair<long double, long double>;

struct Row {
    const char *name;
    std::function<long double(long double, long double)> platform;
    std::function<void(mpfr_ptr, mpfr_srcptr, mpfr_srcptr)> reference;
    std::function<Operands()> operands;
    bool binary = false;
};

void Check(const Row &row)
{
    double worst = 0;
    Operands worstAt {};
    long over1 = 0, misrounded = 0, shownWrong = 0, errorWrong = 0, errors = 0;
    mpfr_t a, b, y;
    mpfr_init2(a, 64);
    mpfr_init2(b, 64);
    mpfr_init2(y, 256);
    for (int i = 0; i < kCount; ++i) {
        const Operands v = row.operands();
        const auto r = Guarded([&] { return row.platform(v.first, v.second); });
        mpfr_set_ld(a, v.first, MPFR_RNDN);
        mpfr_set_ld(b, v.second, MPFR_RNDN);
        row.reference(y, a, b);
        // The true result is outside the Extended range or has none: ERROR is right.
        const long double best = mpfr_get_ld(y, MPFR_RNDN);
        const bool outside = mpfr_nan_p(y) || std::isinf(best);
        if (outside || !r.Ok()) {
            ++errors;
            if (outside != !r.Ok())
                ++errorWrong;
            continue;
        }
        const double err = UlpError(r.value, y);
        if (err > 1)
            ++over1;
        if (r.value != best)
            ++misrounded;
        if (GeneralFormat(r.value, '.') != GeneralFormat(best, '.'))
            ++shownWrong;
        if (err > worst) {
            worst = err;
            worstAt = v;
        }
    }
    mpfr_clear(a);
    mpfr_clear(b);
    mpfr_clear(y);
    char at[120];
    if (row.binary)
        std::snprintf(at, sizeof at, "%.20Le, %.20Le", worstAt.first, worstAt.second);
    else
        std::snprintf(at, sizeof at, "%.20Le", worstAt.first);
    std::printf("%-22s largest error %.3f ulp at %s\n%22s %ld above 1 ulp, %ld misrounded, %ld "
                "shown wrong, %ld ERROR (%ld wrong)\n",
        row.name, worst, at, "", over1, misrounded, shownWrong, errors, errorWrong);
}

using Mpfr1 = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using Mpfr2 = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

auto Ref1(Mpfr1 f)
{
    return [f](mpfr_ptr y, mpfr_srcptr x, mpfr_srcptr) { f(y, x, MPFR_RNDN); };
}

auto Ref2(Mpfr2 f)
{
    return [f](mpfr_ptr y, mpfr_srcptr x, mpfr_srcptr z) { f(y, x, z, MPFR_RNDN); };
}

auto Engine(FunctionCode code)
{
    return [code](long double v, long double) { return ComputeFunction(code, v); };
}

auto Libm(long double (*f)(long double))
{
    return [f](long double v, long double) { return f(v); };
}

auto One(std::function<long double()> f)
{
    return [f] { return Operands { f(), 0 }; };
}

enum class PowerCase { Fractional, Whole, NegativeBase };

// Bases over the whole range with an exponent that keeps the result inside it, whole
// exponents for a negative base, small counts as in compound interest, and bases near 1.
std::function<Operands()> PowerOperands(PowerCase kind)
{
    auto i = std::make_shared<int>(0);
    return [kind, i] {
        const int n = (*i)++;
        long double base = RandomValue(-4000, 4000, false);
        double room = 16000 / std::max(1.0, std::fabs(static_cast<double>(std::log2(base))));
        long double exponent =
            static_cast<long double>(std::uniform_real_distribution<double>(-room, room)(rng));
        if (kind != PowerCase::Fractional) {
            if (kind == PowerCase::NegativeBase)
                base = -base;
            exponent = std::trunc(exponent);
            if (n % 2)
                exponent = static_cast<long double>(static_cast<int>(rng() % 721) - 360);
            if (n % 4 == 1)
                base = std::copysign(1 + RandomValue(-6, -1, false), base);
        } else if (n % 4 == 0) {
            exponent = RandomValue(-6, 1);
        }
        return Operands { base, exponent };
    };
}

long double Uniform(double lo, double hi)
{
    return static_cast<long double>(std::uniform_real_distribution<double>(lo, hi)(rng));
}

// 1 - d with d of magnitude 1E-19 to 1E-1, either sign: where 1 - v*v cancels.
long double NearOne()
{
    const long double v = 1 - RandomValue(-19.2, -1, false);
    return (rng() & 1) ? -v : v;
}

// A decimal of 15 significant digits near 1: below it "0.99...9" then random digits, above
// it "1.00...0" then random digits, with 1 to 14 nines or zeros, so that 1 - v or v - 1 runs
// from 1E-1 to 1E-15.
std::string TypedNearOne(bool above, bool negative)
{
    const int run = static_cast<int>(rng() % 14) + 1;
    std::string text = negative ? "-" : "";
    text += above ? "1." : "0.";
    const int decimals = above ? 14 : 15;
    text += std::string(static_cast<std::size_t>(run), above ? '0' : '9');
    for (int i = run; i < decimals; ++i)
        text += static_cast<char>('0' + static_cast<int>(rng() % 10));
    // The last digit must not be the run's own digit, or the decimal is shorter.
    if (text.back() == (above ? '0' : '9'))
        text.back() = above ? '1' : '8';
    return text;
}

// How many of the 15 shown digits of r are right: the relative error of r against best in
// decimal digits, at most 15.
int RightDigits(long double r, long double best)
{
    if (r == best)
        return 15;
    const long double error = std::fabs((r - best) / best);
    return static_cast<int>(std::clamp(std::floor(-std::log10(error)), 0.0L, 15.0L));
}

struct TypedRow {
    const char *name;
    FunctionCode code;
    Mpfr1 reference;
    bool above; // the operands lie above 1 (else below)
    bool eitherSign; // and as many near -1
};

void CheckTyped(const TypedRow &row)
{
    struct Tally {
        long misrounded = 0, shownWrong = 0, errorWrong = 0;
        int fewestRight = 15;
        std::string worstAt;
    } binary, decimal;
    mpfr_t x, y;
    mpfr_init2(x, 400);
    mpfr_init2(y, 400);
    for (int i = 0; i < kCount; ++i) {
        const std::string text = TypedNearOne(row.above, row.eitherSign && (rng() & 1));
        mpfr_set_str(x, text.c_str(), 10, MPFR_RNDN);
        row.reference(y, x, MPFR_RNDN);
        const long double best = mpfr_get_ld(y, MPFR_RNDN);
        const Quad operands[2] = { Quad(*TextToNumber(text, '.')),
            ToQuad(*ReadExactDecimal(text, '.')) };
        Tally *tallies[2] = { &binary, &decimal };
        for (int k = 0; k < 2; ++k) {
            Tally &t = *tallies[k];
            const auto r = Guarded([&] { return ComputeFunction(row.code, operands[k]); });
            if (!r.Ok()) {
                ++t.errorWrong;
                continue;
            }
            if (r.value != best)
                ++t.misrounded;
            if (GeneralFormat(r.value, '.') != GeneralFormat(best, '.'))
                ++t.shownWrong;
            const int right = RightDigits(r.value, best);
            if (right < t.fewestRight) {
                t.fewestRight = right;
                t.worstAt = text;
            }
        }
    }
    mpfr_clear(x);
    mpfr_clear(y);
    for (const auto &[label, t] : { std::pair { "decimal read as Extended", &binary },
             std::pair { "decimal read as itself", &decimal } })
        std::printf("%-22s %s: %ld misrounded, %ld shown wrong, %ld ERROR wrong; at least %d of "
                    "15 shown digits right%s%s\n",
            row.name, label, t->misrounded, t->shownWrong, t->errorWrong, t->fewestRight,
            t->worstAt.empty() ? "" : " at ", t->worstAt.c_str());
}

} // namespace

int main()
{
    CheckFormat();
    auto wide = One([] { return RandomValue(-4000, 4000); });
    auto positive = One([] { return RandomValue(-4000, 4000, false); });
    auto moderate = One([] { return RandomValue(-10, 6); });
    auto expRange = One([] { return Uniform(-11355, 11356); });
    auto quadExp = [](long double v, long double) { return static_cast<long double>(expq(v)); };
    auto power = [](long double x, long double y) { return RealPower(x, y); };
    auto hypot = [](long double x, long double y) { return ApplyOperator(Operator::Hypot, x, y); };
    using F = FunctionCode;
    // The engine's functions, and beside them the C library's long double functions.
    const Row rows[] = {
        { "sin", Engine(F::Sin), Ref1(mpfr_sin), wide },
        { "sin small", Engine(F::Sin), Ref1(mpfr_sin), moderate },
        { "sin (libm)", Libm(sinl), Ref1(mpfr_sin), wide },
        { "sin small (libm)", Libm(sinl), Ref1(mpfr_sin), moderate },
        { "cos", Engine(F::Cos), Ref1(mpfr_cos), wide },
        { "cos small", Engine(F::Cos), Ref1(mpfr_cos), moderate },
        { "cos (libm)", Libm(cosl), Ref1(mpfr_cos), wide },
        { "cos small (libm)", Libm(cosl), Ref1(mpfr_cos), moderate },
        { "arctan", Engine(F::ArcTan), Ref1(mpfr_atan), wide },
        { "ln", Engine(F::Ln), Ref1(mpfr_log), positive },
        // The exponential under sinh, cosh, tanh and RealPower; no key calls it alone.
        { "exp (quadmath)", quadExp, Ref1(mpfr_exp), expRange },
        { "exp small (quadmath)", quadExp, Ref1(mpfr_exp), moderate },
        { "exp (libm)", Libm(expl), Ref1(mpfr_exp), expRange },
        { "exp small (libm)", Libm(expl), Ref1(mpfr_exp), moderate },
        { "sqrt", Engine(F::SquareRoot), Ref1(mpfr_sqrt), positive },
        { "RealPower x^y", power, Ref2(mpfr_pow), PowerOperands(PowerCase::Fractional), true },
        { "RealPower x^n", power, Ref2(mpfr_pow), PowerOperands(PowerCase::Whole), true },
        { "RealPower (-x)^n", power, Ref2(mpfr_pow), PowerOperands(PowerCase::NegativeBase), true },
        { "tan", Engine(F::Tan), Ref1(mpfr_tan), wide },
        { "tan small", Engine(F::Tan), Ref1(mpfr_tan), moderate },
        { "log", Engine(F::Log), Ref1(mpfr_log10), positive },
        { "arcsin", Engine(F::ArcSin), Ref1(mpfr_asin), One([] { return Uniform(-1, 1); }) },
        { "arcsin near +-1", Engine(F::ArcSin), Ref1(mpfr_asin), One(NearOne) },
        { "arccos", Engine(F::ArcCos), Ref1(mpfr_acos), One([] { return Uniform(-1, 1); }) },
        { "arccos near +-1", Engine(F::ArcCos), Ref1(mpfr_acos), One(NearOne) },
        { "sinh small", Engine(F::Sinh), Ref1(mpfr_sinh), moderate },
        { "sinh near overflow", Engine(F::Sinh), Ref1(mpfr_sinh),
            One([] { return Uniform(5600, 11400) * ((rng() & 1) ? -1 : 1); }) },
        { "cosh small", Engine(F::Cosh), Ref1(mpfr_cosh), moderate },
        { "cosh near overflow", Engine(F::Cosh), Ref1(mpfr_cosh),
            One([] { return Uniform(5600, 11400) * ((rng() & 1) ? -1 : 1); }) },
        { "tanh", Engine(F::Tanh), Ref1(mpfr_tanh), One([] { return RandomValue(-10, 2); }) },
        { "arcsinh small", Engine(F::ArcSinh), Ref1(mpfr_asinh), moderate },
        { "arcsinh huge", Engine(F::ArcSinh), Ref1(mpfr_asinh),
            One([] { return RandomValue(2400, 4932); }) },
        { "arccosh near 1", Engine(F::ArcCosh), Ref1(mpfr_acosh),
            One([] { return 1 + RandomValue(-19, 1, false); }) },
        { "arccosh huge", Engine(F::ArcCosh), Ref1(mpfr_acosh),
            One([] { return RandomValue(2400, 4932, false); }) },
        { "arctanh small", Engine(F::ArcTanh), Ref1(mpfr_atanh),
            One([] { return RandomValue(-10, -0.3); }) },
        { "arctanh near +-1", Engine(F::ArcTanh), Ref1(mpfr_atanh), One(NearOne) },
        { "hypot", hypot, Ref2(mpfr_hypot),
            [] {
                return Operands { RandomValue(-4000, 4000), RandomValue(-4000, 4000) };
            },
            true },
        { "hypot huge", hypot, Ref2(mpfr_hypot),
            [] {
                return Operands { RandomValue(2400, 4932), RandomValue(-4950, 4932) };
            },
            true },
        { "hypot tiny", hypot, Ref2(mpfr_hypot),
            [] {
                const long double a = RandomValue(-4950, -2400);
                return Operands { a, (rng() & 1) ? 0 : RandomValue(-4950, -2400) };
            },
            true },
    };
    for (const Row &row : rows)
        Check(row);
    const TypedRow typedRows[] = {
        { "arccos typed near +-1", F::ArcCos, mpfr_acos, false, true },
        { "arcsin typed near +-1", F::ArcSin, mpfr_asin, false, true },
        { "arccosh typed near 1", F::ArcCosh, mpfr_acosh, true, false },
        { "arctanh typed near +-1", F::ArcTanh, mpfr_atanh, false, true },
        { "ln typed below 1", F::Ln, mpfr_log, false, false },
        { "ln typed above 1", F::Ln, mpfr_log, true, false },
    };
    for (const TypedRow &row : typedRows)
        CheckTyped(row);
    return 0;
}
