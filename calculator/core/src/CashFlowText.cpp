// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CashFlowText.h"

#include "core/FormatNumber.h"
#include "core/GroupedNumber.h"
#include "core/NumberFormat.h"

#include <optional>

namespace {

// Cash-flow rows, each an amount and an optional count held as text, are read here from pasted
// text or a CSV file and written back out as CSV. Both readers cut the text into lines, trim them,
// skip blank ones and split the rest into an amount and at most one count. The first bad line
// discards the rows read so far and returns an error naming that line. Pasted amounts are checked
// but kept as typed, while file amounts use a point and are rewritten with decimalChar. The
// initial flow, which comes first, takes no count other than 1.
std::string_view Trim(std::string_view text)
{
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        // A CR LF pair is one break, not two. Blank lines stay in the result, so an index plus one
        // is the line number shown in error messages.
        text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    return lines;
}

std::vector<std::string_view> Split(std::string_view line, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = line.find(separator);
        // An empty field is kept, so "100;" gives "100" and "", and the result has at least one
        // part for callers to index.
        parts.push_back(Trim(line.substr(0, at)));
        if (at == std::string_view::npos)
            return parts;
        line.remove_prefix(at + 1);
    }
}

bool IsCount(std::string_view text)
{
    // Limiting the text to four digits and nothing else means stoi below can neither throw nor
    // overflow.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != text.npos)
        return false;
    const int count = std::stoi(std::string(text));
    return count >= kCashFlowMinCount && count <= kCashFlowMaxCount;
}

// A line without a tab or semicolon: where the comma groups digits or is the decimal mark, a
// comma followed by exactly three digits is grouping (1,000), as the number rule reads a lone
// comma; any other last comma before a whole number separates the count (300,3).
std::vector<std::string_view> SplitAtCount(std::string_view line, char decimalChar)
{
    const auto comma = line.rfind(',');
    if (decimalChar == ',' || comma == line.npos)
        return { line };
    const std::string_view count = Trim(line.substr(comma + 1));
    const bool whole = !count.empty() && count.find_first_not_of("0123456789") == count.npos;
    // The raw text after the comma is compared, not the trimmed count: "300,100" stays one amount,
    // but "300, 100" has a space there and splits into 300 and count 100.
    if (!whole || (count.size() == 3 && line.substr(comma + 1, 3) == count))
        return { line };
    return { Trim(line.substr(0, comma)), count };
}

std::string LineError(std::size_t number, std::string_view line, const char *what)
{
    return "Line " + std::to_string(number) + " of the " + what
        + " is not an amount, or an amount and a count from 1 to 9,999: '" + std::string(line)
        + "'.";
}

// The value's shortest text that reads back as the same Extended, decimalChar as the mark.
std::string ValueText(Extended value, char decimalChar)
{
    return FormatNumber(value, FloatFormat::General, 18, 0, decimalChar);
}

} // namespace

FlowRowsRead ReadFlowPaste(std::string_view text, char decimalChar, bool atInitial)
{
    FlowRowsRead read;
    const std::vector<std::string_view> lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        if (line.empty())
            continue;
        std::vector<std::string_view> parts;
        if (line.find('\t') != line.npos)
            parts = Split(line, '\t');
        else if (line.find(';') != line.npos)
            parts = Split(line, ';');
        else
            parts = SplitAtCount(line, decimalChar);
        // Tested on the rows stored, not the line index, so blank lines ahead of the initial flow
        // do not change which row it is.
        const bool initial = atInitial && read.rows.empty();
        const bool ok = parts.size() <= 2 && ReadGroupedNumber(parts[0], decimalChar)
            && (parts.size() == 1 || (initial ? parts[1] == "1" : IsCount(parts[1])));
        if (!ok)
            return { {}, LineError(i + 1, line, "pasted text") };
        read.rows.push_back(
            { std::string(parts[0]), parts.size() == 2 ? std::string(parts[1]) : std::string() });
    }
    if (read.rows.empty())
        read.error = "The pasted text holds no flows.";
    return read;
}

FlowsCsvText FlowsCsv(const std::vector<CashFlowRowText> &rows, char decimalChar)
{
    FlowsCsvText csv;
    csv.text = std::string(kFlowsCsvHeader) + "\r\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string_view amount = Trim(rows[i].amount);
        const std::string_view count = i == 0 ? std::string_view() : Trim(rows[i].count);
        // An empty first row is still written, as "0,1"; dropping it would move the next flow into
        // the initial place.
        if (amount.empty() && count.empty() && i > 0)
            continue;
        // A row with a count but no amount stands for flows of zero.
        std::optional<Extended> value =
            amount.empty() ? std::optional<Extended>(0) : ReadGroupedNumber(amount, decimalChar);
        if (!value)
            return { {}, ConversionErrorText(amount) };
        // The point is used whatever decimalChar is, because the comma already separates the
        // fields: 1,5 with count 3 becomes "1.5,3".
        csv.text +=
            ValueText(*value, '.') + "," + (count.empty() ? "1" : std::string(count)) + "\r\n";
    }
    return csv;
}

FlowRowsRead ReadFlowsCsv(std::string_view text, char decimalChar)
{
    FlowRowsRead read;
    const std::vector<std::string_view> lines = Lines(text);
    std::size_t first = 0;
    // The header is optional, and starting at index 1 rather than removing it keeps error line
    // numbers true to the file.
    if (!lines.empty() && Trim(lines[0]) == kFlowsCsvHeader)
        first = 1;
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        if (line.empty())
            continue;
        const std::vector<std::string_view> parts = Split(line, ',');
        const std::optional<Extended> value =
            parts.size() <= 2 ? TextToNumber(parts[0], '.') : std::nullopt;
        const bool initial = read.rows.empty();
        if (!value || (parts.size() == 2 && !(initial ? parts[1] == "1" : IsCount(parts[1]))))
            return { {}, LineError(i + 1, line, "file") };
        // A count of 1 is stored as empty text, which FlowsCsv writes as 1 again.
        read.rows.push_back({ ValueText(*value, decimalChar),
            parts.size() == 2 && parts[1] != "1" ? std::string(parts[1]) : std::string() });
    }
    if (read.rows.empty())
        read.error = "The file holds no flows.";
    return read;
}
