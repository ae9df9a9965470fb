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
    // Creates a new file under a name of its own in the folder of path (never through a link,
    // never over an existing file) with exactly these permission bits; temporary receives its
    // name.
    virtual int CreateBeside(const std::string &path, unsigned mode, std::string &temporary) = 0;
    virtual long Read(int handle, char *buffer, std::size_t size) = 0;
    virtual long Write(int handle, const char *buffer, std::size_t size) = 0;
    // Flushes a written file to the disk.
    virtual int Sync(int handle) = 0;
    virtual int Close(int handle) = 0;
    // Puts from in place of to: a file or link named to is replaced itself, whatever it
    // points to is left alone, and a running program keeps running from its old copy.
    virtual int Rename(const std::string &from, const std::string &to) = 0;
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
    // Asked after every block and every pause: true once the user has asked to abort.
    virtual bool AbortRequested() = 0;
};

inline constexpr std::size_t kCopyBufferSize = 4096;

struct CopyResult {
    enum class Status { Done, Failed, Aborted };
    Status status = Status::Done;
    // For a failure: the file's path and the system's reason, ready for the error box.
    std::string message;
    bool Done() const { return status == Status::Done; }
};

// The sizes of the listed files in sourceDir (-1 for a file that is not found).
FileSizes InstallFileSizes(FileApi &api, const std::string &sourceDir);

// Copies one file through one 4096-byte buffer into a temporary file beside the target,
// updating the per-file gauge after each block, then renames it over the target name and sets
// the overall gauge. On a failure or an abort the temporary file is removed and the target
// name is as it was.
CopyResult CopyOneFile(FileApi &api, CopyHost &host, const std::string &name,
    const std::string &sourceDir, const std::string &targetDir, std::int64_t runningTotal,
    std::int64_t installationSize);

// Copies the listed files in order with the messages and pauses between them. Stops at the
// first failure or abort (files already copied stay).
CopyResult RunCopyStep(FileApi &api, CopyHost &host, const std::string &sourceDir,
    const std::string &targetDir, const FileSizes &sizes);
