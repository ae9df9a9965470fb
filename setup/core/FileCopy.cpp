// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCopy.h"

#include "InstallPaths.h"

#include <cerrno>
#include <cstring>

namespace {

// Copies the installer's files one by one through FileApi, reporting to the windows through
// CopyHost. RunCopyStep sets the order, messages and pauses, and calls CopyOneFile for each file
// with the total the overall gauge should reach. CopyOneFile writes to a temporary name and
// renames it last, so the target name changes only after a full copy. FileApi's negative codes
// become messages in Failure, and a CopyResult that is not Done ends the step, except for a failed
// icon.
CopyResult Failure(const char *what, const std::string &path, long code)
{
    return { CopyResult::Status::Failed,
        std::string(what) + " " + path + ": " + std::strerror(static_cast<int>(-code)) + "." };
}

// Passes on only the abort question, so a copy made through it leaves the messages and gauges
// alone but can still be stopped.
class QuietHost : public CopyHost
{
public:
    explicit QuietHost(CopyHost &outer)
        : host(outer)
    {
    }
    void SetMessage(const std::string &) override { }
    void SetCopyText(const std::string &) override { }
    void ShowCopyDialog() override { }
    void SetFileGauge(int) override { }
    void SetTotalGauge(int) override { }
    void Pause(int) override { }
    bool AbortRequested() override { return host.AbortRequested(); }

private:
    CopyHost &host;
};

} // namespace

FileSizes InstallFileSizes(FileApi &api, const std::string &sourceDir)
{
    FileSizes sizes {};
    for (std::size_t i = 0; i < kInstallFiles.size(); ++i) {
        const std::int64_t size = api.Size(JoinPath(sourceDir, kInstallFiles[i].name));
        sizes[i] = size < 0 ? -1 : size;
    }
    return sizes;
}

CopyResult CopyOneFile(FileApi &api, CopyHost &host, const std::string &name,
    const std::string &sourceDir, const std::string &targetDir, std::int64_t runningTotal,
    std::int64_t installationSize)
{
    const std::string source = JoinPath(sourceDir, name);
    const std::string target = JoinPath(targetDir, name);
    // Used only for the gauge: the loop below ends at an empty read, not at this size.
    const std::int64_t size = api.Size(source);
    unsigned mode = 0;
    // The source is opened first because its permission bits are needed to create the temporary
    // file.
    const int in = api.OpenRead(source, mode);
    if (in < 0)
        return Failure("Cannot read", source, in);
    std::string temporary;
    const int out = api.CreateBeside(target, mode, temporary);
    if (out < 0) {
        api.Close(in);
        return Failure("Cannot write", target, out);
    }
    host.SetFileGauge(0);

    bool outOpen = true;
    auto giveUp = [&](CopyResult result) {
        api.Close(in);
        if (outOpen)
            api.Close(out);
        api.Remove(temporary);
        return result;
    };
    char buffer[kCopyBufferSize];
    std::int64_t copied = 0;
    for (;;) {
        const long got = api.Read(in, buffer, sizeof buffer);
        if (got < 0)
            return giveUp(Failure("Cannot read", source, got));
        // A short write is retried for the rest of the block, so a full disk shows up as its
        // error instead of a silently truncated program.
        for (long done = 0; done < got;) {
            const long put = api.Write(out, buffer + done, static_cast<std::size_t>(got - done));
            // A write that takes nothing counts as a full disk; otherwise this loop would never
            // end.
            if (put <= 0)
                return giveUp(Failure("Cannot write", target, put < 0 ? put : -ENOSPC));
            done += put;
            copied += put;
        }
        // Also after the final empty read, so an empty file ends on 100 %.
        host.SetFileGauge(FilePercent(copied, size));
        // Asked after the final empty read as well, so an abort during the last block still comes
        // before the rename.
        if (host.AbortRequested())
            return giveUp({ CopyResult::Status::Aborted, {} });
        if (got == 0)
            break;
    }
    api.Close(in);
    if (const int synced = api.Sync(out); synced < 0)
        return giveUp(Failure("Cannot write", target, synced));
    outOpen = false;
    if (const int closed = api.Close(out); closed < 0)
        return giveUp(Failure("Cannot write", target, closed));
    // Both handles are closed by now, so only the temporary file is left to remove.
    if (const int renamed = api.Rename(temporary, target); renamed < 0) {
        api.Remove(temporary);
        return Failure("Cannot write", target, renamed);
    }
    host.SetTotalGauge(OverallPercent(runningTotal, installationSize));
    return {};
}

CopyResult RunCopyStep(FileApi &api, CopyHost &host, const std::string &sourceDir,
    const std::string &targetDir, const FileSizes &sizes)
{
    const std::int64_t installationSize = InstallationSize(sizes);
    host.SetMessage(AreaMessage(kCopyMessages[0]));
    std::int64_t runningTotal = 0;
    auto paused = [&host](int seconds) {
        host.Pause(seconds);
        return !host.AbortRequested();
    };
    for (std::size_t i = 0; i < kInstallFiles.size(); ++i) {
        host.SetCopyText(kInstallFiles[i].copyText);
        if (i == 0 || i == 2)
            host.ShowCopyDialog();
        // Added before the copy, because CopyOneFile sets the overall gauge from this total when
        // the file is finished. Sizes of 100 and 300 without allowances would pass 100, then 400.
        runningTotal += sizes[i] + kInstallFiles[i].allowance;
        const CopyResult copied = CopyOneFile(
            api, host, kInstallFiles[i].name, sourceDir, targetDir, runningTotal, installationSize);
        if (!copied.Done())
            return copied;
        if (i + 1 < kInstallFiles.size()) {
            if (!paused(2))
                return { CopyResult::Status::Aborted, {} };
            // Message 0 is shown before the first file, 1 and 2 after the first two files, and 3
            // after the last one.
            if (i < 2)
                host.SetMessage(AreaMessage(kCopyMessages[i + 1]));
        } else {
            // Without the icon the menu items simply have none.
            if (api.Size(JoinPath(sourceDir, kIconFile)) >= 0) {
                QuietHost quiet(host);
                // Only an abort counts here; a failed icon copy is ignored. The 0 and 1 feed just
                // the overall gauge, which the quiet host drops.
                if (CopyOneFile(api, quiet, kIconFile, sourceDir, targetDir, 0, 1).status
                    == CopyResult::Status::Aborted)
                    return { CopyResult::Status::Aborted, {} };
            }
            host.SetMessage(AreaMessage(kCopyMessages[3]));
            if (!paused(2))
                return { CopyResult::Status::Aborted, {} };
        }
    }
    return {};
}
