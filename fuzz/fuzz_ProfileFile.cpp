// SPDX-License-Identifier: GPL-3.0-or-later
// ProfileFile writing into any existing file, then reading back: a written value reads back
// (trimmed of blanks, cut to 255), a write changes the bytes of one line only (or adds lines),
// a refused write leaves the file as it was, and a batch write gives the same bytes as the
// single writes one after the other -- or, when one of them is refused, writes nothing.
#include "FuzzFiles.h"

#include "core/ProfileFile.h"

#include <algorithm>

namespace {

std::string Trimmed(std::string s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.back()))
        s.pop_back();
    std::size_t b = 0;
    while (b < s.size() && blank(s[b]))
        ++b;
    return s.substr(b);
}

bool HasBreak(const std::string &s)
{
    return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// Names the reader finds again exactly as written.
bool Writable(const ProfileEntry &e)
{
    return !e.section.empty() && !e.key.empty() && !HasBreak(e.section) && !HasBreak(e.key)
        && !HasBreak(e.value) && Trimmed(e.section) == e.section && Trimmed(e.key) == e.key
        && e.section.find(']') == std::string::npos && e.key.find('=') == std::string::npos
        && e.key[0] != '[' && e.key[0] != ';';
}

ProfileEntry ConsumeEntry(FuzzedDataProvider &in)
{
    ProfileEntry e;
    e.section = in.ConsumeRandomLengthString(24);
    e.key = in.ConsumeRandomLengthString(24);
    e.value = in.ConsumeRandomLengthString(300);
    return e;
}

// Between the common start and the common end of the two texts, the old text may hold at
// most the rest of one line: no line break of the old file disappears.
void CheckLocal(const std::string &before, const std::string &after, const std::string &what)
{
    std::size_t prefix = 0;
    const std::size_t shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix
        && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::string removed = before.substr(prefix, before.size() - prefix - suffix);
    FuzzCheck(removed.find('\n') == std::string::npos, "a write changed other lines: " + what);
}

void CheckSingle(const std::string &path, const ProfileEntry &e, bool &ok)
{
    const std::string before = GetFile(path);
    ok = ProfileFile(path).WriteString(e.section, e.key, e.value);
    const std::string after = GetFile(path);
    const std::string what = "[" + e.section + "] " + e.key + "=" + e.value;
    if (!ok) {
        FuzzCheck(!Writable(e), "refused a writable entry " + what);
        FuzzCheck(after == before, "a refused write changed the file: " + what);
        return;
    }
    FuzzCheck(Writable(e), "accepted an entry it cannot read back: " + what);
    CheckLocal(before, after, what);
    const std::string expected = Trimmed(e.value).substr(0, ProfileFile::kMaxValueLength);
    const std::string read = ProfileFile(path).ReadString(e.section, e.key, "\x01missing");
    FuzzCheck(read == expected, "read back [" + read + "] after " + what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const ProfileEntry first = ConsumeEntry(in);
    const ProfileEntry second = ConsumeEntry(in);
    const std::string original = in.ConsumeRemainingBytesAsString();

    const std::string single = FuzzDir() + "/single.ini";
    const std::string batch = FuzzDir() + "/batch.ini";
    PutFile(single, original);
    PutFile(batch, original);

    bool firstOk = false, secondOk = false;
    CheckSingle(single, first, firstOk);
    CheckSingle(single, second, secondOk);

    const bool batchOk = ProfileFile(batch).WriteStrings({ first, second });
    if (firstOk && secondOk) {
        FuzzCheck(batchOk, "batch refused entries written one by one");
        FuzzCheck(GetFile(batch) == GetFile(single), "batch wrote other bytes than single writes");
    } else {
        FuzzCheck(!batchOk, "batch accepted a refused entry");
        FuzzCheck(GetFile(batch) == original, "a refused batch changed the file");
    }
    return 0;
}
