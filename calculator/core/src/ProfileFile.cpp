// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ProfileFile.h"

#include "core/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <new>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class LoadStatus { Loaded, Missing, Unusable };

struct LoadedFile {
    LoadStatus status = LoadStatus::Unusable;
    std::string bytes;
};

// O_NONBLOCK so that a FIFO or device at the path cannot block the open; only regular files
// are read, whatever their size.
LoadedFile Load(const std::string &path)
{
    LoadedFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        file.status = errno == ENOENT ? LoadStatus::Missing : LoadStatus::Unusable;
        return file;
    }
    struct stat st {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return file;
    }
    try {
        // Sized from fstat, so a read costs what the file holds; the buffer grows only for a
        // file that grew since.
        file.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t used = 0;
        while (true) {
            if (used == file.bytes.size())
                file.bytes.resize(2 * used);
            const ssize_t n = ::read(fd, file.bytes.data() + used, file.bytes.size() - used);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ::close(fd);
                file.bytes.clear();
                return file;
            }
            if (n == 0)
                break;
            used += static_cast<std::size_t>(n);
        }
        file.bytes.resize(used);
    } catch (const std::bad_alloc &) {
        ::close(fd);
        file.bytes = std::string();
        return file;
    }
    ::close(fd);
    file.status = LoadStatus::Loaded;
    return file;
}

// Editors may start a UTF-8 file with a byte-order mark; it is no part of the first line.
std::size_t BodyStart(std::string_view bytes)
{
    return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

// New lines get the line end the file already uses (that of its first line), CR LF in a new
// file.
std::string_view LineEndStyle(std::string_view bytes)
{
    const std::size_t lf = bytes.find('\n');
    if (lf != std::string_view::npos && (lf == 0 || bytes[lf - 1] != '\r'))
        return "\n";
    return "\r\n";
}

unsigned char Fold(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 'a' + 'A');
    // Windows-1252 accented small letters; 0xF7 is the division sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    return c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

enum class LineKind { Other, Section, Key };

// One line of the file as offsets into its bytes, so that a rewrite can copy every line it
// does not change exactly as it was.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0; // end of the text, before CR LF or LF
    std::size_t next = 0; // start of the next line
    LineKind kind = LineKind::Other;
    std::string_view name; // section or key name
    std::size_t valueBegin = 0; // for a key: just after the '='
};

Line LineAt(std::string_view bytes, std::size_t pos)
{
    Line line;
    line.begin = pos;
    const std::size_t lf = bytes.find('\n', pos);
    line.next = lf == std::string_view::npos ? bytes.size() : lf + 1;
    line.end = lf == std::string_view::npos ? bytes.size() : lf;
    if (line.end > line.begin && bytes[line.end - 1] == '\r')
        --line.end;

    const std::string_view text = bytes.substr(line.begin, line.end - line.begin);
    const std::string_view trimmed = Trim(text);
    if (!trimmed.empty() && trimmed.front() == '[') {
        const std::size_t close = trimmed.find(']');
        line.kind = LineKind::Section;
        line.name = Trim(trimmed.substr(1, close == std::string_view::npos ? close : close - 1));
    } else if (!trimmed.empty() && trimmed.front() != ';') {
        const std::size_t eq = text.find('=');
        if (eq != std::string_view::npos) {
            line.kind = LineKind::Key;
            line.name = Trim(text.substr(0, eq));
            line.valueBegin = line.begin + eq + 1;
        }
    }
    return line;
}

// Hands visit each line inside the first section of that name until visit returns false;
// gives the section's header line, or nullopt when there is no such section. Lines are taken
// one at a time, so a file of millions of short lines costs no memory beyond its bytes.
template <typename Visit>
std::optional<Line> ScanSection(std::string_view bytes, std::string_view section, Visit visit)
{
    std::size_t pos = BodyStart(bytes);
    while (pos < bytes.size()) {
        const Line header = LineAt(bytes, pos);
        pos = header.next;
        if (header.kind != LineKind::Section || !SameName(header.name, section))
            continue;
        while (pos < bytes.size()) {
            const Line line = LineAt(bytes, pos);
            if (line.kind == LineKind::Section || !visit(line))
                break;
            pos = line.next;
        }
        return header;
    }
    return std::nullopt;
}

std::string ValueOf(std::string_view bytes, const Line &line)
{
    std::string_view value = Trim(bytes.substr(line.valueBegin, line.end - line.valueBegin));
    if (value.size() > ProfileFile::kMaxValueLength)
        value = value.substr(0, ProfileFile::kMaxValueLength);
    return std::string(value);
}

std::optional<std::string> Lookup(
    std::string_view bytes, std::string_view section, std::string_view key)
{
    std::optional<std::string> value;
    ScanSection(bytes, section, [&](const Line &line) {
        if (line.kind == LineKind::Key && SameName(line.name, key))
            value = ValueOf(bytes, line);
        return !value;
    });
    return value;
}

