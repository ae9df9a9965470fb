// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps calling write because one call may take only part of the data; a signal that interrupts it
// is retried. A result of 0 counts as failure, so the loop cannot spin. Empty bytes succeed
// without a call.
bool WriteAll(const int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Flushes the folder's entry for a renamed file. Failure is ignored because the new content is
// already in place by then.
void SyncDirectory(const std::string &dir)
{
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

std::string DirectoryOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/A.INI" gives "/", while "/x/A.INI" gives "/x".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".CUSTOM.INI.<pid>.<n>.tmp" beside the file: the name a temporary copy of it is written
// under.
std::string TemporaryPrefix(const std::string &target)
{
    const std::string dir = DirectoryOf(target);
    // The root is dropped here so that "/A.INI" gives "/.A.INI." and not a doubled slash.
    // RemoveLeftoversOf matches this same prefix, so the two must change together.
    return (dir == "/" ? "" : dir) + "/." + NameOf(target) + ".";
}

// When the folder refuses a new file or the rename, but the file itself may be written (a
// shared program folder, a sticky folder), the file is rewritten where it is. A failure half
// way puts the old bytes back.
bool RewriteInPlace(const std::string &target, std::string_view bytes)
{
    const int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The old content is held in memory before the first write, since it is the only copy to
    // restore from.
    std::string old;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        old.append(buffer, static_cast<std::size_t>(n));
    }
    // Truncation comes after the write so that shorter data leaves no tail: 10 bytes written over
    // 25 are cut to 10. The first step that fails skips the others.
    auto putAll = [fd](std::string_view data) {
        return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, data)
            && ::ftruncate(fd, static_cast<off_t>(data.size())) == 0 && ::fsync(fd) == 0;
    };
    bool ok = putAll(bytes);
    if (!ok)
        putAll(old);
    // close stands first so that it runs even after a failed write. A restored file still reports
    // false.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// Only a refusal of permission leads to the in-place rewrite; other errors, such as a full disk,
// do not.
bool FolderRefused(int error) { return error == EACCES || error == EPERM; }

bool AllDigits(std::string_view s)
{
    return !s.empty()
        && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void RemoveLeftoversOf(const std::string &target)
{
    const std::string dir = DirectoryOf(target);
    const std::string prefix = "." + NameOf(target) + ".";
    DIR *d = ::opendir(dir.c_str());
    if (!d)
        return;
    const std::string own = std::to_string(::getpid());
    const std::time_t now = std::time(nullptr);
    while (const dirent *entry = ::readdir(d)) {
        const std::string_view name(entry->d_name);
        // The 4 is the length of ".tmp". Requiring more than prefix and suffix keeps the middle
        // part non-empty.
        if (name.size() <= prefix.size() + 4 || name.substr(0, prefix.size()) != prefix
            || name.substr(name.size() - 4) != ".tmp")
            continue;
        // With the prefix ".CUSTOM.INI.", the name ".CUSTOM.INI.812.3.tmp" leaves "812.3": process
        // 812, counter 3. This process's own files are skipped whatever their age.
        const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        const std::size_t dot = middle.find('.');
        if (dot == std::string_view::npos || !AllDigits(middle.substr(0, dot))
            || !AllDigits(middle.substr(dot + 1)) || middle.substr(0, dot) == own)
            continue;
        const std::string full = (dir == "/" ? "" : dir) + "/" + std::string(name);
        struct stat st {
        };
        if (::lstat(full.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        // A writer lives for milliseconds: a file of a process that is gone, or one a minute
        // old, is left from a run that was killed half-way.
        errno = 0;
        const long pid = std::strtol(std::string(middle.substr(0, dot)).c_str(), nullptr, 10);
        // Signal 0 only tests for existence, and EPERM means the process exists under another
        // user. The range check precedes the cast, and keeps out 0, which would address the whole
        // process group. As numbers are reused, a live process alone does not protect an old file.
        const bool writerAlive = pid > 0 && pid <= INT_MAX
            && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        if (writerAlive && now - st.st_mtime < 60)
            continue;
        ::unlink(full.c_str());
    }
    ::closedir(d);
}

} // namespace

// A symbolic link stays a link: the file at the end of the chain is the one rewritten, or
// created when the link dangles. A chain too long ends on a link, which then cannot be read.
std::string ResolveLinks(const std::string &path)
{
    std::string current = path;
    // The bound also ends a cycle of links.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {
        };
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        // The extra byte reveals a cut-off read: a link text that fills the whole buffer may be
        // incomplete and is not followed. 255 serves where the system reports no length.
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return current;
        target.resize(static_cast<std::size_t>(n));
        if (target.front() != '/') {
            const std::size_t slash = current.rfind('/');
            // A relative link counts from the link's own folder: "/a/b.ini" pointing to "../c.ini"
            // gives "/a/../c.ini".
            target = slash == std::string::npos ? target : current.substr(0, slash + 1) + target;
        }
        current = target;
    }
    return current;
}

// The temporary file lies beside the resolved target because rename replaces a file atomically
// only within one file system. Data is synced before the rename and the folder after it, so the
// name does not come to stand for unwritten content.
bool ReplaceFileAtomically(const std::string &path, std::string_view bytes)
{
    const std::string target = ResolveLinks(path);
    struct stat old {
    };
    // Only an existing regular file passes on its mode and may be rewritten in place.
    const bool exists = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    static unsigned counter = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TemporaryPrefix(target) + std::to_string(::getpid()) + "."
            + std::to_string(++counter) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // A name already taken is retried with the next counter value; any other error ends the
        // attempts at once.
        if (fd < 0 && errno != EEXIST)
            return exists && FolderRefused(errno) && RewriteInPlace(target, bytes);
    }
    if (fd < 0)
        return false;

    // The old mode is set explicitly because the umask has reduced the one given to open. A new
    // file keeps the reduced mode.
    bool ok = (!exists || ::fchmod(fd, old.st_mode & 07777) == 0) && WriteAll(fd, bytes)
        && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        // Saved first, since unlink may change errno.
        const int error = errno;
        ::unlink(temp.c_str());
        return exists && FolderRefused(error) && RewriteInPlace(target, bytes);
    }
    SyncDirectory(DirectoryOf(target));
    return true;
}

void RemoveAtomicLeftovers(const std::string &path)
{
    RemoveLeftoversOf(path);
    const std::string target = ResolveLinks(path);
    // Temporary files are made beside the link's target, so that folder is searched too; without a
    // link, one pass covers both.
    if (target != path)
        RemoveLeftoversOf(target);
}
