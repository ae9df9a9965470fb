// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CalcEngine.h"

#include "core/BinaryOperation.h"
#include "core/Factorial.h"
#include "core/FpGuard.h"
#include "core/GroupedNumber.h"
#include "core/MemoryForm.h"
#include "core/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr std::size_t kEntryMax = kMemoryTextLength;
constexpr std::size_t kOperandMax = 255;
constexpr Extended kPi = std::numbers::pi_v<Extended>;

// Ends the running action where it stands; thrown only inside the engine and caught by Run.
struct ActionStopped {
};

bool IsWhole(Extended x) { return x == std::trunc(x); }

} // namespace

CalcEngine::CalcEngine(TapeSink &tapeSink, CalcHost &calcHost)
    : tape(tapeSink)
    , host(calcHost)
{
    memory.fill("0");
}

template <class F> void CalcEngine::Run(F &&action)
{
    try {
        action();
    } catch (const ActionStopped &) {
    }
}

void CalcEngine::Tape(const std::string &line)
{
    if (!tape.AppendTapeLine(line))
        throw ActionStopped {};
}

void CalcEngine::ConversionError(const std::string &text)
{
    host.ShowStandardError(ConversionErrorText(text));
    throw ActionStopped {};
}

Extended CalcEngine::ToNumber(const std::string &text)
{
    auto value = TextToNumber(text, decimalChar);
    if (!value)
        ConversionError(text);
    return *value;
}

void CalcEngine::ShowValue(Extended value)
{
    if (!std::isfinite(value)) {
        ShowError();
        return;
    }
    // A typed separator or trailing zero stays visible ("1.", "1.50", "100") as long as the
    // typed text still reads as the value. It does not after an exponent ("1E19" plus "0"),
    // after +/- (the entry is the unsigned text) or at the entry's length limit; those
    // values are shown in the general format.
    if (lastKeyChar == decimalChar || lastKeyChar == '0') {
        bool append = numberEntered;
        if (!append || display.find('E') == std::string::npos) {
            std::string typed = append ? display + lastKeyChar : std::string(1, lastKeyChar);
            auto typedValue = TextToNumber(typed, decimalChar);
            if (typedValue && *typedValue == value) {
                display = typed;
                return;
            }
        }
    }
    display = GeneralFormat(value, decimalChar);
}

void CalcEngine::ShowError()
{
    display = "ERROR";
    errorState = true;
}

void CalcEngine::EnterCharacter(char ch)
{
    if (errorState)
        return;
    lastKeyChar = ch;
    if (storePending || recallPending) {
        MemoryAction(ch);
        return;
    }
    if (entryText.size() < kEntryMax)
        entryText += ch;
    Extended value = ToNumber(entryText);
    ShowValue(value);
    currentValue = value;
    numberEntered = true;
    host.FocusEnterKey();
}

void CalcEngine::MemoryAction(char ch)
{
    const std::size_t n = ch == decimalChar ? 0 : static_cast<std::size_t>(ch - '0');
    std::string &location = memory[n];
    if (storePending) {
        if (storeAddPending || storeSubtractPending) {
            const bool add = storeAddPending;
            auto held = MemoryTextToNumber(location, decimalChar);
            if (!held)
                ConversionError(location);
            const Extended shown = ToNumber(display);
            auto sum = Guarded([&] { return add ? *held + shown : *held - shown; });
            if (!sum.Ok()) {
                host.ShowStandardError(FpFaultMessage(sum.fault));
                throw ActionStopped {};
            }
            location = MemoryForm(sum.value);
            (add ? storeAddPending : storeSubtractPending) = false;
        } else {
            location = display.substr(0, kEntryMax);
        }
        storePending = false;
        return;
    }

    lastKeyChar = ' ';
    entryText = location.substr(0, kEntryMax);
    // The memory form always has a period; as the entry it takes the system separator so
    // that digits typed next still make a number.
    if (IsMemoryForm(entryText))
        entryText[2] = decimalChar;
    // A text stored under the other separator (the locale changed between runs) is the same
    // number: it takes this separator, as a pasted number does.
    else if (!TextToNumber(entryText, decimalChar)
        && TextToNumberEitherMark(entryText, decimalChar))
        std::replace(
            entryText.begin(), entryText.end(), decimalChar == '.' ? ',' : '.', decimalChar);
    Extended value = ToNumber(entryText);
    ShowValue(value);
    currentValue = value;
    numberEntered = true;
    recallPending = false;
}

void CalcEngine::AllClear(bool toTape)
{
    accumulator = 0;
    currentValue = 0;
    pendingOperator = '=';
    entryText = "0";
    lastKeyChar = ' ';
    ShowValue(0);
    errorState = false;
    numberEntered = false;
    host.FocusEnterKey();
    if (toTape)
        Tape("All Clear");
}

