// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cfenv>
#include <cmath>
#include <string>

enum class FpFault { None, Invalid, DivByZero, Overflow };

// Text of the program's standard error box for a fault, without the full stop the box adds.
std::string FpFaultMessage(FpFault fault);

// Forces v into memory: g++ -O2 otherwise schedules a long double operation across the
// flag test (or the flag clear), and the fault goes unseen.
template <class T> inline T FpBarrier(T v)
{
    asm volatile("" : "+m"(v));
    return v;
}

// Detects invalid operation, division by zero and overflow raised between construction and
// Check(). Underflow and inexact are ignored. Operands should pass through FpBarrier after
// construction when the compiler could compute them early.
class FpGuard
{
public:
    FpGuard() { std::feclearexcept(FE_ALL_EXCEPT); }

    template <class T> FpFault Check(T result) const
    {
        result = FpBarrier(result);
        return Classify(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW),
            std::isnan(result), std::isinf(result));
    }

private:
    static FpFault Classify(int flags, bool isNan, bool isInf);
};

template <class T> struct FpResult {
    T value {};
    FpFault fault = FpFault::None;
    bool Ok() const { return fault == FpFault::None; }
};

// Runs f() under a fresh guard; a non-finite result is a fault even when no flag was raised.
template <class F> auto Guarded(F &&f) -> FpResult<decltype(f())>
{
    FpGuard guard;
    auto value = FpBarrier(f());
    return { value, guard.Check(value) };
}
