// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/GroupedNumber.h"

#include "core/Cp1252.h"
#include "core/NumberFormat.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// Reads numbers typed or pasted with thousands separators and rewrites them without grouping.
// Parse splits the text into the strings of a Parsed; Value turns those into a number, while
// NormalNumberText reassembles them as text, so the typed digits survive without a round trip
// through floating point. CouldBeGroupedNumber runs the same Parse on unfinished input. These
// functions expect Windows-1252 bytes, which NumberTextFromUtf8 produces from UTF-8.
constexpr char kNoBreakSpace = '\xA0';
constexpr char kRightQuote = '\x92'; // U+2019, the typographic apostrophe

// A plain range test also holds for bytes above 0x7F, which are negative where char is signed and
// must not be passed to std::isdigit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == kNoBreakSpace;
}

// Marks that may stand between groups; one kind per number. 0: not a mark.
int GroupKind(char c)
{
    switch (c) {
    case '.':
        return 1;
    case ',':
        return 2;
    // Both spaces are one kind, so a number may mix them between its groups.
    case ' ':
    case kNoBreakSpace:
        return 3;
    case '\'':
    case kRightQuote:
        return 4;
    default:
        return 0;
    }
}

// An integer part: plain digits, or groups of three after a first group of one to three
// digits that does not start with 0, all separated by marks of one kind.
bool ReadInteger(std::string_view part, std::string &digits)
{
    digits.clear();
    std::vector<std::string_view> groups;
    int kind = 0;
    std::size_t from = 0;
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (IsDigit(part[i]))
            continue;
        const int k = GroupKind(part[i]);
        if (k == 0 || (kind != 0 && k != kind))
            return false;
        kind = k;
        groups.push_back(part.substr(from, i - from));
        from = i + 1;
    }
    // The piece after the last mark, or the whole part when there is none. A single piece may have
    // any length, even zero, which lets ".5" through with an empty integer.
    groups.push_back(part.substr(from));
    if (groups.size() > 1) {
        const std::string_view first = groups.front();
        // Refusing a leading 0 keeps "0,123" from being read as grouped, so Parse takes its mark
        // as decimal.
        if (first.empty() || first.size() > 3 || first.front() == '0')
            return false;
        if (std::any_of(groups.begin() + 1, groups.end(),
                [](std::string_view group) { return group.size() != 3; }))
            return false;
    }
    for (std::string_view group : groups)
        digits += group;
    return true;
}

// The mark is kept apart from the fraction because "5." has one without the other. An exponent of
// "0" likewise differs from an empty one: it was typed.
struct Parsed {
    bool negative = false;
    std::string integer; // digits without grouping
    bool mark = false; // a decimal mark stands
    std::string fraction;
    bool exponentNegative = false;
    std::string exponent; // digits without leading zeros; empty: no exponent
};

std::optional<Parsed> Parse(std::string_view text, char decimalChar)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    const std::string_view t = text.substr(begin, end - begin);
    Parsed p;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        p.negative = t[i++] == '-';
    const std::size_t bodyEnd = std::min(t.find_first_of("Ee", i), t.size());
    const std::string_view body = t.substr(i, bodyEnd - i);

    if (bodyEnd < t.size()) {
        std::size_t j = bodyEnd + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            p.exponentNegative = t[j++] == '-';
        const std::size_t digitsFrom = j;
        while (j < t.size() && IsDigit(t[j]))
            ++j;
        if (j != t.size())
            return std::nullopt;
        const std::string_view digits = t.substr(digitsFrom);
        // "5E" reads as 5: an exponent without digits counts as none.
        if (!digits.empty()) {
            // Dropping leading zeros makes the length of the exponent reflect its size, which
            // ExponentApplied relies on.
            const std::size_t lead = digits.find_first_not_of('0');
            p.exponent = lead == std::string_view::npos ? "0" : digits.substr(lead);
        }
    }

    const auto dots = std::count(body.begin(), body.end(), '.');
    const auto commas = std::count(body.begin(), body.end(), ',');
    const bool anyDigit = std::any_of(body.begin(), body.end(), IsDigit);
    if (!anyDigit && dots + commas == 0)
        return std::nullopt;

    std::size_t markAt = std::string_view::npos;
    std::string grouped;
    if (dots > 0 && commas > 0) {
        // With both marks present the later one is decimal, whatever decimalChar says, and must
        // occur once: "1.234,56" is 1234.56, while "1,234.5.6" is refused.
        markAt = std::max(body.rfind('.'), body.rfind(','));
        if ((body[markAt] == '.' ? dots : commas) != 1)
            return std::nullopt;
    } else if (dots + commas == 1) {
        // With '.' as decimalChar, "1,234" is 1234 but "12,34" is 12.34, since 34 is no full
        // group. With ',' the first is 1.234.
        markAt = body.find_first_of(".,");
        // A lone mark of the other kind where grouping would stand groups.
        if (body[markAt] != decimalChar && ReadInteger(body, grouped))
            markAt = std::string_view::npos;
    }

    // When no decimal mark was found, markAt is npos and the whole body is the integer, as in
    // "1.234.567".
    const std::string_view integerPart = body.substr(0, markAt);
    if (!ReadInteger(integerPart, p.integer))
        return std::nullopt;
    if (markAt != std::string_view::npos) {
        p.mark = true;
        p.fraction = body.substr(markAt + 1);
        if (!std::all_of(p.fraction.begin(), p.fraction.end(), IsDigit))
            return std::nullopt;
    }
    return p;
}

