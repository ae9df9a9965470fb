// SPDX-License-Identifier: GPL-3.0-or-later
#include "PosixSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// Answers questions about directories and free space, and implements FileApi on POSIX descriptors.
// Where a PosixFileApi method reports failure, it returns the negated errno, so a result of zero
// or more is a descriptor, a count or plain success. Descriptors from OpenRead and CreateBeside
// belong to the caller, who ends them with Close. CreateBeside puts its temporary file in the
// final file's directory, so Rename stays within one directory.
bool DirectoryExistsAt(const std::string &path)
{
    struct stat st {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SameDirectoryAt(const std::string &a, const std::string &b)
{
    struct stat sa {
    }, sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return false;
    // Inode numbers repeat between file systems, so the device must match too. One S_ISDIR test is
    // enough, because equal numbers mean the same object.
    return S_ISDIR(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool MakeDirectory(const std::string &path) { return ::mkdir(path.c_str(), 0777) == 0; }

std::int64_t FreeBytes(std::uint64_t blocks, std::uint64_t blockSize)
{
    constexpr auto kMax = static_cast<std::uint64_t>(INT64_MAX);
    // Dividing first finds an overflow without causing it: with 4096-byte blocks the limit is
    // 2251799813685247 blocks, and one more returns INT64_MAX. The zero test protects the
    // division.
    if (blockSize != 0 && blocks > kMax / blockSize)
        return INT64_MAX;
    return static_cast<std::int64_t>(blocks * blockSize);
}

std::int64_t FreeBytesAt(const std::string &path)
{
    struct statvfs fs {
    };
    if (::statvfs(path.c_str(), &fs) != 0)
        return -1;
    // f_bavail leaves out blocks reserved for the superuser, and it is counted in units of
    // f_frsize, not f_bsize.
    return FreeBytes(fs.f_bavail, fs.f_frsize);
}

std::string CurrentDirectory()
{
    std::unique_ptr<char, decltype(&std::free)> dir(::getcwd(nullptr, 0), &std::free);
    return dir ? std::string(dir.get()) : std::string();
}

std::int64_t PosixFileApi::Size(const std::string &path)
{
    struct stat st {
    };
    if (::stat(path.c_str(), &st) != 0)
        return -errno;
    return static_cast<std::int64_t>(st.st_size);
}

int PosixFileApi::OpenRead(const std::string &path, unsigned &mode)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    struct stat st {
    };
    if (::fstat(fd, &st) != 0) {
        // The error is saved first because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return -error;
    }
    mode = static_cast<unsigned>(st.st_mode & 07777);
    return fd;
}

int PosixFileApi::CreateBeside(const std::string &path, unsigned mode, std::string &temporary)
{
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Shared by all calls, so a later call in this process does not start again from names already
    // used.
    static unsigned counter = 0;
    int fd = -1;
    // O_EXCL with O_NOFOLLOW: a link or file planted under the temporary name is never
    // opened; the next name is tried instead.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // For "/opt/q/SETUP" in process 812 the first name is "/opt/q/.SETUP.812.1.tmp".
        temporary = dir + "." + name + "." + std::to_string(::getpid()) + "."
            + std::to_string(++counter) + ".tmp";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already taken is worth another try; other errors would recur under a new
        // name.
        if (fd < 0 && errno != EEXIST)
            return -errno;
    }
    if (fd < 0)
        return -EEXIST;
    // The copy gets the source's bits less the umask, as cp gives them, so the programs stay
    // executable.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The file was created as 0600, so its final bits are set here. With a umask of 022, a source
    // mode of 0777 becomes 0755; the 0777 mask drops set-id and sticky bits.
    if (::fchmod(fd, static_cast<mode_t>(mode & 0777) & ~mask) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return -error;
    }
    return fd;
}

long PosixFileApi::Read(int handle, char *buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(handle, buffer, size);
        if (got >= 0)
            return static_cast<long>(got);
        if (errno != EINTR)
            return -errno;
    }
}

long PosixFileApi::Write(int handle, const char *buffer, std::size_t size)
{
    for (;;) {
        // Only an interrupted call is repeated. A short write is returned as it is, so the caller
        // must write the rest.
        const ssize_t put = ::write(handle, buffer, size);
        if (put >= 0)
            return static_cast<long>(put);
        if (errno != EINTR)
            return -errno;
    }
}

int PosixFileApi::Sync(int handle) { return ::fsync(handle) == 0 ? 0 : -errno; }

int PosixFileApi::Close(int handle) { return ::close(handle) == 0 ? 0 : -errno; }

int PosixFileApi::Rename(const std::string &from, const std::string &to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : -errno;
}

void PosixFileApi::Remove(const std::string &path) { ::unlink(path.c_str()); }
