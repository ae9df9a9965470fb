// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The tape kept between runs: a journal of every line appended to the tape and every line
// removed from it, in the folder the settings file is in (or the user's state folder).
//
// The file is UTF-8 text with LF line ends: a header line, then one record per line, "+" and
// the tape line for a line appended, "-" alone for the last line removed. The tape's
// Windows-1252 text is written as the characters it stands for; a backslash, a control
// character and the five bytes Windows-1252 leaves undefined are written "\\" and "\xHH", so
// every line reads back byte for byte.
inline constexpr char kTapeJournalName[] = "TAPE.JNL";
inline constexpr char kTapeJournalHeader[] = "QUANTORA TAPE JOURNAL 1\n";
// The kept tape: the last lines of the journal, at most this many.
inline constexpr std::size_t kKeptTapeLines = 100000;
// Records beyond kKeptTapeLines before the journal is compacted, so that it is rewritten once
// in so many lines, never on every line.
inline constexpr std::size_t kJournalSlack = 10000;
// A record longer than this is damage, not a tape line.
inline constexpr std::size_t kMaxJournalRecord = 64 * 1024;

// $XDG_STATE_HOME when it is an absolute path, else $HOME/.local/state.
std::string UserStateHome();
// The journal's folder: the settings file's folder when that is the program's own, otherwise
// stateHome/quantora.
std::string TapeJournalFolder(
    const std::string &programDir, const std::string &configHome, const std::string &stateHome);
std::string TapeJournalPath(const std::string &folder);

// The line that marks a new session on the kept tape: "----- <when> -----".
std::string TapeSessionLine(std::string_view when);

std::string AppendRecord(std::string_view cp1252Line);
std::string RemoveRecord();
// The header and one append record per line.
std::string JournalText(const std::vector<std::string> &lines);

struct JournalContents {
    std::vector<std::string> lines; // the kept tape, oldest first
    std::size_t records = 0; // sound records read
    std::size_t soundBytes = 0; // where the sound part ends
    bool damaged = false; // bytes after the sound part, or no header
    // Damaged, or so long that it is due for compaction.
    bool NeedsRewrite() const { return damaged || records > kKeptTapeLines + kJournalSlack; }
};

// Reads records up to the first that is not sound (no line end, an unknown tag, a character
// that is not UTF-8 or not in Windows-1252, a raw control character, a bad escape, a record
// too long) and stops there; an empty text is an empty journal.
JournalContents ReadTapeJournal(std::string_view bytes);

// The journal file, held open and locked for one running calculator. Failures are values: the
// system's reason, as strerror gives it.
class TapeJournalFile
{
public:
    enum class OpenStatus { Open, HeldByOther, Unwritable };
    struct OpenResult {
        OpenStatus status = OpenStatus::Open;
        std::string reason; // for Unwritable
    };
    using Fault = std::optional<std::string>;

    explicit TapeJournalFile(std::string path);
    ~TapeJournalFile();
    TapeJournalFile(const TapeJournalFile &) = delete;
    TapeJournalFile &operator=(const TapeJournalFile &) = delete;

    const std::string &Path() const { return path; }

    // Opens or creates the file (and a missing folder, for the user alone) and takes its lock;
    // a file another process holds is left alone. A file the user may read but not write is
    // Unwritable and stays open for Read alone.
    OpenResult Open();
    bool Readable() const { return fd >= 0; }
    // The whole file as it is now; later appends go after its sound part.
    JournalContents Read();
    // Writes records after the sound part; a failure cuts off what was half written.
    Fault Append(std::string_view records, std::size_t count);
    Fault Sync();
    // Replaces the file with the header and these lines: a temporary file beside it, synced,
    // locked and renamed over it.
    Fault Rewrite(const std::vector<std::string> &lines);
    // Removes the file and lets go of it.
    void Delete();
    std::size_t Records() const { return records; }

private:
    void Close();

    std::string path;
    int fd = -1;
    std::size_t end = 0; // bytes of the sound part
    std::size_t records = 0;
};
