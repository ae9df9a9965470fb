// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/KeyMap.h"

namespace {

using A = KeyAction;
using F = FunctionCode;
using D = FinancialDialog;

// In reading order: the keypad row by row, then the tape's keys. The length is deduced, so
// a key cannot be left out by a count.
constexpr KeyRow kKeys[] = {
    { .control = "ButtonTape", .action = A::ShowTape, .topic = "Tape" },
    { .control = "HintButton", .action = A::Hint, .topic = "Hint" },
    { .control = "ButtonClear", .action = A::Clear, .topic = "CE/C", .typed = "AC" },
    { .control = "ButtonOff", .action = A::Off },

    { .control = "ButtonDividend",
        .action = A::Dialog,
        .dialog = D::Dividend,
        .topic = "Dividend" },
    { .control = "ButtonInvest",
        .action = A::Dialog,
        .dialog = D::Investment,
        .topic = "Investment" },
    { .control = "ButtonLoan", .action = A::Dialog, .dialog = D::Loan, .topic = "Loans" },
    { .control = "ButtonInterest",
        .action = A::Dialog,
        .dialog = D::Interest,
        .topic = "Interest" },
    { .control = "CurrencyButton",
        .action = A::Dialog,
        .dialog = D::Currency,
        .topic = "Currency" },
    { .control = "FinancialButton",
        .action = A::Dialog,
        .dialog = D::Financial,
        .topic = "Financial" },
    { .control = "ProfitButton", .action = A::Dialog, .dialog = D::Profit, .topic = "Profit" },
    { .control = "CashFlowButton",
        .action = A::Dialog,
        .dialog = D::CashFlow,
        .topic = "Cash Flow" },

    // A function key's help topic is its caption in either mode; Trig/Hyp keeps "Trig".
    { .control = "ButtonTrigType",
        .action = A::TrigType,
        .topic = "Trig",
        .hyperbolic = { .caption = "Hyp", .topic = "Trig" } },
    { .control = "ButtonArcSin",
        .action = A::Function,
        .function = F::ArcSin,
        .tape = "ArcSin(#)",
        .topic = "aSin",
        .hyperbolic = { "aSinh", "aSinh", F::ArcSinh, "ArcSinh(#)" } },
    { .control = "ButtonArcCos",
        .action = A::Function,
        .function = F::ArcCos,
        .tape = "ArcCos(#)",
        .topic = "aCos",
        .hyperbolic = { "aCosh", "aCosh", F::ArcCosh, "ArcCosh(#)" } },
    { .control = "ButtonArcTan",
        .action = A::Function,
        .function = F::ArcTan,
        .tape = "ArcTan(#)",
        .topic = "aTan",
        .hyperbolic = { "aTanh", "aTanh", F::ArcTanh, "ArcTanh(#)" } },
    { .control = "ButtonSin",
        .action = A::Function,
        .function = F::Sin,
        .tape = "Sin(#)",
        .topic = "Sin",
        .hyperbolic = { "Sinh", "Sinh", F::Sinh, "Sinh(#)" } },
    { .control = "ButtonCos",
        .action = A::Function,
        .function = F::Cos,
        .tape = "Cos(#)",
        .topic = "Cos",
        .hyperbolic = { "Cosh", "Cosh", F::Cosh, "Cosh(#)" } },
    { .control = "ButtonTan",
        .action = A::Function,
        .function = F::Tan,
        .tape = "Tan(#)",
        .topic = "Tan",
        .hyperbolic = { "Tanh", "Tanh", F::Tanh, "Tanh(#)" } },

    { .control = "ButtonHypot",
        .action = A::Operator,
        .op = Operator::Hypot,
        .tape = "hypoteneuse of x/y",
        .topic = "Hypot",
        .typed = "H" },
    { .control = "ButtonRoot",
        .action = A::Operator,
        .op = Operator::Root,
        .tape = "yth root of x",
        .topic = "Root",
        .typed = "O" },
    { .control = "ButtonPerm",
        .action = A::Operator,
        .op = Operator::Perm,
        .tape = "Permutations of x/y",
        .topic = "Perm",
        .typed = "P" },
    { .control = "ButtonComb",
        .action = A::Operator,
        .op = Operator::Comb,
        .tape = "Combinations of x/y",
        .topic = "Comb",
        .typed = "M" },
    { .control = "ButtonPi", .action = A::Pi, .topic = "pi", .spoken = "Pi" },
    { .control = "ButtonFactorial",
        .action = A::Function,
        .function = F::Factorial,
        .tape = "(#)!",
        .topic = "n!",
        .typed = "F",
        .spoken = "Factorial" },
    { .control = "ButtonXtoY",
        .action = A::Operator,
        .op = Operator::Power,
        .tape = "x^y",
        .topic = "x^y",
        .typed = "X",
        .spoken = "x to the power of y" },
    { .control = "ButtonAbs",
        .action = A::Function,
        .function = F::Abs,
        .tape = "Abs(#)",
        .topic = "Absolute of x",
        .spoken = "Absolute value" },
    { .control = "ButtonLog",
        .action = A::Function,
        .function = F::Log,
        .tape = "Log(#)",
        .topic = "Log",
        .typed = "L" },
    { .control = "ButtonLn",
        .action = A::Function,
        .function = F::Ln,
        .tape = "Ln(#)",
        .topic = "Ln",
        .typed = "N" },
    { .control = "ButtonSquare",
        .action = A::Function,
        .function = F::Square,
        .tape = "(#)\xB2",
        .topic = "square",
        .spoken = "Square" },
    { .control = "ButtonSquareRoot",
        .action = A::Function,
        .function = F::SquareRoot,
        .tape = "Sqrt(#)",
        .topic = "square root",
        .spoken = "Square root" },
    // The plain letters are swapped against the mnemonics of "&Sto" and "&Rec".
    { .control = "ButtonStore", .action = A::Store, .topic = "Sto", .typed = "R" },
    { .control = "ButtonRecall", .action = A::Recall, .topic = "Rec", .typed = "S" },
    { .control = "ButtonOneOverX",
        .action = A::Function,
        .function = F::Reciprocal,
        .tape = "1/#",
        .topic = "1/x",
        .spoken = "Reciprocal" },
    // Percent writes no operand line, only its result with a "%".
    { .control = "ButtonPercent",
        .action = A::Function,
        .function = F::Percent,
        .topic = "%",
        .typed = "%",
        .spoken = "Percent" },

    // The digits, the point and + - x / act in help mode too.
    { .control = "B7", .action = A::Digit, .code = '7', .typed = "7" },
    { .control = "B8", .action = A::Digit, .code = '8', .typed = "8" },
    { .control = "B9", .action = A::Digit, .code = '9', .typed = "9" },
    { .control = "ButtonDivide",
        .action = A::Operator,
        .op = Operator::Divide,
        .tape = "/",
        .typed = "/",
        .spoken = "Divide" },
    { .control = "B4", .action = A::Digit, .code = '4', .typed = "4" },
    { .control = "B5", .action = A::Digit, .code = '5', .typed = "5" },
    { .control = "B6", .action = A::Digit, .code = '6', .typed = "6" },
    { .control = "ButtonMultiply",
        .action = A::Operator,
        .op = Operator::Multiply,
        .tape = "x",
        .typed = "*",
        .spoken = "Multiply" },
    { .control = "B1", .action = A::Digit, .code = '1', .typed = "1" },
    { .control = "B2", .action = A::Digit, .code = '2', .typed = "2" },
    { .control = "B3", .action = A::Digit, .code = '3', .typed = "3" },
    { .control = "ButtonMinus",
        .action = A::Operator,
        .op = Operator::Subtract,
        .tape = "-",
        .typed = "-",
        .spoken = "Minus" },
    { .control = "B0", .action = A::Digit, .code = '0', .typed = "0" },
    // Both characters enter the system's separator.
    { .control = "BDot", .action = A::DecimalPoint, .typed = ".,", .spoken = "Decimal point" },
    { .control = "ButtonPlusMinus",
        .action = A::ChangeSign,
        .topic = "+/-",
        .spoken = "Change sign" },
    { .control = "ButtonPlus",
        .action = A::Operator,
        .op = Operator::Add,
        .tape = "+",
        .typed = "+",
        .spoken = "Plus" },

    // Help mode on, and the "Help" topic once it is on: each shows while the other is hidden.
    { .control = "SpeedButton1", .action = A::Help },
    { .control = "SpeedButton2", .action = A::Help },
    { .control = "ClearMemoryButt", .action = A::ClearMemory, .topic = "Clr Mem" },
    { .control = "ButtonEnter", .action = A::Equals, .topic = "=!", .spoken = "Equals" },
    { .control = "AboutButton", .action = A::About, .spoken = "About Quantora" },

    { .control = "ButtonClearTape", .action = A::ClearTape, .topic = "CT" },
    { .control = "ButtonPrint", .action = A::PrintTape, .topic = "Print" },
    { .control = "ButtonCopy", .action = A::CopyTape, .topic = "Copy" },

    { .action = A::Backspace, .typed = "\b" },
};

// Changes only a to z, whatever the locale, so digits, signs and the backspace character pass
// through unchanged. KeyForCharacter relies on this to match letters typed in either case.
char Upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

} // namespace

