// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DialogSolve.h"
#include "core/Extended.h"
#include "core/FpGuard.h"

#include <optional>
#include <string>
#include <string_view>

// Pieces every dialog solver is built from. Each one that can fail records the fault in the
// outcome and returns nullopt/false, so a solver reads as a straight line of steps that stops
// at the first failure.

// The field's value: its text up to the first line break (CR or LF).
std::string_view FirstLine(std::string_view fieldText);

// Required-field test of the Dividend, Financial, Pricing, Loan and Investment dialogs: empty,
// or exactly "0". (0.0 and 00 are present and read as zero.) The Interest dialog tests only
// for empty.
bool IsMissingField(std::string_view fieldText);

// A field's number by the grouping rule of ReadGroupedNumber (decimalChar the decimal mark,
// grouping read as grouping); on failure sets the standard box with the conversion error for
// text.
std::optional<Extended> ReadNumber(DialogOutcome &out, std::string_view text, char decimalChar);

// An empty text is left unread, value unchanged; any other must be a number, kept in Extended.
bool ReadNumberIfPresent(
    DialogOutcome &out, std::string_view text, char decimalChar, Extended &value);

// A field whose first line is empty is left unread, value unchanged. Otherwise its first line,
// or its whole text where the dialog reads it so, must be a number; it is narrowed to double.
bool ReadFieldIfPresent(DialogOutcome &out, std::string_view fieldText, char decimalChar,
    double &value, bool wholeText = false);

// Sets the missing-input box ("ERROR!").
void SetMissingInput(DialogOutcome &out, std::string text);

// Sets the standard box with the fault's message ("Floating point division by zero", ...).
void SetArithmeticFault(DialogOutcome &out, FpFault fault);

// Runs f() under FpGuard. A fault (or a non-finite result) sets the standard box and gives
// nullopt. Operands read from text arrive through memory, so nothing is folded early.
template <class F> auto GuardedStep(DialogOutcome &out, F &&f) -> std::optional<decltype(f())>
{
    const auto result = Guarded(std::forward<F>(f));
    if (!result.Ok()) {
        SetArithmeticFault(out, result.fault);
        return std::nullopt;
    }
    return result.value;
}

enum class WriteTo { FirstLine, WholeText };

// Adds a field write of text and returns it, for the tape.
std::string AddFieldWrite(
    DialogOutcome &out, std::string field, std::string text, WriteTo part = WriteTo::FirstLine);

// A result in the fixed kind for a field of maxLength characters (0: no limit). FormatNumber's
// text, but a value with more integer digits than precision leaves decimals for keeps them
// all (up to 18 digits), so that no digit of it is dropped and no decimal shown is rounding.
// A text longer than the field is rounded, from the value, to as many decimals as fit; where
// not even the whole part fits, it stays whole and the field scrolls. A result is never cut
// short, which could read as another number, and the tape holds what the field shows.
std::string FixedResult(
    Extended value, int precision, int digits, char decimalChar, int maxLength = 0);

// The same for the general kind: digits after the decimal mark are rounded away to fit, never
// digits before it.
std::string GeneralResult(Extended value, int precision, char decimalChar, int maxLength = 0);

// The lines WriteDialogTape would append: line1 always, the others when not empty.
void AddDialogTape(DialogOutcome &out, const std::string &line1, const std::string &line2,
    const std::string &line3, const std::string &line4, const std::string &line5);
