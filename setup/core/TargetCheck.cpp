// SPDX-License-Identifier: GPL-3.0-or-later
#include "TargetCheck.h"

#include "InstallPaths.h"

// Turns the text typed as installation directory into a verdict: copy, return to the dialog or
// quit. CheckTarget reaches the disk and the user only through TargetHost, and goes from the
// parent to the target itself, then to the free space. Each verdict carries the expanded path.
std::string FreeSpaceMessage(std::int64_t installationSize)
{
    const std::string bytes = std::to_string(installationSize);
    return "Quantora requires at least " + bytes
        + " bytes of disk space.  Be sure that you have at least " + bytes
        + "  bytes free and rerun SETUP.";
}

TargetCheckResult CheckTarget(const std::string &text, const std::string &home,
    const std::string &sourceDir, std::int64_t installationSize, TargetHost &host)
{
    const std::string target = ExpandHome(text, home);
    auto back = [&target] { return TargetCheckResult { TargetVerdict::BackToDialog, target }; };

    const auto parent = ParentDirectory(target);
    if (!parent || !host.DirectoryExists(*parent)) {
        host.Error(kInvalidPathMessage);
        return back();
    }
    const bool exists = host.DirectoryExists(target);
    const bool root = IsRootPath(target);
    if (exists && root && !host.Confirm(target + " is the root directory. Proceed?"))
        return back();
    if (exists && host.SameDirectory(target, sourceDir)) {
        host.Error(kSameDirectoryMessage);
        return back();
    }
    // A confirmed root skips this question, having been asked about above, and goes straight to
    // the space check.
    if (exists && !root) {
        if (!host.Confirm(target + " already exits. Proceed?"))
            return back();
    } else if (!exists && !host.CreateDirectory(target)) {
        host.Error("Cannot create " + target + ". Invalid path . . .");
        return back();
    }
    // Measured last, when the target is sure to exist. A negative result means the space is
    // unknown and counts as too little.
    const std::int64_t free = host.FreeSpace(target);
    if (free < 0 || free < installationSize) {
        host.Error(FreeSpaceMessage(installationSize));
        return { TargetVerdict::Quit, target };
    }
    return { TargetVerdict::Copy, target };
}
