// SPDX-License-Identifier: GPL-3.0-or-later
#include "Copy.h"
#include "Drive.h"
#include "Group.h"
#include "Opening.h"
#include "shared/CommandLine.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>
#include <optional>
#include <string_view>

namespace {

const CommandLineSpec kCommandLine {
    .defaultName = "SETUP",
    .versionLine = "SETUP (Quantora installer) " QUANTORA_VERSION,
    .description =
        "Installs the Quantora calculator from the current directory into a folder of your\n"
        "choice and adds it to the desktop's applications menu.\n",
    .notes = "Qt's own options, such as -platform, are passed to Qt.\n",
};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> exitCode = HandleCommandLine(argc, argv, kCommandLine).exitCode)
        return *exitCode;
    try {
        QApplication app(argc, argv);
        TInstallDlg installDlg;
        TDrivesDlg drivesDlg(&installDlg);
        TCopyDlg copyDlg(&installDlg);
        TGroupDlg groupDlg(&installDlg, &drivesDlg);
        drivesDlg.SetWindows(&copyDlg, &groupDlg);
        installDlg.SetWindows(&drivesDlg, &copyDlg, &groupDlg);
        installDlg.ShowFullScreen();
        return app.exec();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "SETUP: %s\n", error.what());
        return 1;
    }
}
