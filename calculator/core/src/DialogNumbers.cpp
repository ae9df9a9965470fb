// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DialogNumbers.h"

#include "core/NumberFormat.h"

namespace {

class CollectingTape : public TapeSink
{
public:
    explicit CollectingTape(std::vector<std::string> &lines)
        : lines_(lines)
    {
    }
    bool AppendTapeLine(const std::string &line) override
    {
        lines_.push_back(line);
        return true;
    }
    void RemoveLastTapeLine() override
    {
        if (!lines_.empty())
            lines_.pop_back();
    }

private:
    std::vector<std::string> &lines_;
};

} // namespace

std::string_view FirstLine(std::string_view fieldText)
{
    return fieldText.substr(0, fieldText.find_first_of("\r\n"));
}

bool IsMissingField(std::string_view fieldText)
{
    const std::string_view line = FirstLine(fieldText);
    return line.empty() || line == "0";
}

std::string CutToMaxLength(std::string text, int maxLength)
{
    if (maxLength > 0 && text.size() > static_cast<size_t>(maxLength))
        text.resize(static_cast<size_t>(maxLength));
    return text;
}

std::optional<Extended> ReadNumber(DialogOutcome &out, std::string_view text, char decimalChar)
{
    std::optional<Extended> value = TextToNumberEitherMark(text, decimalChar);
    if (!value) {
        out.message.box = DialogMessage::Box::Standard;
        out.message.text = ConversionErrorText(text);
    }
    return value;
}

bool ReadNumberIfPresent(
    DialogOutcome &out, std::string_view text, char decimalChar, Extended &value)
{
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
    const std::optional<Extended> number =
        ReadNumber(out, wholeText ? fieldText : line, decimalChar);
    if (!number)
        return false;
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

std::string AddFieldWrite(
    DialogOutcome &out, std::string field, std::string text, int maxLength, bool wholeText)
{
    text = CutToMaxLength(std::move(text), maxLength);
    out.writes.push_back({ std::move(field), text, wholeText });
    return text;
}

void AddDialogTape(DialogOutcome &out, const std::string &line1, const std::string &line2,
    const std::string &line3, const std::string &line4, const std::string &line5)
{
    CollectingTape tape(out.tapeLines);
    WriteDialogTape(tape, line1, line2, line3, line4, line5);
}
