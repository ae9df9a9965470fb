// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The tape file the Print command appends to: CALCULAT.TXT, Windows-1252 bytes, CR LF line
// ends, restarted once it has grown past the limit.
inline constexpr char kTapeFileName[] = "CALCULAT.TXT";
inline constexpr std::uintmax_t kTapeFileLimit = 125000; // bytes; the limit itself is not too large

// Where the tape file lies: in the current folder, unless that is "/" or a folder the user may
// not write (a program started from the desktop or by D-Bus activation runs in "/"); then in
// the user's home folder. An unknown current folder counts as unwritable; without a home
// folder the current one is kept.
std::string TapeFilePath(
    const std::string &currentDir, bool currentWritable, const std::string &homeDir);
// The same for this process: its current folder, write access to it, and $HOME (else the
// password database's home).
std::string SystemTapeFilePath();

// File access the tape file goes through, so tests can make any single step fail.
class TapeFileOps
{
public:
    virtual ~TapeFileOps() = default;
    // nullopt when nothing exists at path.
    virtual std::optional<std::uintmax_t> ExistingSize(const std::string &path) = 0;
    virtual bool Exists(const std::string &path) = 0;
    // fopen semantics; nullptr on failure.
    virtual std::FILE *Open(const std::string &path, const char *mode) = 0;
};

TapeFileOps &SystemTapeFileOps();

enum class TapeFileStatus { Written, CannotOpen, CannotEmpty, CannotCreate, WriteFailed };

struct TapeFileResult {
    TapeFileStatus status = TapeFileStatus::Written;
    std::string message; // empty when written; the box text, naming the file, otherwise
    bool Ok() const { return status == TapeFileStatus::Written; }
};

// The flag tested at each activation of the calculator window: when the file exists it says
// whether it is over the limit; when it does not exist the flag keeps its value.
bool TapeFileLargeFlag(TapeFileOps &ops, const std::string &path, bool current);

// Appends each line followed by CR LF. An existing file is opened for appending and, when it
// is over the limit and largeFlag is on, re-created empty first; a missing file is created.
// Nothing is written unless the last opening step tried succeeded.
TapeFileResult AppendToTapeFile(TapeFileOps &ops, const std::string &path,
    const std::vector<std::string> &lines, bool largeFlag);

// A selection's text split at its line breaks ("\n", "\r\n" or a lone "\r"); a text ending in
// a line break yields no empty last line.
std::vector<std::string> SplitTapeText(std::string_view text);
