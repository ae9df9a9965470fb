// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopEntryText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// Turns arbitrary text into pieces of a desktop entry and of its file name. CheckMenuText is the
// gate for user input: it returns a message for blank text or for text that MenuCanHold refuses.
// DesktopString is the base escaping, which DesktopList and DesktopExec apply in addition to their
// own, so the order of the layers matters. NameSlug is independent of them and works on raw bytes,
// falling back on a hash when the result grows too long.
bool ValidUtf8(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // This sum is the index of the sequence's last byte. A three-byte lead at index 0 of a
        // two-byte text gives 0 + 2 >= 2, so the cut-off sequence is refused before it is read.
        if (i + static_cast<std::size_t>(extra) >= text.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (cc & 0x3F);
        }
        // The smallest code each length may carry, indexed by the number of extra bytes. It
        // refuses overlong forms: C0 80 decodes to 0, which is below 0x80.
        static constexpr std::uint32_t kMin[] = { 0, 0x80, 0x800, 0x10000 };
        if (code < kMin[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Characters a value cannot hold even escaped; tab, newline and CR have escapes.
bool HasForbiddenControl(const std::string &text)
{
    return std::any_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
    });
}

bool IsBlank(const std::string &text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The result becomes part of file names, so it must stay the same from run to run; changing it
// would give long names a different slug.
std::uint64_t Fnv1a(const std::string &text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

bool MenuCanHold(const std::string &text) { return ValidUtf8(text) && !HasForbiddenControl(text); }

std::string CheckMenuText(const std::string &text, const std::string &what)
{
    if (IsBlank(text))
        return "Please enter the " + what + ".";
    if (!MenuCanHold(text))
        return "The " + what + " contains a character that the desktop menu cannot hold.";
    return {};
}

std::string DesktopString(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            // Space after "=" is dropped by readers.
            out += i == 0 ? "\\s" : " ";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string UnescapeDesktopString(const std::string &value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        switch (next) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            // An unknown escape keeps its backslash, so a list's "\;" comes through unchanged.
            out += '\\';
            out += next;
        }
    }
    return out;
}

std::string DesktopList(const std::vector<std::string> &items)
{
    std::string out;
    for (const std::string &item : items) {
        // The string escaping runs first; the other way round, it would double the backslash put
        // before ";". The item "a;b" becomes "a\;b;".
        for (const char c : DesktopString(item)) {
            if (c == ';')
                out += '\\';
            out += c;
        }
        out += ';';
    }
    return out;
}

std::string DesktopExec(const std::vector<std::string> &program)
{
    static const std::string kReserved = " \t\n\"'\\><~|&;$*?#()`";
    // GLib looks the program up before it expands "%%", so a program whose path holds a "%"
    // is started through the shell, which gets the path as an ordinary, expanded argument.
    std::vector<std::string> argv = program;
    // After "-c" and the script, sh takes the next argument as $0 and the rest as "$@", so exec
    // starts the original program with its own arguments.
    if (!argv.empty() && argv.front().find('%') != std::string::npos)
        argv.insert(argv.begin(), { "/bin/sh", "-c", "exec \"$0\" \"$@\"" });
    std::string line;
    for (const std::string &arg : argv) {
        if (!line.empty())
            line += ' ';
        // An empty argument needs quotes too, or it would vanish between the spaces.
        const bool quote = arg.empty() || arg.find_first_of(kReserved) != std::string::npos;
        if (quote)
            line += '"';
        for (const char c : arg) {
            if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
                line += '\\';
            if (c == '%')
                line += '%';
            line += c;
        }
        if (quote)
            line += '"';
    }
    // This second layer doubles the backslashes of the first: one backslash in an argument is two
    // after quoting and four in the finished value.
    return DesktopString(line);
}

std::string NameSlug(const std::string &name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr std::size_t kLongest = 96;
    auto encode = [](unsigned char c) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            return std::string(1, static_cast<char>(c));
        // Works on bytes, not characters: "My App" gives "My_20App", and a two-byte UTF-8 letter
        // gives two "_XX" groups.
        return std::string { '_', kHex[c >> 4], kHex[c & 15] };
    };
    std::string slug;
    for (unsigned char c : name)
        slug += encode(c);
    if (slug.size() <= kLongest)
        return slug;
    // "__" never occurs in a full encoding (every "_" is followed by two hex digits), so a
    // shortened slug cannot equal the slug of another name.
    std::string shortened;
    for (unsigned char c : name) {
        const std::string piece = encode(c);
        // Only whole pieces are added, so no "_XX" is cut in two. The result has at most 60 + 2 +
        // 16 = 78 characters, within kLongest.
        if (shortened.size() + piece.size() > 60)
            break;
        shortened += piece;
    }
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(name)));
    return shortened + "__" + hash;
}
