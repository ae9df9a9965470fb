// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/BinaryOperation.h"
#include "core/Functions.h"

#include <span>
#include <string>
#include <string_view>

enum class FinancialDialog {
    Dividend,
    Interest,
    Financial,
    Profit,
    Loan,
    Investment,
    Currency,
    CashFlow
};

// What pressing a key does. The engine carries out the first group; the rest are the
// window's own.
enum class KeyAction {
    Digit,
    DecimalPoint,
    Backspace,
    ChangeSign,
    Clear,
    Operator,
    Equals,
    Function,
    Pi,
    TrigType,
    Store,
    Recall,

    ClearMemory,
    Off,
    Dialog,
    ClearTape,
    PrintTape,
    CopyTape,
    ShowTape,
    Hint,
    Help,
    About,
};

// A key of the Trig/Hyp group while the hyperbolic functions are chosen.
struct HyperbolicFace {
    std::string_view caption {}; // empty: the key does not switch
    std::string_view topic {};
    FunctionCode function {};
    std::string_view tape {};
};

// One key of the calculator window: everything the window, the engine, the keyboard, help
// mode and a screen reader need to know about it. Texts are Windows-1252.
struct KeyRow {
    std::string_view control {}; // the window's control; empty for a key that is only typed
    KeyAction action {};
    char code = 0; // Digit: the digit
    Operator op {}; // Operator: the operation
    FunctionCode function {};
    FinancialDialog dialog {};
    // Operator: its tape line. Function: its operand line, '#' standing for the operand
    // (empty: no operand line).
    std::string_view tape {};
    std::string_view topic {}; // help topic; empty: the key acts in help mode too
    std::string_view typed {}; // characters that press it; letters in either case
    std::string_view spoken {}; // accessible name where the caption is a symbol; empty: the caption
    HyperbolicFace hyperbolic {};
};

// Every key, in the window's reading order (left to right, top to bottom).
std::span<const KeyRow> Keys();

const KeyRow *KeyNamed(std::string_view control);

// The key a typed character presses, or nullptr. "=" presses nothing: the "=" key keeps the
// focus, so Enter presses it.
const KeyRow *KeyForCharacter(char ch);

// The topic the Help key shows when it is pressed in help mode.
inline constexpr std::string_view kHelpKeyTopic = "Help";

// The help topic of a key in the current Trig/Hyp mode; empty when it is not help-aware.
std::string_view KeyTopic(const KeyRow &key, bool hyperbolic);

// What is wrong with an operator key's row, naming the row ("ButtonX: ..."); empty when
// nothing is, or the key is no operator: an operation the engine does not evaluate, no tape
// line.
std::string OperatorRowFault(const KeyRow &key);

// The operand line of a function key for the operand text as shown: "Sqrt(2)", "1/4".
std::string FunctionOperandLine(std::string_view form, std::string_view operand);
