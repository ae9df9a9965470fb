// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileCopy.h"

#include <cstdint>
#include <string>

// The real file system behind the checks and the copy.

bool DirectoryExistsAt(const std::string &path);
// Both exist and are one directory once links are resolved.
bool SameDirectoryAt(const std::string &a, const std::string &b);
// One level (mkdir), so a missing parent is a failure.
bool MakeDirectory(const std::string &path);
// f_bavail * f_frsize as a 64-bit count; -1 when statvfs fails.
std::int64_t FreeBytesAt(const std::string &path);
// The blocks-times-size product without overflow (counts beyond 2^63 are held there).
std::int64_t FreeBytes(std::uint64_t blocks, std::uint64_t blockSize);
std::string CurrentDirectory();

class PosixFileApi : public FileApi
{
public:
    std::int64_t Size(const std::string &path) override;
    int OpenRead(const std::string &path, unsigned &mode) override;
    int CreateBeside(const std::string &path, unsigned mode, std::string &temporary) override;
    long Read(int handle, char *buffer, std::size_t size) override;
    long Write(int handle, const char *buffer, std::size_t size) override;
    int Sync(int handle) override;
    int Close(int handle) override;
    int Rename(const std::string &from, const std::string &to) override;
    void Remove(const std::string &path) override;
};
