// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// What the checks before copying need from the system and from the user.
class TargetHost
{
public:
    virtual ~TargetHost() = default;
    virtual bool DirectoryExists(const std::string &path) = 0;
    // Whether both name one directory (links resolved, trailing "/" ignored).
    virtual bool SameDirectory(const std::string &a, const std::string &b) = 0;
    // Creates one directory level below an existing parent.
    virtual bool CreateDirectory(const std::string &path) = 0;
    // Free bytes on the file system holding path, or -1 when that cannot be determined.
    virtual std::int64_t FreeSpace(const std::string &path) = 0;
    virtual void Error(const std::string &text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool Confirm(const std::string &text) = 0;
};

enum class TargetVerdict { Copy, BackToDialog, Quit };

struct TargetCheckResult {
    TargetVerdict verdict;
    // The target as checked: the typed text with a leading "~" taken from the home directory.
    std::string target;
};

// The checks made when OK is pressed, in order: a valid existing parent, the root question,
// the source directory, the exists question or the creation, the free space. Messages and
// questions go to the host; nothing is created unless every earlier check passed.
TargetCheckResult CheckTarget(const std::string &text, const std::string &home,
    const std::string &sourceDir, std::int64_t installationSize, TargetHost &host);

std::string FreeSpaceMessage(std::int64_t installationSize);

inline constexpr const char *kInvalidPathMessage = "The path you specified is not valid . . .";
inline constexpr const char *kSameDirectoryMessage =
    "The source and destination directories cannot be the same!";
