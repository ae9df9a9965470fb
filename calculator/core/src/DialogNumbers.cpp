// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DialogNumbers.h"

#include "core/DecimalDigits.h"
#include "core/FormatNumber.h"
#include "core/GroupedNumber.h"
#include "core/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace {

// Dialogs use these helpers to read numbers from field text and to format results to a field's
// length. Messages, field writes and tape lines gather in the caller's DialogOutcome. A reader
// that fails has already put its message there, so the caller only needs to stop. CollectingTape
// lets the tape writer append straight to the outcome's list of lines.
class CollectingTape : public TapeSink
{
public:
    explicit CollectingTape(std::vector<std::string> &collected)
        : lines(collected)
    {
    }
    bool AppendTapeLine(const std::string &line) override
    {
        lines.push_back(line);
        return true;
    }
    void RemoveLastTapeLine() override
    {
        if (!lines.empty())
            lines.pop_back();
    }

private:
    // A reference, so the vector must outlive the tape object.
    std::vector<std::string> &lines;
};

} // namespace

std::string_view FirstLine(std::string_view fieldText)
{
    return fieldText.substr(0, fieldText.find_first_of("\r\n"));
}

bool IsMissingField(std::string_view fieldText)
{
    const std::string_view line = FirstLine(fieldText);
    // Only the exact text "0" counts as missing; "0.0" or " 0" is taken as input.
    return line.empty() || line == "0";
}

std::optional<Extended> ReadNumber(DialogOutcome &out, std::string_view text, char decimalChar)
{
    std::optional<Extended> value = ReadGroupedNumber(text, decimalChar);
    if (!value) {
        out.message.box = DialogMessage::Box::Standard;
        out.message.text = ConversionErrorText(text);
    }
    return value;
}

bool ReadNumberIfPresent(
    DialogOutcome &out, std::string_view text, char decimalChar, Extended &value)
{
    // Empty text succeeds and leaves value as it was, so the caller's default stands.
    if (text.empty())
        return true;
    const std::optional<Extended> number = ReadNumber(out, text, decimalChar);
    if (number)
        value = *number;
    return number.has_value();
}

bool ReadFieldIfPresent(
    DialogOutcome &out, std::string_view fieldText, char decimalChar, double &value, bool wholeText)
{
    const std::string_view line = FirstLine(fieldText);
    if (line.empty())
        return true;
    // Presence is judged by the first line alone, but wholeText passes every line to the reader.
    // Without it, a field of "5", a line break and "7" reads as 5.
    const std::optional<Extended> number =
        ReadNumber(out, wholeText ? fieldText : line, decimalChar);
    if (!number)
        return false;
    // An Extended can lie beyond the range of double, so the narrowing runs as a guarded step, and
    // value stays unchanged if that gives no result.
    const std::optional<double> narrowed =
        GuardedStep(out, [&] { return static_cast<double>(*number); });
    if (!narrowed)
        return false;
    value = *narrowed;
    return true;
}

void SetMissingInput(DialogOutcome &out, std::string text)
{
    out.message.box = DialogMessage::Box::Error;
    out.message.text = std::move(text);
}

void SetArithmeticFault(DialogOutcome &out, FpFault fault)
{
    out.message.box = DialogMessage::Box::Standard;
    out.message.text = FpFaultMessage(fault);
}

std::string AddFieldWrite(DialogOutcome &out, std::string field, std::string text, WriteTo part)
{
    // The text is copied here, not moved, because it is also returned.
    out.writes.push_back({ std::move(field), text, part == WriteTo::WholeText });
    return text;
}

namespace {

bool Fits(const std::string &text, int maxLength)
{
    // A maxLength of zero or less means no limit.
    return maxLength <= 0 || text.size() <= static_cast<std::size_t>(maxLength);
}

// Digits before the decimal point (0.05 has -1); 1 for zero and for what is not finite.
int IntegerDigits(Extended value)
{
    return std::isfinite(value) && value != 0 ? PrintedDigits(value, 18).exponent : 1;
}

} // namespace

std::string FixedResult(Extended value, int precision, int digits, char decimalChar, int maxLength)
{
    // One place more than the integer digits and decimals need: rounding may carry into a new
    // leading digit.
    const int needed = IntegerDigits(value) + digits + 1;
    // With two decimals 999.996 needs 3 + 2 + 1 = 6 digits, since it rounds to 1000.00. The cap of
    // 18 never lowers the caller's own precision.
    const int wide = std::max(precision, std::min(needed, 18));
    const std::string whole = FormatNumber(value, FloatFormat::Fixed, wide, digits, decimalChar);
    // The decrement in the test means two decimals are retried as one, then none.
    for (int fewer = digits; !Fits(whole, maxLength) && fewer-- > 0;) {
        const int p = std::max(precision, std::min(IntegerDigits(value) + fewer + 1, 18));
        std::string text = FormatNumber(value, FloatFormat::Fixed, p, fewer, decimalChar);
        if (Fits(text, maxLength))
            return text;
    }
    // When nothing fits, the overlong text is returned rather than one with integer digits lost.
    return whole;
}

std::string GeneralResult(Extended value, int precision, char decimalChar, int maxLength)
{
    const std::string whole = FormatNumber(value, FloatFormat::General, precision, 0, decimalChar);
    // Going below the integer digits would force exponent form. For 12345.678 and a maxLength of
    // 7, precision drops to 6 and gives 12345.7, while the floor is 5.
    const int least = std::max(2, IntegerDigits(value));
    for (int p = precision - 1; !Fits(whole, maxLength) && p >= least; --p) {
        std::string text = FormatNumber(value, FloatFormat::General, p, 0, decimalChar);
        if (Fits(text, maxLength))
            return text;
    }
    return whole;
}

void AddDialogTape(DialogOutcome &out, const std::string &line1, const std::string &line2,
    const std::string &line3, const std::string &line4, const std::string &line5)
{
    CollectingTape tape(out.tapeLines);
    WriteDialogTape(tape, line1, line2, line3, line4, line5);
}
