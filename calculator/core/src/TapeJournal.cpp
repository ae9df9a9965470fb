// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TapeJournal.h"

#include "core/Cp1252.h"
#include "core/FileLocations.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps the tape in a journal of text records, so that it can be rebuilt by replaying them: after
// a header, "+" adds a line and "-" takes the last one back. AppendRecord turns Windows-1252 lines
// into escaped UTF-8, and ReadTapeJournal decodes them, stopping at the first unsound record.
// TapeJournalFile holds the locked descriptor with the sound length and record count. Open comes
// first, then Read, which finds the position where Append goes on; Rewrite swaps in a whole new
// file.
std::string Join(const std::string &folder, const std::string &name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// Bytes written as an escape: they would break the line, hide in a viewer, or (the five
// undefined ones) have no character of their own.
bool Escaped(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F || byte == '\\' || byte == 0x81 || byte == 0x8D
        || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// Lower-case digits are refused because AppendRecord writes upper case only.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The length of the UTF-8 sequence starting text[0] by its lead byte, 0 when it cannot lead.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out: they could lead only overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    return 0; // Windows-1252 has nothing beyond U+FFFF
}

// The tape line a record's text stands for, or nullopt when the text is not sound.
std::optional<std::string> DecodeLine(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            if (i + 1 < text.size() && text[i + 1] == '\\') {
                line += '\\';
                i += 2;
                continue;
            }
            // A hex escape takes four bytes, so one cut off by the end of the text is refused
            // before its digits are read.
            if (i + 4 > text.size() || text[i + 1] != 'x')
                return std::nullopt;
            const int high = HexValue(text[i + 2]), low = HexValue(text[i + 3]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // "\x1B" gives 1 * 16 + 11 = 27. "\x41" is refused below, since the letter A is
            // written plainly.
            const auto byte = static_cast<unsigned char>(high * 16 + low);
            // One spelling per byte, so that a text reads back as the same bytes.
            if (!Escaped(byte) || byte == '\\')
                return std::nullopt;
            line += static_cast<char>(byte);
            i += 4;
            continue;
        }
        // AppendRecord would have escaped such a byte, so a raw one means the record was not
        // written by it.
        if (c < 0x20 || c == 0x7F)
            return std::nullopt;
        const std::size_t length = SequenceLength(c);
        if (length == 0 || i + length > text.size())
            return std::nullopt;
        const std::string_view sequence = text.substr(i, length);
        const std::string byte = Utf8ToCp1252(sequence);
        // The round trip rejects what the codec would read loosely: an overlong form, a
        // character Windows-1252 lacks, a continuation byte out of place.
        if (byte.size() != 1 || Escaped(static_cast<unsigned char>(byte[0]))
            || Cp1252ToUtf8(byte) != sequence)
            return std::nullopt;
        line += byte;
        i += length;
    }
    return line;
}

std::string Reason(int error) { return std::strerror(error); }

// Returns false with errno set. The position is passed in, so the descriptor's own offset plays no
// part.
bool WriteAll(int fd, std::string_view bytes, off_t at)
{
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of nothing sets no error, so EIO gives the caller a reason to report.
            if (n == 0)
                errno = EIO;
            return false;
        }
        // pwrite may take only some of the bytes; the loop goes on with the rest at the advanced
        // position.
        bytes.remove_prefix(static_cast<std::size_t>(n));
        at += n;
    }
    return true;
}

std::string DirectoryOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    // "tape" gives ".", "/tape" gives "/", and "/a/tape" gives "/a".
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A lock on the file now at path: the file may have been renamed over or removed between the
// open and the lock, and a lock on what is no longer the journal guards nothing.
bool LockedFileIsAtPath(int fd, const std::string &path)
{
    struct stat held {
    }, named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

std::string TemporaryPrefix() { return std::string(".") + kTapeJournalName + "."; }

// The journal's lock is held, so no rewrite is under way: a temporary journal in the folder is
// what a run killed while rewriting left.
void RemoveLeftovers(const std::string &folder)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::string prefix = TemporaryPrefix();
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // The length test keeps prefix and suffix from overlapping and asks for at least one
        // character between them, where Rewrite puts the process id.
        if (name.size() > prefix.size() + 4 && name.substr(0, prefix.size()) == prefix
            && name.substr(name.size() - 4) == ".tmp")
            ::unlink((folder + "/" + std::string(name)).c_str());
    }
    ::closedir(dir);
}

} // namespace

