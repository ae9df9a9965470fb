// SPDX-License-Identifier: GPL-3.0-or-later
// The tape journal's reader on any bytes, as a file damaged in any way would hold them: it
// stops at the first record that is not sound and never keeps more than the kept lines; what
// it read writes out again as a journal that reads back the same; and any bytes as one tape
// line come back byte for byte.
#include "FuzzSupport.h"

#include "core/TapeJournal.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

void CheckJournal(std::string_view bytes)
{
    const JournalContents read = ReadTapeJournal(bytes);
    FuzzCheck(read.lines.size() <= kKeptTapeLines, "more lines than are kept");
    FuzzCheck(read.soundBytes <= bytes.size(), "sound part beyond the end");
    FuzzCheck(
        read.damaged == (read.soundBytes < bytes.size()), "damage flag and sound part disagree");
    FuzzCheck(read.records <= bytes.size(), "more records than bytes");

    const JournalContents prefix = ReadTapeJournal(bytes.substr(0, read.soundBytes));
    FuzzCheck(!prefix.damaged || read.soundBytes == 0, "the sound part reads as damaged");
    FuzzCheck(prefix.lines == read.lines, "the sound part alone reads other lines");

    const std::string again = JournalText(read.lines);
    const JournalContents rewritten = ReadTapeJournal(again);
    FuzzCheck(!rewritten.damaged, "a rewritten journal reads as damaged");
    FuzzCheck(rewritten.lines == read.lines, "a rewritten journal reads other lines");
    FuzzCheck(again.find('\r') == std::string::npos, "a journal line end other than LF");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    CheckJournal(bytes);
    // Past the header, where the records are.
    CheckJournal(std::string(kTapeJournalHeader) + std::string(bytes));

    const std::string journal = std::string(kTapeJournalHeader) + AppendRecord(bytes);
    const JournalContents line = ReadTapeJournal(journal);
    if (bytes.size() <= kMaxJournalRecord / 4) {
        FuzzCheck(!line.damaged, "a tape line's record reads as damaged");
        FuzzCheck(
            line.lines.size() == 1 && line.lines[0] == bytes, "a tape line reads back changed");
    }
    return 0;
}
