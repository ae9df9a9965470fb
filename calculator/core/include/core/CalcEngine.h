// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Extended.h"
#include "core/Functions.h"
#include "core/KeyMap.h"
#include "core/TapeSink.h"

#include <array>
#include <string>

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

enum class TrigKey { TrigType, Sin, Cos, Tan, ArcSin, ArcCos, ArcTan };

// The calculator's state machine: entry, display, the two-operand engine, the one-operand
// functions and memory. A key handler of the window tests help mode, calls the matching
// method here and then shows DisplayText(). Tape lines go only through the TapeSink; when
// AppendTapeLine fails the running action ends there. No exception leaves a method.
class CalcEngine
{
public:
    static constexpr int kMemoryCount = 10;
    using Memory = std::array<std::string, kMemoryCount>;

    CalcEngine(TapeSink &tape, CalcHost &host);

    // Window steps.
    void FormShow(char decimalChar); // sets DecimalChar, All Clear without its tape line
    void FormActivate(); // tape flags on, pending memory keys dropped
    void LoadMemory(const Memory &texts); // each cut to 80 characters
    void ClearMemory(); // Clr Mem after the user confirmed

    // Entry and display keys.
    void B0Click(char digit); // a keypad digit key
    void KeyboardDigit(char digit); // a typed digit: ClearEntryDone stays as it is
    void BDotClick(); // the point key, and "." or "," typed
    void Backspace();
    void ButtonPlusMinusClick();
    void ButtonClearClick();

    // Operators and "=".
    void ButtonPlusClick();
    void ButtonMinusClick();
    void ButtonMultiplyClick();
    void ButtonDivideClick();
    void ButtonXtoYClick();
    void ButtonHypotClick();
    void ButtonRootClick();
    void ButtonPermClick();
    void ButtonCombClick();
    void ButtonEnterClick();

    // One-operand functions, pi and the Trig/Hyp switch.
    void ButtonOneOverXClick();
    void ButtonPercentClick();
    void ButtonSquareClick();
    void ButtonSquareRootClick();
    void ButtonLnClick();
    void ButtonLogClick();
    void ButtonAbsClick();
    void ButtonFactorialClick();
    void ButtonSinClick();
    void ButtonCosClick();
    void ButtonTanClick();
    void ButtonArcSinClick();
    void ButtonArcCosClick();
    void ButtonArcTanClick();
    void ButtonPiClick();
    void ButtonTrigTypeClick();

    // Memory keys.
    void ButtonStoreClick();
    void ButtonRecallClick();

    // The engine side of a typed character (KeyActionFor); help mode is the window's test.
    void FormKeyPress(char ch);

    const std::string &DisplayText() const { return display; }
    bool Hyperbolic() const { return hyperbolic; }
    // A trigonometric key's caption, which is also its help topic: "Sin" / "Sinh", "Trig" / "Hyp".
    std::string Caption(TrigKey key) const;
    const Memory &MemoryLocations() const { return memory; }
    char DecimalCharacter() const { return decimalChar; }

    // Read-only views of the state, for the window's tests and the engine's own.
    Extended CurrentValue() const { return currentValue; }
    Extended Accumulator() const { return accumulator; }
    char PendingOperator() const { return pendingOperator; }
    bool ErrorState() const { return errorState; }
    bool NumberEntered() const { return numberEntered; }
    const std::string &EntryText() const { return entryText; }
    bool StorePending() const { return storePending; }
    bool RecallPending() const { return recallPending; }
    bool StoreAddPending() const { return storeAddPending; }
    bool StoreSubtractPending() const { return storeSubtractPending; }

private:
    template <class F> void Run(F &&action);
    void Tape(const std::string &line);
    [[noreturn]] void ConversionError(const std::string &text);
    Extended ToNumber(const std::string &text);

    void ShowValue(Extended value);
    void ShowError();
    void EnterCharacter(char ch);
    void MemoryAction(char ch);
    void AllClear(bool toTape);
    void ClearEntry();
    void OperatorKey(char code, const char *symbol);
    void EvaluatePending();
    bool EvaluatePermComb(Extended &result);
    bool FactorialOrReport(Extended n, Extended &result);
    void ApplyFunction(FunctionCode code);
    void TrigFunction(FunctionCode circular, FunctionCode hyperbolicCode);

    TapeSink &tape;
    CalcHost &host;

    std::string display;
    Extended currentValue = 0;
    Extended accumulator = 0;
    char pendingOperator = '=';
    bool errorState = false;
    bool numberEntered = false;
    char decimalChar = '.';
    std::string entryText = "0";
    char lastKeyChar = ' ';
    std::string operandText;
    bool operandToTape = true;
    bool resultToTape = true;
    bool clearEntryDone = false;
    bool storePending = false;
    bool recallPending = false;
    bool storeAddPending = false;
    bool storeSubtractPending = false;
    Memory memory;
    bool hyperbolic = false;
};