// Builds one plain spelling for TextToNumber: "-1.234,5E2" becomes "-1234.5e2".
std::optional<Extended> Value(const Parsed &p)
{
    std::string plain = p.negative ? "-" : "";
    plain += p.integer.empty() ? "0" : p.integer;
    plain += '.';
    plain += p.fraction;
    if (!p.exponent.empty())
        plain += (p.exponentNegative ? "e-" : "e") + p.exponent;
    return TextToNumber(plain, '.');
}

// The digits with the exponent applied; nullopt when longer than room.
std::optional<std::string> ExponentApplied(const Parsed &p, char decimalChar, std::size_t room)
{
    std::string digits = p.integer + p.fraction;
    // Leading zeros go, and point below is corrected by their count: "0.05E1" leaves "5" with
    // point = 1 + 1 - 2 = 0, written as "0.5".
    const std::size_t lead = std::min(digits.find_first_not_of('0'), digits.size());
    digits.erase(0, lead);
    if (digits.empty())
        return std::string("0");
    // Beyond six exponent digits no form without the exponent can fit a short text.
    if (p.exponent.size() > 6)
        return std::nullopt;
    // The exponent must not be empty, or stoll would throw; the caller checks that. Six digits at
    // most keep the sums below far from overflow.
    const long long shift = std::stoll(p.exponent) * (p.exponentNegative ? -1 : 1);
    const long long point =
        static_cast<long long>(p.integer.size()) + shift - static_cast<long long>(lead);
    const auto size = static_cast<long long>(digits.size());
    // The length is worked out before anything is built, so "1E999999" is refused without creating
    // a million zeros. "1.25E1" has point 2 and size 3, giving 3 + 1 = 4 for "12.5".
    const long long length = point <= 0 ? 2 - point + size : std::max(point, size) + (point < size);
    if (length > static_cast<long long>(room))
        return std::nullopt;
    if (point <= 0)
        return std::string("0") + decimalChar + std::string(static_cast<std::size_t>(-point), '0')
            + digits;
    if (point >= size)
        return digits + std::string(static_cast<std::size_t>(point - size), '0');
    const auto at = static_cast<std::size_t>(point);
    return digits.substr(0, at) + decimalChar + digits.substr(at);
}

} // namespace

std::optional<Extended> ReadGroupedNumber(std::string_view text, char decimalChar)
{
    const std::optional<Parsed> p = Parse(text, decimalChar);
    return p ? Value(*p) : std::nullopt;
}

std::optional<std::string> NormalNumberText(
    std::string_view text, char decimalChar, std::size_t room)
{
    const std::optional<Parsed> p = Parse(text, decimalChar);
    // The value itself is discarded; the call only refuses text whose number cannot be read.
    if (!p || !Value(*p))
        return std::nullopt;
    const std::string sign = p->negative ? "-" : "";
    std::string written = p->integer;
    if (p->mark)
        written += decimalChar + p->fraction;
    if (p->exponent.empty()) {
        if (sign.size() + written.size() > room)
            return std::nullopt;
        return sign + written;
    }
    // Both sizes are unsigned, so this test must come before the subtraction. The form without an
    // exponent is preferred, and the scientific one is tried only if that does not fit.
    if (sign.size() <= room) {
        if (std::optional<std::string> plain = ExponentApplied(*p, decimalChar, room - sign.size()))
            return sign + *plain;
    }
    std::string scientific = sign + (written.empty() ? "0" : written) + 'E';
    if (p->exponentNegative && p->exponent != "0")
        scientific += '-';
    scientific += p->exponent;
    if (scientific.size() > room)
        return std::nullopt;
    return scientific;
}

bool CouldBeGroupedNumber(std::string_view text)
{
    // A group is three digits, so three more digits complete any start that can be completed.
    std::string completed(text);
    // "1,234,5" succeeds after two zeros and a lone "-" after one. The fixed '.' does not affect
    // the answer, as decimalChar only picks between two valid readings of a lone mark.
    for (int more = 0; more <= 3; ++more, completed += '0') {
        if (Parse(completed, '.'))
            return true;
    }
    return false;
}

std::string NumberTextFromUtf8(std::string_view utf8)
{
    // Windows-1252 has none of these characters, so they are replaced before the conversion. The
    // no-break space and U+2019 do exist there and need no entry.
    static constexpr std::array<std::pair<std::string_view, char>, 4> kMapped { {
        { "\xE2\x88\x92", '-' }, // U+2212 minus sign
        { "\xE2\x80\xAF", ' ' }, // U+202F narrow no-break space
        { "\xE2\x80\x89", ' ' }, // U+2009 thin space
        { "\xE2\x80\x87", ' ' }, // U+2007 figure space
    } };
    std::string text(utf8);
    for (const auto &[from, to] : kMapped) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, from.size(), 1, to);
    }
    return Utf8ToCp1252(text);
}
