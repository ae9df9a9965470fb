// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CalcEngine.h"

#include "core/ExtendedMath.h"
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

// A stopped action is not undone: whatever the handler changed before the throw stays, so handlers
// must order their steps with that in mind.
template <class F> void CalcEngine::Run(F &&action)
{
    try {
        action();
    } catch (const ActionStopped &) {
    }
}

void CalcEngine::Tape(const std::string &line)
{
    operatorLineLast = false;
    if (!tape.AppendTapeLine(line))
        throw ActionStopped {};
}

// Never returns. Callers rely on that: they read an optional right after this call without testing
// it again.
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

CalcEngine::Number CalcEngine::ReadNumber(const std::string &text)
{
    const Extended value = ToNumber(text);
    return { value, ReadExactDecimal(text, decimalChar) };
}

// a op c on the decimals, when both have one and op is +, - or x; nullopt sends the caller to
// the Extended operation (other operations, other values, an exact result out of reach).
std::optional<CalcEngine::Number> CalcEngine::ExactOperation(
    Operator op, const Number &a, const Number &c) const
{
    if (!a.exact || !c.exact)
        return std::nullopt;
    std::optional<ExactDecimal> r;
    if (op == Operator::Add)
        r = DecimalSum(*a.exact, *c.exact);
    else if (op == Operator::Subtract)
        r = DecimalSum(*a.exact, Negated(*c.exact));
    else if (op == Operator::Multiply)
        r = DecimalProduct(*a.exact, *c.exact);
    if (!r)
        return std::nullopt;
    return Number { ToExtended(*r), r };
}

void CalcEngine::ShowValue(const Number &number)
{
    const Extended value = number.value;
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
    display = number.exact ? DecimalGeneralFormat(*number.exact, decimalChar)
                           : GeneralFormat(value, decimalChar);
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
    const Number value = ReadNumber(entryText);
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
            const Number shown = ReadNumber(display);
            const auto exact = ExactOperation(add ? Operator::Add : Operator::Subtract,
                { *held, MemoryTextToDecimal(location, decimalChar) }, shown);
            auto sum = exact
                ? FpResult<Extended> { exact->value }
                : Guarded([&] { return add ? *held + shown.value : *held - shown.value; });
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
    const Number value = ReadNumber(entryText);
    ShowValue(value);
    currentValue = value;
    numberEntered = true;
    recallPending = false;
}

void CalcEngine::AllClear(bool toTape)
{
    accumulator = {};
    currentValue = {};
    pendingOperator = Operator::None;
    entryText = "0";
    lastKeyChar = ' ';
    ShowValue({});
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
    currentValue = {};
    ShowValue({});
    numberEntered = true;
    host.FocusEnterKey();
    Tape("Clear Entry");
}

void CalcEngine::FormShow(char separator)
{
    decimalChar = separator;
    hyperbolic = false;
    operatorLineLast = false;
    Run([&] { AllClear(false); });
}

void CalcEngine::FormActivate()
{
    operandToTape = true;
    resultToTape = true;
    // A dialog may have written to the tape since: its last line is no operator to replace.
    operatorLineLast = false;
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
    // A digit from the keyboard leaves clearEntryDone alone; one entered otherwise makes the next
    // Clear a Clear Entry again.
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
        currentValue = ReadNumber(entryText);
        ShowValue(currentValue);
    } else {
        entryText = "0";
        currentValue = {};
        ShowValue({});
    }
}

void CalcEngine::ChangeSign()
{
    if (errorState)
        return;
    entryText = display.substr(0, kEntryMax);
    Number value = ReadNumber(display);
    value.value *= -1;
    if (value.exact)
        value.exact = Negated(*value.exact);
    lastKeyChar = ' ';
    ShowValue(value);
    currentValue = value;
    numberEntered = true;
    Tape("= " + display);
    host.FocusEnterKey();
}

void CalcEngine::ClearKey()
{
    // The error state skips the Clear Entry stage, since only AllClear resets errorState.
    if (clearEntryDone || errorState)
        AllClear(true);
    else
        ClearEntry();
}