bool HasLineBreakOrNul(std::string_view s)
{
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A name the reader would not find again (blanks it trims, a character that ends or opens
// the name) is refused rather than written under a different name.
bool CanWrite(const ProfileEntry &e)
{
    if (e.section.empty() || e.key.empty() || HasLineBreakOrNul(e.section)
        || HasLineBreakOrNul(e.key) || HasLineBreakOrNul(e.value))
        return false;
    if (Trim(e.section) != e.section || Trim(e.key) != e.key)
        return false;
    if (e.section.find(']') != std::string::npos)
        return false;
    return e.key.find('=') == std::string::npos && e.key.front() != '[' && e.key.front() != ';';
}

// What completes the last line of bytes before a line is added after it. The reader takes a
// CR just before the end of the file as part of a line end, so a last line ending in CR is
// completed with LF alone: its text stays what the reader saw.
std::string_view LineEndFor(std::string_view bytes, std::string_view eol)
{
    if (bytes.size() <= BodyStart(bytes) || bytes.back() == '\n')
        return "";
    return bytes.back() == '\r' ? "\n" : eol;
}

void Apply(std::string &bytes, const ProfileEntry &e)
{
    const std::string eol(LineEndStyle(bytes));
    std::optional<Line> match;
    std::optional<Line> lastFilled;
    const std::string_view view(bytes);
    const std::optional<Line> header = ScanSection(view, e.section, [&](const Line &line) {
        if (line.kind == LineKind::Key && SameName(line.name, e.key)) {
            match = line;
            return false;
        }
        if (!Trim(view.substr(line.begin, line.end - line.begin)).empty())
            lastFilled = line;
        return true;
    });
    if (!header) {
        bytes += LineEndFor(bytes, eol);
        bytes += '[' + e.section + ']' + eol + e.key + '=' + e.value + eol;
        return;
    }
    if (match) {
        bytes.replace(match->valueBegin, match->end - match->valueBegin, e.value);
        return;
    }
    // After the section's last non-blank line, so blank lines separating sections stay below.
    const Line &after = lastFilled ? *lastFilled : *header;
    // A last line without LF needs a line end first, or the new key would join it.
    const std::string insert =
        std::string(LineEndFor(view.substr(0, after.next), eol)) + e.key + '=' + e.value + eol;
    bytes.insert(after.next, insert);
}

} // namespace

bool ParseProfileInteger(std::string_view text, int &result)
{
    long long value = 0;
    std::size_t pos = 0;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        pos = 2;
        if (pos == text.size())
            return false;
        for (; pos < text.size(); ++pos) {
            const char c = text[pos];
            int digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return false;
            value = value * 16 + digit;
            if (value > INT_MAX)
                return false;
        }
        result = static_cast<int>(value);
        return true;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size())
        return false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    value = negative ? -value : value;
    if (value > INT_MAX || value < INT_MIN)
        return false;
    result = static_cast<int>(value);
    return true;
}

ProfileFile::ProfileFile(std::string filePath)
    : path(std::move(filePath))
{
}

std::string ProfileFile::ReadString(
    std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    const LoadedFile file = Load(path);
    if (file.status != LoadStatus::Loaded)
        return std::string(defaultValue);
    return Lookup(file.bytes, section, key).value_or(std::string(defaultValue));
}

int ProfileFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    const LoadedFile file = Load(path);
    if (file.status != LoadStatus::Loaded)
        return defaultValue;
    const auto text = Lookup(file.bytes, section, key);
    int value = 0;
    return text && ParseProfileInteger(*text, value) ? value : defaultValue;
}

std::vector<std::pair<std::string, std::string>> ProfileFile::ReadSection(
    std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> entries;
    const LoadedFile file = Load(path);
    if (file.status != LoadStatus::Loaded)
        return entries;
    ScanSection(file.bytes, section, [&](const Line &line) {
        if (line.kind == LineKind::Key)
            entries.emplace_back(std::string(line.name), ValueOf(file.bytes, line));
        return true;
    });
    return entries;
}

bool ProfileFile::WriteString(
    std::string_view section, std::string_view key, std::string_view value) const
{
    return WriteStrings({ { std::string(section), std::string(key), std::string(value) } });
}

bool ProfileFile::WriteBool(std::string_view section, std::string_view key, bool value) const
{
    return WriteString(section, key, value ? "1" : "0");
}

bool ProfileFile::WriteStrings(const std::vector<ProfileEntry> &entries) const
{
    for (const ProfileEntry &e : entries) {
        if (!CanWrite(e))
            return false;
    }
    const std::string target = ResolveLinks(path);
    const LoadedFile file = Load(target);
    // A file that exists but cannot be read whole is not overwritten: its lines would be lost.
    if (file.status == LoadStatus::Unusable)
        return false;
    // A file the user made read-only is left alone, though the folder would allow replacing it.
    if (file.status == LoadStatus::Loaded && ::access(target.c_str(), W_OK) != 0)
        return false;
    try {
        std::string bytes = file.bytes;
        for (const ProfileEntry &e : entries)
            Apply(bytes, e);
        return ReplaceFileAtomically(target, bytes);
    } catch (const std::bad_alloc &) {
        return false;
    }
}

void ProfileFile::RemoveLeftovers() const { RemoveAtomicLeftovers(path); }