// The span views the constant table itself, which lives as long as the program, so it can be kept
// without copying. The rows come in table order and include the final Backspace row, which has no
// control name; a caller that looks up a control for each row must allow for that.
std::span<const KeyRow> Keys() { return kKeys; }

// Finds a row by the exact, case-sensitive name of its control. The pointer leads into the
// constant table, so the caller must not free it, and it is null when no row has that name.
const KeyRow *KeyNamed(std::string_view control)
{
    for (const KeyRow &key : kKeys) {
        // The Backspace row has an empty control, so without the first test an empty name would
        // find that row instead of giving null.
        if (!control.empty() && key.control == control)
            return &key;
    }
    return nullptr;
}

// Finds the key that a typed character stands for, ignoring the case of letters: 'r' becomes 'R'
// and finds ButtonStore, while '.' and ',' both find BDot. No character appears in two rows now.
// If a new row repeated one, the earlier row would win and the later could not be reached by
// typing.
const KeyRow *KeyForCharacter(char ch)
{
    // A zero character means no key, so it is turned away before the table is searched.
    if (ch == '\0')
        return nullptr;
    for (const KeyRow &key : kKeys) {
        // typed is a set of single characters, not a word: "AC" lets either A or C clear. Only ch
        // is put into upper case, so letters in the table must be capitals or they would not
        // match. A row without typed holds an empty view, in which nothing is found.
        if (key.typed.find(Upper(ch)) != std::string_view::npos)
            return &key;
    }
    return nullptr;
}

