// SPDX-License-Identifier: GPL-3.0-or-later
#include "Copy.h"
#include "Drive.h"
#include "Group.h"
#include "Opening.h"

#include <QApplication>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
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
