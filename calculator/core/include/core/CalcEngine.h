// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/BinaryOperation.h"
#include "core/ExactDecimal.h"
#include "core/Extended.h"
#include "core/Functions.h"
#include "core/KeyMap.h"
#include "core/ShortText.h"
#include "core/TapeSink.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// What the engine needs from the calculator window besides the tape.
class CalcHost
{
public:
    virtual ~CalcHost() = default;
    // The "=" key takes the keyboard focus, so that Enter presses it.
    virtual void FocusEnterKey() = 0;
    // The program's standard error box (the window adds the full stop): a text that is not a
    // number (ConversionErrorText) or an overflow of memory arithmetic (FpFaultMessage).
    virtual void ShowStandardError(const std::string &message) = 0;
};

// The calculator's state machine: entry, display, the two-operand engine, the one-operand
// functions and memory. The window tests help mode, hands the key's row to Press and then
// shows DisplayText(). Tape lines go only through the TapeSink; when
// AppendTapeLine fails the running action ends there. No exception leaves a method.
class CalcEngine
{
public:
    using Memory = MemoryTexts;

    CalcEngine(TapeSink &tape, CalcHost &host);

    // Window steps.
    void FormShow(char decimalChar); // sets DecimalChar, All Clear without its tape line
    void FormActivate(); // tape flags on, pending memory keys dropped
    void LoadMemory(const Memory &texts); // each cut to kMemoryTextLength characters
    void ClearMemory(); // Clr Mem after the user confirmed

    // One key of the window (KeyMap.h); typed: it came from the keyboard, where a digit
    // leaves ClearEntryDone as it is. Keys whose action is the window's own do nothing here.
    void Press(const KeyRow &key, bool typed = false);
    // A number pasted from the clipboard becomes the entry as if it had been typed: blanks
    // around it dropped, "." or "," as its decimal mark, then the text-to-number rule. Text
    // that is not a number gets the conversion error and changes nothing.
    void PasteNumber(const std::string &text);

    const std::string &DisplayText() const { return display; }
    bool Hyperbolic() const { return hyperbolic; }
    const Memory &MemoryLocations() const { return memory; }
    char DecimalCharacter() const { return decimalChar; }

    // Read-only views of the state, for the window's tests and the engine's own.
    Extended CurrentValue() const { return currentValue.value; }
    Extended Accumulator() const { return accumulator.value; }
    Operator PendingOperator() const { return pendingOperator; }
    bool ErrorState() const { return errorState; }
    bool NumberEntered() const { return numberEntered; }
    const std::string &EntryText() const { return entryText; }
    bool StorePending() const { return storePending; }
    bool RecallPending() const { return recallPending; }
    bool StoreAddPending() const { return storeAddPending; }
    bool StoreSubtractPending() const { return storeSubtractPending; }

private:
    // A value and, when it was typed, pasted or recalled as a decimal or came from exact
    // decimal arithmetic, that decimal: +, -, x of two such values are done on the decimals.
    struct Number {
        Extended value = 0;
        std::optional<ExactDecimal> exact = ExactDecimal {};
    };

    template <class F> void Run(F &&action);
    void Tape(const std::string &line);
    [[noreturn]] void ConversionError(const std::string &text);
    Extended ToNumber(const std::string &text);
    Number ReadNumber(const std::string &text);
    std::optional<Number> ExactOperation(Operator op, const Number &a, const Number &c) const;

    void ShowValue(const Number &value);
    void ShowError();
    void EnterCharacter(char ch);
    void MemoryAction(char ch);
    void AllClear(bool toTape);
    void ClearEntry();
    void DigitKey(char digit, bool typed);
    void DecimalPoint();
    void Backspace();
    void ChangeSign();
    void ClearKey();
    void OperatorKey(Operator op, std::string_view symbol);
    void EqualsKey();
    void PiKey();
    void EvaluatePending();
    bool EvaluatePermComb(Extended &result);
    bool FactorialOrReport(Extended n, Extended &result);
    void ApplyFunction(FunctionCode code, std::string_view tapeForm);

    TapeSink &tape;
    CalcHost &host;

    std::string display;
    Number currentValue;
    Number accumulator;
    Operator pendingOperator = Operator::None;
    bool errorState = false;
    bool numberEntered = false;
    char decimalChar = '.';
    std::string entryText = "0";
    char lastKeyChar = ' ';
    std::string operandText;
    bool operandToTape = true;
    bool resultToTape = true;
    bool operatorLineLast = false; // the tape's last line is the waiting operator's
    bool clearEntryDone = false;
    bool storePending = false;
    bool recallPending = false;
    bool storeAddPending = false;
    bool storeSubtractPending = false;
    Memory memory;
    bool hyperbolic = false;
};