// Gives the help topic for a key in the current mode. In hyperbolic mode ButtonSin gives "Sinh",
// while ButtonLog, which has no hyperbolic form, still gives "Log". The result is empty for rows
// with no topic, such as the digits.
std::string_view KeyTopic(const KeyRow &key, bool hyperbolic)
{
    // The caption, not the topic, decides whether a key has a hyperbolic form. A row that sets
    // only the hyperbolic topic would therefore keep its plain one.
    return hyperbolic && !key.hyperbolic.caption.empty() ? key.hyperbolic.topic : key.topic;
}

// Checks one row of the table and returns a message, or an empty string when there is nothing to
// report. Only operator rows are examined, and the operation is tested before the tape line, so a
// row with both faults reports just the first.
std::string OperatorRowFault(const KeyRow &key)
{
    if (key.action != KeyAction::Operator)
        return {};
    const std::string name(key.control.empty() ? std::string_view("(typed key)") : key.control);
    // The code is printed as a number because a value the engine does not know may have no name to
    // show.
    if (!OperatorKnown(key.op))
        return name + ": operator code " + std::to_string(static_cast<int>(key.op))
            + " is not an operation the engine evaluates";
    if (key.tape.empty())
        return name + ": operator without a tape line";
    return {};
}

// Builds a function's tape line by putting operand in place of each '#' in form: "ArcSin(#)" with
// "0.5" gives "ArcSin(0.5)", and "1/#" with "4" gives "1/4". A form without '#' comes back
// unchanged, and an empty one, as Percent has, gives an empty line.
std::string FunctionOperandLine(std::string_view form, std::string_view operand)
{
    std::string line;
    // One pass over form alone, so a '#' inside operand would be copied and not replaced again.
    // Other bytes go through as they are, including the \xB2 in the form for Square.
    for (char ch : form) {
        if (ch == '#')
            line += operand;
        else
            line += ch;
    }
    return line;
}
