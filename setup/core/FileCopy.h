// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InstallFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Byte-stream file access for the copy. Every call returns a non-negative result or -errno.
class FileApi
{
public:
    virtual ~FileApi() = default;
    virtual std::int64_t Size(const std::string &path) = 0;
    // Opens for reading; mode receives the file's permission bits.
    virtual int OpenRead(const std::string &path, unsigned &mode) = 0;
    // Creates or truncates the file and gives it exactly these permission bits.
    virtual int Create(const std::string &path, unsigned mode) = 0;
    virtual long Read(int handle, char *buffer, std::size_t size) = 0;
    virtual long Write(int handle, const char *buffer, std::size_t size) = 0;
    virtual int Close(int handle) = 0;
    virtual void Remove(const std::string &path) = 0;
};

// The copy step's view of the windows.
class CopyHost
{
public:
    virtual ~CopyHost() = default;
    virtual void SetMessage(const std::string &text) = 0; // installation dialog's message area
    virtual void SetCopyText(const std::string &text) = 0;
    virtual void ShowCopyDialog() = 0;
    virtual void SetFileGauge(int percent) = 0;
    virtual void SetTotalGauge(int percent) = 0;
    virtual void Pause(int seconds) = 0;
};

inline constexpr std::size_t kCopyBufferSize = 4096;

// The sizes of the listed files in sourceDir (-1 for a file that is not found).
FileSizes InstallFileSizes(FileApi &api, const std::string &sourceDir);

// Copies one file through one 4096-byte buffer, updating the per-file gauge after each block
// and the overall gauge at the end. Returns the system's error text of the first failure, or
// an empty text; a file that could not be copied completely is removed again.
std::string CopyOneFile(FileApi &api, CopyHost &host, const std::string &name,
    const std::string &sourceDir, const std::string &targetDir, std::int64_t runningTotal,
    std::int64_t installationSize);

// Copies the listed files in order with the messages and pauses between them. Stops at the
// first failure and returns its error text (files already copied stay); empty on success.
std::string RunCopyStep(FileApi &api, CopyHost &host, const std::string &sourceDir,
    const std::string &targetDir, const FileSizes &sizes);