void CalcEngine::ClearEntry()
{
    lastKeyChar = ' ';
    clearEntryDone = true;
    entryText = "0";
    currentValue = 0;
    ShowValue(0);
    numberEntered = true;
    host.FocusEnterKey();
    Tape("Clear Entry");
}

void CalcEngine::FormShow(char separator)
{
    decimalChar = separator;
    hyperbolic = false;
    Run([&] { AllClear(false); });
}

void CalcEngine::FormActivate()
{
    operandToTape = true;
    resultToTape = true;
    storePending = false;
    recallPending = false;
    storeAddPending = false;
    storeSubtractPending = false;
}

void CalcEngine::LoadMemory(const Memory &texts)
{
    for (std::size_t i = 0; i < memory.size(); ++i)
        memory[i] = texts[i].substr(0, kEntryMax);
}

void CalcEngine::ClearMemory() { memory.fill("0"); }

void CalcEngine::DigitKey(char digit, bool typed)
{
    EnterCharacter(digit);
    operandToTape = true;
    if (!typed)
        clearEntryDone = false;
}

void CalcEngine::DecimalPoint()
{
    if (entryText.find(decimalChar) == std::string::npos)
        EnterCharacter(decimalChar);
}

void CalcEngine::Backspace()
{
    lastKeyChar = ' ';
    if (entryText.size() > 1) {
        entryText.pop_back();
        currentValue = ToNumber(entryText);
        ShowValue(currentValue);
    } else {
        entryText = "0";
        currentValue = 0;
        ShowValue(0);
    }
}

void CalcEngine::ChangeSign()
{
    if (errorState)
        return;
    entryText = display.substr(0, kEntryMax);
    Extended value = ToNumber(display) * -1;
    lastKeyChar = ' ';
    ShowValue(value);
    currentValue = value;
    numberEntered = true;
    Tape("= " + display);
    host.FocusEnterKey();
}

void CalcEngine::ClearKey()
{
    if (clearEntryDone || errorState)
        AllClear(true);
    else
        ClearEntry();
}

void CalcEngine::OperatorKey(char code, std::string_view symbol)
{
    if ((code == '+' || code == '-') && storePending) {
        (code == '+' ? storeAddPending : storeSubtractPending) = true;
        return;
    }
    operandText = display.substr(0, kOperandMax);
    EvaluatePending();
    numberEntered = false;
    pendingOperator = code;
    if (operandToTape) {
        Tape(operandText);
        Tape(std::string(symbol));
    }
    operandToTape = false;
}

void CalcEngine::EvaluatePending()
{
    lastKeyChar = ' ';
    host.FocusEnterKey();
    if (errorState || !numberEntered)
        return;
    const Extended a = accumulator;
    const Extended c = currentValue;
    if (pendingOperator == '=') {
        ShowValue(c);
        accumulator = c;
    } else if (pendingOperator == 'q' || pendingOperator == 's') {
        Extended result = 0;
        if (!EvaluatePermComb(result))
            return;
    } else {
        auto r = Guarded([&] { return ApplyOperator(pendingOperator, a, c); });
        if (!r.Ok()) {
            ShowError();
            return;
        }
        ShowValue(r.value);
        accumulator = r.value;
    }
    entryText = "0";
    currentValue = 0;
}

// Returns false when the evaluation ends without resetting the entry (a failure, or a
// fractional operand); a factorial's bad argument still resets it.
bool CalcEngine::EvaluatePermComb(Extended &result)
{
    const bool perm = pendingOperator == 'q';
    const Extended a = accumulator;
    const Extended c = currentValue;
    if (!IsWhole(a) || !IsWhole(c)) {
        Tape(perm ? "ERROR - Permutations possible on whole numbers only!"
                  : "ERROR - Combinations possible on whole numbers only!");
        resultToTape = false;
        entryText = "0";
        return false;
    }

    // All factorials are taken first, in order, and their bad arguments reported after the
    // guard, so that no window code runs between the flag clear and the flag test.
    int badArguments = 0;
    FpFault fault = FpFault::None;
    {
        FpGuard guard;
        const Extended difference = FpBarrier(a - c);
        auto fa = Factorial(a);
        auto fc = perm ? std::optional<Extended>(1) : Factorial(c);
        auto fd = Factorial(difference);
        badArguments = !fa + !fc + !fd;
        if (badArguments == 0) {
            result = FpBarrier(*fa / (*fc * *fd));
            fault = guard.Check(result);
        }
    }
    for (int i = 0; i < badArguments; ++i) {
        ShowError();
        operandToTape = false;
        Tape("ERROR");
    }
    if (badArguments > 0)
        return true;
    if (fault != FpFault::None) {
        ShowError();
        return false;
    }
    // Taken to the nearest integer (ties to even) as a 32-bit count.
    const Extended whole = std::nearbyint(result);
    if (whole > 2147483647.0L) {
        ShowError();
        return false;
    }
    ShowValue(whole);
    accumulator = whole;
    return true;
}

