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

// The first maxLength characters of text; maxLength 0 means no limit.
std::string CutToMaxLength(std::string text, int maxLength);

// Text-to-number rule, either mark standing for decimalChar; on failure sets the standard box
// with the conversion error for text.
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

// Adds a field write of text cut to maxLength (0: no limit) and returns the text as the field
// then holds it, for the tape.
std::string AddFieldWrite(
    DialogOutcome &out, std::string field, std::string text, int maxLength, bool wholeText = false);

// The lines WriteDialogTape would append: line1 always, the others when not empty.
void AddDialogTape(DialogOutcome &out, const std::string &line1, const std::string &line2,
    const std::string &line3, const std::string &line4, const std::string &line5);
