// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FpGuard.h"

// Reduces floating-point flags and a result's kind to one fault, and words that fault for the
// user; None gives empty text.
std::string FpFaultMessage(FpFault fault)
{
    switch (fault) {
    case FpFault::Invalid:
        return "Invalid floating point operation";
    case FpFault::DivByZero:
        return "Floating point division by zero";
    case FpFault::Overflow:
        return "Floating point overflow";
    case FpFault::None:
        break;
    }
    return {};
}

// Flags come first: 1 / 0 yields infinity too, but must count as division by zero, not overflow.
FpFault FpGuard::Classify(int flags, bool isNan, bool isInf)
{
    if (flags & FE_INVALID)
        return FpFault::Invalid;
    if (flags & FE_DIVBYZERO)
        return FpFault::DivByZero;
    if (flags & FE_OVERFLOW)
        return FpFault::Overflow;
    if (isNan)
        return FpFault::Invalid;
    if (isInf)
        return FpFault::Overflow;
    return FpFault::None;
}