void CalcEngine::OperatorKey(Operator op, std::string_view symbol)
{
    if ((op == Operator::Add || op == Operator::Subtract) && storePending) {
        (op == Operator::Add ? storeAddPending : storeSubtractPending) = true;
        return;
    }
    operandText = display.substr(0, kOperandMax);
    EvaluatePending();
    numberEntered = false;
    pendingOperator = op;
    if (operandToTape) {
        Tape(operandText);
        Tape(std::string(symbol));
        operatorLineLast = true;
    } else if (operatorLineLast) {
        // This operator replaces the waiting one: so does its line, and the tape shows the
        // operation that was used.
        tape.RemoveLastTapeLine();
        Tape(std::string(symbol));
        operatorLineLast = true;
    }
    operandToTape = false;
}

void CalcEngine::EvaluatePending()
{
    lastKeyChar = ' ';
    host.FocusEnterKey();
    if (errorState || !numberEntered)
        return;
    const Number a = accumulator;
    const Number c = currentValue;
    if (pendingOperator == Operator::None) {
        ShowValue(c);
        accumulator = c;
    } else if (pendingOperator == Operator::Perm || pendingOperator == Operator::Comb) {
        Extended result = 0;
        if (!EvaluatePermComb(result))
            return;
    } else if (auto exact = ExactOperation(pendingOperator, a, c)) {
        ShowValue(*exact);
        accumulator = *exact;
    } else {
        auto r = Guarded([&] { return ApplyOperator(pendingOperator, a.value, c.value); });
        if (!r.Ok()) {
            ShowError();
            return;
        }
        accumulator = { r.value, std::nullopt };
        ShowValue(accumulator);
    }
    entryText = "0";
    currentValue = {};
}

// Returns false when the evaluation ends without resetting the entry (a failure, or a
// fractional operand); a factorial's bad argument still resets it.
bool CalcEngine::EvaluatePermComb(Extended &result)
{
    const bool perm = pendingOperator == Operator::Perm;
    const Extended a = accumulator.value;
    const Extended c = currentValue.value;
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
    accumulator = { whole, DecimalOfWhole(static_cast<long long>(whole)) };
    ShowValue(accumulator);
    return true;
}

void CalcEngine::EqualsKey()
{
    if (operandToTape) {
        Tape(display);
    } else {
        tape.RemoveLastTapeLine();
        operatorLineLast = false;
    }
    EvaluatePending();
    currentValue = {};
    numberEntered = false;
    pendingOperator = Operator::None;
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
    // The operand is the decimal shown, not its Extended neighbour (the same for a display
    // that is no short decimal).
    const std::optional<ExactDecimal> shown = ReadExactDecimal(display, decimalChar);
    const Quad q = shown ? ToQuad(*shown) : Quad(v);
    Number result;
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
        result = { *f, std::nullopt };
    } else {
        auto r = Guarded([&] { return ComputeFunction(code, q); });
        if (!r.Ok()) {
            fail();
            return;
        }
        result = { r.value, std::nullopt };
        // The percent, the absolute value and the square of a decimal are exact decimals
        // like any product; kept exact, 0.07 % - 7 = gives 0.
        std::optional<ExactDecimal> exact;
        if (shown && code == FunctionCode::Percent)
            exact = DecimalProduct(*shown, { 1, 2 });
        else if (shown && code == FunctionCode::Abs)
            exact = Absolute(*shown);
        else if (shown && code == FunctionCode::Square)
            exact = DecimalProduct(*shown, *shown);
        if (exact)
            result = { ToExtended(*exact), exact };
    }

    // Inside a chain the function gives the second operand and the first stays waiting
    // (2 + 9 sqrt = gives 5); otherwise its result is also where the chain goes on from.
    const bool inChain = pendingOperator != Operator::None;
    if (!errorState) {
        if (!inChain)
            accumulator = result;
        currentValue = result;
        ShowValue(result);
        if (inChain)
            numberEntered = true;
    }
    // Right after an operator key the function's lines are written too, so that the tape
    // shows where the second operand came from.
    if (operandToTape || (inChain && !errorState)) {
        if (code == FunctionCode::Percent) {
            Tape("= " + display + "%");
        } else {
            Tape(FunctionOperandLine(tapeForm, operandText));
            Tape("= " + display);
        }
        entryText = "0";
        if (inChain)
            operandToTape = true;
    }
}

void CalcEngine::PiKey()
{
    currentValue = { kPi, std::nullopt };
    lastKeyChar = ' ';
    ShowValue(currentValue);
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
            currentValue = ReadNumber(entry);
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
            OperatorKey(key.op, key.tape);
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