void CalcEngine::EqualsKey()
{
    if (operandToTape)
        Tape(display);
    else
        tape.RemoveLastTapeLine();
    EvaluatePending();
    currentValue = 0;
    numberEntered = false;
    pendingOperator = '=';
    if (resultToTape)
        Tape("= " + display);
    operandToTape = true;
    resultToTape = true;
}

void CalcEngine::ApplyFunction(FunctionCode code, std::string_view tapeForm)
{
    auto fail = [&] {
        ShowError();
        operandToTape = false;
        Tape("ERROR");
    };
    lastKeyChar = ' ';
    operandText = display.substr(0, kOperandMax);
    auto operand = TextToNumber(display, decimalChar);
    if (!operand) {
        fail();
        return;
    }
    const Extended v = *operand;
    Extended result = 0;
    if (code == FunctionCode::Factorial) {
        FpGuard guard;
        auto f = Factorial(v);
        if (!f) {
            fail();
            return;
        }
        if (guard.Check(*f) != FpFault::None) {
            fail();
            return;
        }
        result = *f;
    } else {
        auto r = Guarded([&] { return ComputeFunction(code, v); });
        if (!r.Ok()) {
            fail();
            return;
        }
        result = r.value;
    }

    if (!errorState) {
        accumulator = result;
        currentValue = result;
        ShowValue(result);
    }
    if (operandToTape) {
        if (code == FunctionCode::Percent) {
            Tape("= " + display + "%");
        } else {
            Tape(FunctionOperandLine(tapeForm, operandText));
            Tape("= " + display);
        }
        entryText = "0";
    }
}

void CalcEngine::PiKey()
{
    currentValue = kPi;
    lastKeyChar = ' ';
    ShowValue(kPi);
    numberEntered = true;
    operandToTape = true;
}

void CalcEngine::PasteNumber(const std::string &text)
{
    Run([&] {
        // Read by the dialog fields' grouping rule, as the number typing would give: digits
        // typed next extend it.
        const std::optional<std::string> normal = NormalNumberText(text, decimalChar, kEntryMax);
        if (!normal)
            ConversionError(text);
        const std::string &entry = *normal;
        if (errorState)
            return;
        // The pasted number is the entry: a memory key waiting for its digit is dropped.
        storePending = recallPending = storeAddPending = storeSubtractPending = false;
        entryText = "0";
        lastKeyChar = ' ';
        if (entry.find_first_not_of(std::string("0123456789") + decimalChar) == std::string::npos) {
            // Digits and a mark can be typed: typing them shows what typing would show.
            for (char ch : entry)
                EnterCharacter(ch);
        } else {
            entryText = entry;
            currentValue = ToNumber(entry);
            ShowValue(currentValue);
            numberEntered = true;
            host.FocusEnterKey();
        }
        operandToTape = true;
    });
}

void CalcEngine::Press(const KeyRow &key, bool typed)
{
    Run([&] {
        switch (key.action) {
        case KeyAction::Digit:
            DigitKey(key.code, typed);
            break;
        case KeyAction::DecimalPoint:
            DecimalPoint();
            break;
        case KeyAction::Backspace:
            Backspace();
            break;
        case KeyAction::ChangeSign:
            ChangeSign();
            break;
        case KeyAction::Clear:
            ClearKey();
            break;
        case KeyAction::Operator:
            OperatorKey(key.code, key.tape);
            break;
        case KeyAction::Equals:
            EqualsKey();
            break;
        case KeyAction::Function:
            if (hyperbolic && !key.hyperbolic.caption.empty())
                ApplyFunction(key.hyperbolic.function, key.hyperbolic.tape);
            else
                ApplyFunction(key.function, key.tape);
            // The reciprocal's result goes on the tape as the next operand.
            if (key.function == FunctionCode::Reciprocal)
                operandToTape = true;
            break;
        case KeyAction::Pi:
            PiKey();
            break;
        case KeyAction::TrigType:
            hyperbolic = !hyperbolic;
            break;
        case KeyAction::Store:
            if (!errorState)
                storePending = true;
            break;
        case KeyAction::Recall:
            if (!errorState)
                recallPending = true;
            break;
        default:
            break;
        }
    });
}
