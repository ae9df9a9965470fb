// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ProfileEntry {
    std::string section;
    std::string key;
    std::string value;
};

// An INI profile file of the Windows kind: "[Section]" lines, "Key=Value" lines below them.
// Section and key names compare without regard to letter case; values are read trimmed of
// surrounding blanks and cut to 255 characters. The object holds only the path: every call
// opens the file for one read or one write and closes it again.
//
// Reading never fails: a missing, unreadable or non-regular file reads as empty, so every
// lookup gives its default; a leading UTF-8 byte-order mark is skipped. Writing keeps every
// other line byte for byte (the mark included), ends new lines as the file's first line ends
// (CR LF in a new file) and replaces the file atomically: a temporary file in the same
// directory, then rename. A link stays a link and the file it names is written; a file the
// user may not write is left alone; a writable file in a folder that refuses the temporary
// file is rewritten in place. False when it could not be done, the file being then as it was.
class ProfileFile
{
public:
    static constexpr std::size_t kMaxValueLength = 255;

    explicit ProfileFile(std::string path);
    const std::string &Path() const { return path; }

    std::string ReadString(
        std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // "0x"/"0X" then hexadecimal digits, or a decimal integer with an optional sign; a value
    // that is not such an integer (or beyond int) counts as missing.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // The keys of the first section of that name, in file order, values as ReadString gives.
    std::vector<std::pair<std::string, std::string>> ReadSection(std::string_view section) const;

    // Replaces the key's value in place, or adds the key at the end of its section, or adds
    // the section at the end of the file (creating the file). Names and values holding a line
    // break or NUL, empty names, and names the reader could not find again are refused.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) const;
    bool WriteBool(std::string_view section, std::string_view key, bool value) const;
    // All entries, in order, in one atomic rewrite: all are written or none.
    bool WriteStrings(const std::vector<ProfileEntry> &entries) const;

    // Removes the temporary files ".<name>.<pid>.<n>.tmp" that runs killed between writing and
    // renaming left beside the file (and beside the file a link names); those of a writer that
    // is still at work are kept.
    void RemoveLeftovers() const;

private:
    std::string path;
};

// The integer rule of ReadInteger on a value already read; false when it is not an integer.
bool ParseProfileInteger(std::string_view text, int &result);