std::string UserStateHome()
{
    // A relative path is ignored, as the XDG rules ask.
    if (const char *state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return state;
    return Join(UserHome(), ".local/state");
}

std::string TapeJournalFolder(
    const std::string &programDir, const std::string &configHome, const std::string &stateHome)
{
    const std::string settings = SettingsFolder(programDir, configHome);
    // When the settings live beside the program, the journal stays there with them.
    if (settings == programDir)
        return programDir;
    return Join(stateHome, "quantora");
}

std::string TapeJournalPath(const std::string &folder) { return Join(folder, kTapeJournalName); }

std::string TapeSessionLine(std::string_view when)
{
    return "----- " + std::string(when) + " -----";
}

std::string AppendRecord(std::string_view cp1252Line)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string record = "+";
    std::string_view rest = cp1252Line;
    while (!rest.empty()) {
        std::size_t plain = 0;
        while (plain < rest.size() && !Escaped(static_cast<unsigned char>(rest[plain])))
            ++plain;
        record += Cp1252ToUtf8(rest.substr(0, plain));
        rest.remove_prefix(plain);
        if (rest.empty())
            break;
        const auto byte = static_cast<unsigned char>(rest[0]);
        if (byte == '\\') {
            record += "\\\\";
        } else {
            record += "\\x";
            record += kHex[byte >> 4];
            record += kHex[byte & 0xF];
        }
        rest.remove_prefix(1);
    }
    record += '\n';
    return record;
}

// Carries no text: it takes back whichever line is last when the journal is replayed.
std::string RemoveRecord() { return "-\n"; }

std::string JournalText(const std::vector<std::string> &lines)
{
    std::string text = kTapeJournalHeader;
    for (const std::string &line : lines)
        text += AppendRecord(line);
    return text;
}

// An empty input is a new journal, not a damaged one. Anything else must start with the exact
// header, or none of it is read.
JournalContents ReadTapeJournal(std::string_view bytes)
{
    JournalContents contents;
    if (bytes.empty())
        return contents;
    const std::string_view header = kTapeJournalHeader;
    if (bytes.substr(0, header.size()) != header) {
        contents.damaged = true;
        return contents;
    }
    std::size_t at = header.size();
    std::vector<std::string> &lines = contents.lines;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find('\n', at);
        // A record without its newline is an unfinished write, so it is not used even if its text
        // would decode.
        if (end == std::string_view::npos || end - at > kMaxJournalRecord)
            break;
        const std::string_view record = bytes.substr(at, end - at);
        if (record == "-") {
            // A removal with no line left changes nothing, yet still counts as a record.
            if (!lines.empty())
                lines.pop_back();
        } else if (!record.empty() && record[0] == '+') {
            std::optional<std::string> line = DecodeLine(record.substr(1));
            // Leaving before "at" moves on keeps the bad record out of the sound part.
            if (!line)
                break;
            // The trim after this push first runs at 2 * kKeptTapeLines + 1 lines and keeps
            // kKeptTapeLines + kJournalSlack of them, so kJournalSlack must not exceed
            // kKeptTapeLines + 1.
            lines.push_back(std::move(*line));
            // Trimmed now and then rather than on every line; a later removal may still
            // reach back past the kept lines by no more than the slack.
            if (lines.size() > 2 * kKeptTapeLines)
                lines.erase(lines.begin(), lines.end() - (kKeptTapeLines + kJournalSlack));
        } else {
            break;
        }
        ++contents.records;
        at = end + 1;
    }
    // The sound part ends after the last good record. A header of H bytes followed by "+5\n" and
    // an unfinished "+7" gives H + 3 and damaged.
    contents.soundBytes = at;
    contents.damaged = at < bytes.size();
    if (lines.size() > kKeptTapeLines)
        lines.erase(lines.begin(), lines.end() - kKeptTapeLines);
    return contents;
}

TapeJournalFile::TapeJournalFile(std::string journalPath)
    : path(std::move(journalPath))
{
}

TapeJournalFile::~TapeJournalFile() { Close(); }

void TapeJournalFile::Close()
{
    if (fd >= 0)
        ::close(fd);
    // Reset so that a second Close, as from the destructor after Delete, does not close a number
    // since given to another file.
    fd = -1;
}

