// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TapeFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace {

// Chooses where the tape file lives and appends lines to it with CR LF endings. Queries and opens
// go through TapeFileOps, which SystemOps answers from the real file system, while the writing
// uses C stdio on the handle that Open returns. TapeFileLargeFlag computes the flag that
// AppendToTapeFile takes as leave to empty an oversized file, and SplitTapeText cuts a block of
// text into lines of the form it appends.
class SystemOps : public TapeFileOps
{
public:
    std::optional<std::uintmax_t> ExistingSize(const std::string &path) override
    {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            return std::nullopt;
        auto size = std::filesystem::file_size(path, ec);
        return ec ? std::optional<std::uintmax_t>(0) : std::optional<std::uintmax_t>(size);
    }

    bool Exists(const std::string &path) override
    {
        std::error_code ec;
        return std::filesystem::exists(path, ec);
    }

    std::FILE *Open(const std::string &path, const char *mode) override
    {
        return std::fopen(path.c_str(), mode);
    }
};

// The size the file has now, seen through the open handle.
std::uintmax_t OpenSize(std::FILE *file)
{
    // An unknown size counts as 0, so a failed seek or tell does not lead to the file being
    // emptied.
    if (std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    long pos = std::ftell(file);
    return pos < 0 ? 0 : static_cast<std::uintmax_t>(pos);
}

TapeFileResult Failure(TapeFileStatus status, std::string message)
{
    return { status, std::move(message) };
}

} // namespace

std::string TapeFilePath(
    const std::string &currentDir, bool currentWritable, const std::string &homeDir)
{
    // A writable "/work" is used as it is. For "/" the home folder is taken even if "/" is
    // writable, and only without a home does the path stay in "/".
    const bool useCurrent = !currentDir.empty() && currentDir != "/" && currentWritable;
    std::string dir = useCurrent || homeDir.empty() ? currentDir : homeDir;
    if (dir.empty())
        return kTapeFileName;
    if (dir.back() != '/')
        dir += '/';
    return dir + kTapeFileName;
}

std::string SystemTapeFilePath()
{
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    // current_path fails when the folder has been removed; the empty string then makes
    // TapeFilePath turn to the home folder.
    const std::string currentDir = ec ? std::string() : current.string();
    const bool writable = !currentDir.empty() && ::access(currentDir.c_str(), W_OK) == 0;
    std::string home;
    // A relative or empty HOME is passed over in favour of the password database.
    if (const char *env = std::getenv("HOME"); env && *env == '/')
        home = env;
    else if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    return TapeFilePath(currentDir, writable, home);
}

TapeFileOps &SystemTapeFileOps()
{
    static SystemOps ops;
    return ops;
}

bool TapeFileLargeFlag(TapeFileOps &ops, const std::string &path, bool current)
{
    auto size = ops.ExistingSize(path);
    // With no file there is nothing to measure, so the caller's flag stands. A file of exactly
    // kTapeFileLimit bytes is not large.
    if (!size)
        return current;
    return *size > kTapeFileLimit;
}

TapeFileResult AppendToTapeFile(TapeFileOps &ops, const std::string &path,
    const std::vector<std::string> &lines, bool largeFlag)
{
    std::FILE *file = nullptr;
    if (ops.Exists(path)) {
        file = ops.Open(path, "ab");
        if (!file)
            return Failure(TapeFileStatus::CannotOpen, "Error. Cannot open file " + path + ".");
        // The flag may date from an earlier look, so the size is measured again through the open
        // handle; both must agree before "wb" empties the file.
        if (largeFlag && OpenSize(file) > kTapeFileLimit) {
            std::fclose(file);
            file = ops.Open(path, "wb");
            if (!file)
                return Failure(
                    TapeFileStatus::CannotEmpty, "Error. Cannot empty file " + path + ".");
        }
    } else {
        file = ops.Open(path, "wb");
        if (!file)
            return Failure(TapeFileStatus::CannotCreate, "Error. Cannot create file " + path + ".");
    }

    // Cleared so that an old error is not reported; if a write fails without setting errno, the
    // message falls back to EIO.
    errno = 0;
    bool ok = true;
    for (const auto &line : lines) {
        if (std::fwrite(line.data(), 1, line.size(), file) != line.size()
            || std::fwrite("\r\n", 1, 2, file) != 2) {
            ok = false;
            break;
        }
    }
    // Buffered bytes reach the system here, so a full disk may show only now. errno is read before
    // fclose can replace it.
    if (std::fflush(file) != 0)
        ok = false;
    int writeErrno = errno;
    // The error from closing counts only if nothing failed earlier, so the first cause is the one
    // reported.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        writeErrno = errno;
    }
    if (!ok)
        return Failure(TapeFileStatus::WriteFailed, std::strerror(writeErrno ? writeErrno : EIO));
    return {};
}

// CR, LF and CR LF each end one line: "a\r\nb\n\nc" gives "a", "b", "" and "c". A line end at the
// very end adds no empty line after it.
std::vector<std::string> SplitTapeText(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}
