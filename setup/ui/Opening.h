// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class TDrivesDlg;

// The blue background that covers the screen; the installer's main window.
class TInstallDlg : public QWidget
{
    Q_OBJECT

public:
    TInstallDlg();
    // The installer's other windows, kept above the background in this order.
    void SetWindows(TDrivesDlg *drives, QWidget *copy, QWidget *group);
    void ShowFullScreen();

    // Each paint brings the installation dialog back to the front.
    void FormPaint();

protected:
    void paintEvent(QPaintEvent *event) override;
    // Closed during the copy, the installer ends as by Abort once the copy has stopped.
    void closeEvent(QCloseEvent *event) override;

private:
    TDrivesDlg *drivesDlg = nullptr;
    QWidget *copyDlg = nullptr;
    QWidget *groupDlg = nullptr;
    bool paintQueued = false;
};
