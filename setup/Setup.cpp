// SPDX-License-Identifier: GPL-3.0-or-later
#include "Copy.h"
#include "Drive.h"
#include "Group.h"
#include "LayoutReport.h"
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

// Starts the installer: the command line is settled first, then four windows are built, linked to
// one another and handed to Qt's event loop. With --layout the same windows are built off screen,
// their layout is printed, and the event loop is never entered. A standard exception from building
// the windows or from the loop ends as one line on stderr and exit code 1.
constexpr ProgramOption kOptions[] = {
    { "--layout", "print where every control of the installer's windows lies, and exit" },
};

const CommandLineSpec kCommandLine {
    .defaultName = "SETUP",
    .versionLine = "SETUP (Quantora installer) " QUANTORA_VERSION,
    .description =
        "Installs the Quantora calculator from the current directory into a folder of your\n"
        "choice and adds it to the desktop's applications menu.\n",
    .notes = "Qt's own options, such as -platform, are passed to Qt.\n",
    .options = kOptions,
};

} // namespace

int main(int argc, char **argv)
{
    const CommandLineOutcome commandLine = HandleCommandLine(argc, argv, kCommandLine);
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    try {
        // The windows are made, measured and never shown: no display needed.
        if (commandLine.option == "--layout")
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt picks its platform while this object is built, so the environment variable has to be
        // set before it.
        QApplication app(argc, argv);
        TInstallDlg installDlg;
        TDrivesDlg drivesDlg(&installDlg);
        TCopyDlg copyDlg(&installDlg);
        TGroupDlg groupDlg(&installDlg, &drivesDlg);
        if (commandLine.option == "--layout")
            return PrintLayoutReport(stdout, { &installDlg, &drivesDlg, &copyDlg, &groupDlg });
        // drivesDlg was built before the copy and group windows existed, so the links follow once
        // all four do.
        drivesDlg.SetWindows(&copyDlg, &groupDlg);
        installDlg.SetWindows(&drivesDlg, &copyDlg, &groupDlg);
        installDlg.ShowFullScreen();
        return app.exec();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "SETUP: %s\n", error.what());
        return 1;
    }
}
