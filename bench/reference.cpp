// SPDX-License-Identifier: GPL-3.0-or-later
// Compares the display format and the platform functions the engine calls with MPFR:
// GeneralFormat against MPFR's digits of the same value rounded half up to 15 digits, and
// sin, cos, arctan, ln, exp, sqrt and RealPower against correctly rounded results, as the
// largest error in ulps of the 64-bit significand.
#include "core/ExtendedMath.h"
#include "core/Functions.h"
#include "core/NumberFormat.h"
#include "core/RealPower.h"

#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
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

// Error of r against the exact f(x) (at 256 bits) in ulps of a 64-bit significand.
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

struct Unary {
    const char *name;
    std::function<long double(long double)> platform;
    int (*reference)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
    std::function<long double()> operand;
};

void CheckUnary(const Unary &f)
{
    double worst = 0;
    long double worstAt = 0;
    long over1 = 0;
    mpfr_t x, y;
    mpfr_init2(x, 64);
    mpfr_init2(y, 256);
    for (int i = 0; i < kCount; ++i) {
        long double v = f.operand();
        long double r = f.platform(v);
        if (!std::isfinite(r))
            continue;
        mpfr_set_ld(x, v, MPFR_RNDN);
        f.reference(y, x, MPFR_RNDN);
        double err = UlpError(r, y);
        if (err > 1)
            ++over1;
        if (err > worst) {
            worst = err;
            worstAt = v;
        }
    }
    mpfr_clear(x);
    mpfr_clear(y);
    std::printf("%-18s %d operands: largest error %.3f ulp at %.20Le (%ld above 1 ulp)\n", f.name,
        kCount, worst, worstAt, over1);
}

enum class PowerCase { Fractional, Whole, NegativeBase };

void CheckPower(const char *name, PowerCase kind)
{
    double worst = 0;
    long double worstBase = 0, worstExp = 0;
    long over1 = 0;
    mpfr_t b, e, y;
    mpfr_init2(b, 64);
    mpfr_init2(e, 64);
    mpfr_init2(y, 256);
    for (int i = 0; i < kCount; ++i) {
        long double base = RandomValue(-4000, 4000, false);
        // An exponent that keeps the result inside the range; whole ones for a negative base.
        double room = 16000 / std::max(1.0, std::fabs(static_cast<double>(std::log2(base))));
        long double exponent =
            static_cast<long double>(std::uniform_real_distribution<double>(-room, room)(rng));
        if (kind != PowerCase::Fractional) {
            if (kind == PowerCase::NegativeBase)
                base = -base;
            exponent = std::trunc(exponent);
            if (i % 2) // small counts, as in compound interest over periods
                exponent = static_cast<long double>(static_cast<int>(rng() % 721) - 360);
            if (i % 4 == 1) // and a base near 1
                base = std::copysign(1 + RandomValue(-6, -1, false), base);
        } else if (i % 4 == 0) {
            exponent = RandomValue(-6, 1);
        }
        long double r = RealPower(base, exponent);
        if (!std::isfinite(r) || r == 0 || std::fabs(r) < 3.4e-4932L)
            continue;
        mpfr_set_ld(b, base, MPFR_RNDN);
        mpfr_set_ld(e, exponent, MPFR_RNDN);
        mpfr_pow(y, b, e, MPFR_RNDN);
        double err = UlpError(r, y);
        if (err > 1)
            ++over1;
        if (err > worst) {
            worst = err;
            worstBase = base;
            worstExp = exponent;
        }
    }
    mpfr_clear(b);
    mpfr_clear(e);
    mpfr_clear(y);
    std::printf("%-18s %d operands: largest error %.3f ulp at %.20Le ^ %.20Le (%ld above 1 ulp)\n",
        name, kCount, worst, worstBase, worstExp, over1);
}

} // namespace

int main()
{
    CheckFormat();
    auto wide = [] { return RandomValue(-4000, 4000); };
    auto positive = [] { return RandomValue(-4000, 4000, false); };
    auto moderate = [] { return RandomValue(-10, 6); };
    auto expRange = [] {
        return static_cast<long double>(std::uniform_real_distribution<double>(-11355, 11356)(rng));
    };
    // The engine's functions, and beside them the C library's long double functions.
    auto engine = [](FunctionCode code) {
        return [code](long double v) { return ComputeFunction(code, v); };
    };
    const Unary functions[] = {
        { "sin", engine(FunctionCode::Sin), mpfr_sin, wide },
        { "sin small", engine(FunctionCode::Sin), mpfr_sin, moderate },
        { "sin (libm)", [](long double v) { return std::sin(v); }, mpfr_sin, wide },
        { "sin small (libm)", [](long double v) { return std::sin(v); }, mpfr_sin, moderate },
        { "cos", engine(FunctionCode::Cos), mpfr_cos, wide },
        { "cos small", engine(FunctionCode::Cos), mpfr_cos, moderate },
        { "cos (libm)", [](long double v) { return std::cos(v); }, mpfr_cos, wide },
        { "cos small (libm)", [](long double v) { return std::cos(v); }, mpfr_cos, moderate },
        { "arctan", engine(FunctionCode::ArcTan), mpfr_atan, wide },
        { "ln", engine(FunctionCode::Ln), mpfr_log, positive },
        { "exp", ExtendedExp, mpfr_exp, expRange },
        { "exp small", ExtendedExp, mpfr_exp, moderate },
        { "exp (libm)", [](long double v) { return std::exp(v); }, mpfr_exp, expRange },
        { "exp small (libm)", [](long double v) { return std::exp(v); }, mpfr_exp, moderate },
        { "sqrt", engine(FunctionCode::SquareRoot), mpfr_sqrt, positive },
    };
    for (const Unary &f : functions)
        CheckUnary(f);
    CheckPower("RealPower x^y", PowerCase::Fractional);
    CheckPower("RealPower x^n", PowerCase::Whole);
    CheckPower("RealPower (-x)^n", PowerCase::NegativeBase);
    return 0;
}
