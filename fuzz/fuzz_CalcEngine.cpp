// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator engine driven by random key sequences, from random memory texts, with a tape
// that may refuse lines. After every key: the display reads "ERROR", a number in the display
// format, or typed characters; the operands stay finite; no tape line or memory text holds a
// non-finite number; the texts keep their 80-character limits; every box shown has a text.
#include "FuzzSupport.h"

#include "core/CalcEngine.h"
#include "core/NumberFormat.h"
#include "support/RecordingTape.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

class Host : public CalcHost
{
public:
    void FocusEnterKey() override { }
    void ShowStandardError(const std::string &message) override
    {
        FuzzCheck(!message.empty(), "an error box without text");
    }
};

bool NonFiniteText(const std::string &s)
{
    std::string upper(s);
    std::transform(upper.begin(), upper.end(), upper.begin(),
        [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
    return upper.find("INF") != std::string::npos || upper.find("NAN") != std::string::npos;
}

// What typing leaves on the display: an optional sign, digits and at most one separator.
bool TypedForm(const std::string &s, char sep)
{
    std::size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
    if (i == s.size())
        return false;
    int seps = 0;
    for (; i < s.size(); ++i) {
        if (s[i] == sep)
            ++seps;
        else if (s[i] < '0' || s[i] > '9')
            return false;
    }
    return seps <= 1;
}

const KeyRow &Key(const char *control) { return *KeyNamed(control); }

void Press(CalcEngine &e, std::uint8_t key)
{
    static const char kTyped[] = " 0123456789.,+-*/aAcC%fFoOhHpPmMxXlLnNrRsS\b=eE";
    // From 101 on, one byte per key; the four "=" bytes make it as common as a digit key.
    static const char *const kKeys[] = { "ButtonPlusMinus", "ButtonClear", "ButtonPlus",
        "ButtonMinus", "ButtonMultiply", "ButtonDivide", "ButtonXtoY", "ButtonHypot", "ButtonRoot",
        "ButtonPerm", "ButtonComb", "ButtonEnter", "ButtonEnter", "ButtonEnter", "ButtonEnter",
        "ButtonOneOverX", "ButtonPercent", "ButtonSquare", "ButtonSquareRoot", "ButtonLn",
        "ButtonLog", "ButtonAbs", "ButtonFactorial", "ButtonSin", "ButtonCos", "ButtonTan",
        "ButtonArcSin", "ButtonArcCos", "ButtonArcTan", "ButtonPi", "ButtonTrigType", "ButtonStore",
        "ButtonRecall" };
    static const char *const kDigits[] = { "B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8",
        "B9" };
    if (key < 80)
        return e.Press(Key(kDigits[key % 10]));
    if (key < 90)
        return e.Press(Key(kDigits[key % 10]), true);
    if (key < 100)
        return e.Press(Key("BDot"));
    if (key == 100)
        return e.Press(*KeyForCharacter('\b'));
    if (key < 101 + std::size(kKeys))
        return e.Press(Key(kKeys[key - 101]));
    if (key == 134)
        return e.FormActivate();
    if (key == 135)
        return e.ClearMemory();
    if (const KeyRow *typed = KeyForCharacter(kTyped[key % (sizeof kTyped - 1)]))
        e.Press(*typed, true);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    UseCommaLocale();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    RecordingTape tape;
    Host host;
    const char sep = ConsumeSeparator(in);
    const int capacity = in.ConsumeIntegralInRange<int>(0, 40); // 0: no limit
    tape.failAfter = capacity == 0 ? -1 : capacity;
    CalcEngine::Memory memory;
    for (std::string &text : memory)
        text = in.ConsumeBool() ? in.ConsumeRandomLengthString(100) : std::string("0");
    const std::vector<std::uint8_t> keys = in.ConsumeRemainingBytes<std::uint8_t>();

    CalcEngine engine(tape, host);
    engine.FormShow(sep);
    engine.FormActivate();
    engine.LoadMemory(memory);

    // The message names the keys so far; it is built only when a check fails, since building
    // it after every key would cost more than the keys themselves.
    std::size_t pressed = 0;
    const auto check = [&](bool ok, const char *what) {
        if (ok)
            return;
        std::string trail;
        for (std::size_t i = 0; i < pressed; ++i)
            trail += std::to_string(keys[i]) + ' ';
        FuzzFail(std::string(what) + " after keys " + trail + "display [" + engine.DisplayText()
            + "]" + (tape.lines.empty() ? "" : " last tape line [" + tape.lines.back() + "]"));
    };
    for (std::uint8_t key : keys) {
        Press(engine, key);
        ++pressed;
        const std::string &shown = engine.DisplayText();
        if (shown != "ERROR") {
            const auto value = TextToNumber(shown, sep);
            check(value.has_value(), "display is not a number");
            check(GeneralFormat(*value, sep) == shown || TypedForm(shown, sep),
                "display neither formatted nor typed");
        }
        check(std::isfinite(engine.CurrentValue()) && std::isfinite(engine.Accumulator()),
            "non-finite operand");
        check(engine.EntryText().size() <= 80, "entry text beyond 80 characters");
        for (const std::string &text : engine.MemoryLocations())
            check(text.size() <= 80, "memory text beyond 80 characters");
        check(
            capacity == 0 || static_cast<int>(tape.lines.size()) <= capacity, "tape over capacity");
        check(tape.lines.empty() || !NonFiniteText(tape.lines.back()), "non-finite tape line");
    }
    return 0;
}