// Success means the journal is open, locked and still the file at path. Unwritable may yet leave a
// read-only descriptor in fd, so that Read can show the old tape.
TapeJournalFile::OpenResult TapeJournalFile::Open()
{
    Close();
    const std::string folder = DirectoryOf(path);
    if (::access(folder.c_str(), F_OK) != 0)
        MakeUserFolder(folder);
    // Another process may replace or remove the file between open and flock, so the open is
    // repeated. After ten such misses the journal is taken to be in another's hands.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // O_NOFOLLOW refuses a symbolic link in the journal's place, and 0600 keeps a new journal
        // private to the user.
        const int opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (opened < 0) {
            const int error = errno;
            if (error == EACCES || error == EPERM || error == EROFS)
                fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            return { OpenStatus::Unwritable, Reason(error) };
        }
        // LOCK_NB returns at once instead of waiting for the other calculator to finish.
        if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(opened);
            if (error == EWOULDBLOCK)
                return { OpenStatus::HeldByOther, {} };
            return { OpenStatus::Unwritable, Reason(error) };
        }
        if (LockedFileIsAtPath(opened, path)) {
            RemoveLeftovers(folder);
            fd = opened;
            // Zero stands for a new file. For an existing journal Read must come before Append,
            // which would otherwise write a header and records over its start.
            end = 0;
            records = 0;
            return {};
        }
        ::close(opened);
    }
    return { OpenStatus::HeldByOther, {} };
}

// Without a descriptor the result is that of an empty journal.
JournalContents TapeJournalFile::Read()
{
    std::string bytes;
    if (fd >= 0) {
        char buffer[1 << 16];
        off_t at = 0;
        for (;;) {
            const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(n));
            at += n;
        }
    }
    JournalContents contents = ReadTapeJournal(bytes);
    // Taken from the sound length and not the file size, so the next Append starts right after the
    // last good record.
    end = contents.soundBytes;
    records = contents.records;
    return contents;
}

// text must hold whole records, and count must be their number, since it is added unchecked.
TapeJournalFile::Fault TapeJournalFile::Append(std::string_view text, std::size_t count)
{
    if (fd < 0)
        return Reason(EBADF);
    // A new file gets its header with the first records.
    std::string withHeader;
    if (end == 0) {
        withHeader = std::string(kTapeJournalHeader) + std::string(text);
        text = withHeader;
    }
    if (!WriteAll(fd, text, static_cast<off_t>(end))) {
        // Saved before ftruncate can change it. The cut removes a partly written record, and as
        // end and records have not moved, a retry starts from the same place.
        const int error = errno;
        [[maybe_unused]] const int cut = ::ftruncate(fd, static_cast<off_t>(end));
        return Reason(error);
    }
    end += text.size();
    records += count;
    return std::nullopt;
}

// Append leaves its bytes with the system; this waits for the disk, so one call can cover several
// appends.
TapeJournalFile::Fault TapeJournalFile::Sync()
{
    if (fd < 0)
        return Reason(EBADF);
    if (::fdatasync(fd) != 0)
        return Reason(errno);
    return std::nullopt;
}

TapeJournalFile::Fault TapeJournalFile::Rewrite(const std::vector<std::string> &lines)
{
    const std::string text = JournalText(lines);
    // The temporary sits in the journal's folder because rename cannot cross file systems. Its
    // name matches what RemoveLeftovers looks for, so a file left by a killed run is cleared at a
    // later Open.
    const std::string temp =
        DirectoryOf(path) + "/" + TemporaryPrefix() + std::to_string(::getpid()) + ".tmp";
    // The text is written and synced before the rename, so after a crash the journal's name leads
    // to the old content or the complete new one.
    const int out = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0)
        return Reason(errno);
    // Locked before it takes the journal's name, so no other copy finds it unlocked.
    if (::flock(out, LOCK_EX | LOCK_NB) != 0 || !WriteAll(out, text, 0) || ::fsync(out) != 0
        || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::close(out);
        ::unlink(temp.c_str());
        // The old descriptor, its lock and its counters are untouched, so the journal can still be
        // appended to.
        return Reason(error);
    }
    // Syncing the folder makes the rename itself last through a crash. It is not reported on
    // failure, since the new journal is already in place.
    const int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // The old file is let go only after the new, locked one has its name, so there is no moment
    // when another calculator could take the journal.
    Close();
    fd = out;
    end = text.size();
    records = lines.size();
    return std::nullopt;
}

void TapeJournalFile::Delete()
{
    // An open descriptor is required, so a journal that another calculator holds is not removed.
    // The unlink comes before Close, while the lock still keeps others from starting to use the
    // file.
    if (fd >= 0)
        ::unlink(path.c_str());
    Close();
    end = 0;
    records = 0;
}
