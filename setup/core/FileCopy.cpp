// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCopy.h"

#include "InstallPaths.h"

#include <cerrno>
#include <cstring>

namespace {

std::string ErrorText(long code) { return std::strerror(static_cast<int>(-code)); }

class QuietHost : public CopyHost
{
public:
    void SetMessage(const std::string &) override { }
    void SetCopyText(const std::string &) override { }
    void ShowCopyDialog() override { }
    void SetFileGauge(int) override { }
    void SetTotalGauge(int) override { }
    void Pause(int) override { }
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

std::string CopyOneFile(FileApi &api, CopyHost &host, const std::string &name,
    const std::string &sourceDir, const std::string &targetDir, std::int64_t runningTotal,
    std::int64_t installationSize)
{
    const std::string source = JoinPath(sourceDir, name);
    const std::string target = JoinPath(targetDir, name);
    const std::int64_t size = api.Size(source);
    unsigned mode = 0;
    const int in = api.OpenRead(source, mode);
    if (in < 0)
        return ErrorText(in);
    const int out = api.Create(target, mode);
    if (out < 0) {
        api.Close(in);
        return ErrorText(out);
    }
    host.SetFileGauge(0);

    auto fail = [&](long code, bool outOpen) {
        api.Close(in);
        if (outOpen)
            api.Close(out);
        api.Remove(target);
        return ErrorText(code);
    };
    char buffer[kCopyBufferSize];
    std::int64_t copied = 0;
    for (;;) {
        const long got = api.Read(in, buffer, sizeof buffer);
        if (got < 0)
            return fail(got, true);
        // A short write is retried for the rest of the block, so a full disk shows up as its
        // error instead of a silently truncated program.
        for (long done = 0; done < got;) {
            const long put = api.Write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0)
                return fail(put, true);
            if (put == 0)
                return fail(-ENOSPC, true);
            done += put;
            copied += put;
        }
        // Also after the final empty read, so an empty file ends on 100 %.
        host.SetFileGauge(FilePercent(copied, size));
        if (got == 0)
            break;
    }
    api.Close(in);
    if (const int closed = api.Close(out); closed < 0)
        return fail(closed, false);
    host.SetTotalGauge(OverallPercent(runningTotal, installationSize));
    return {};
}

std::string RunCopyStep(FileApi &api, CopyHost &host, const std::string &sourceDir,
    const std::string &targetDir, const FileSizes &sizes)
{
    const std::int64_t installationSize = InstallationSize(sizes);
    host.SetMessage(AreaMessage(kCopyMessages[0]));
    std::int64_t runningTotal = 0;
    for (std::size_t i = 0; i < kInstallFiles.size(); ++i) {
        host.SetCopyText(kInstallFiles[i].copyText);
        if (i == 0 || i == 2)
            host.ShowCopyDialog();
        runningTotal += sizes[i] + kInstallFiles[i].allowance;
        const std::string error = CopyOneFile(
            api, host, kInstallFiles[i].name, sourceDir, targetDir, runningTotal, installationSize);
        if (!error.empty())
            return error;
        if (i + 1 < kInstallFiles.size()) {
            host.Pause(2);
            if (i < 2)
                host.SetMessage(AreaMessage(kCopyMessages[i + 1]));
        } else {
            // Without the icon the menu items simply have none.
            if (api.Size(JoinPath(sourceDir, kIconFile)) >= 0) {
                QuietHost quiet;
                CopyOneFile(api, quiet, kIconFile, sourceDir, targetDir, 0, 1);
            }
            host.SetMessage(AreaMessage(kCopyMessages[3]));
            host.Pause(2);
        }
    }
    return {};
}
