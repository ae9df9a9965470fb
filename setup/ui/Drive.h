// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TCopyDlg;
class TGroupDlg;
class TInstallDlg;

// Waits the given number of seconds, or until stopEarly returns true; the windows stay drawn
// and the enabled controls keep taking input.
using PauseFunction = std::function<void(int seconds, const std::function<bool()> &stopEarly)>;
void WallClockPause(int seconds, const std::function<bool()> &stopEarly = {});

// The installation dialog: where to install, the checks, and the copy step.
class TDrivesDlg : public QDialog
{
    Q_OBJECT

public:
    TDrivesDlg(TInstallDlg *background, PauseFunction pause = WallClockPause);
    void SetWindows(TCopyDlg *copy, TGroupDlg *group);

    // The target directory as typed (or as completed by the checks).
    QString TargetText() const;

    void FormCreate();
    void OKBtnClick();
    // During the copy: stops it after the current block, then ends the installer.
    void CancelBtnClick();
    bool Copying() const { return copying; }

    QLabel *Label1, *Label2, *Label3;
    QLineEdit *Edit1, *Edit2;
    QPushButton *OKBtn, *CancelBtn, *HelpBtn;

public slots:
    // Closing from the window menu or with Escape leaves the dialog up: only OK and Abort
    // end it.
    void reject() override { }

private:
    void SetFieldsVisible(bool visible);
    void SetBusy(bool busy);
    void SetCopying(bool copying);

    TInstallDlg *installDlg;
    TCopyDlg *copyDlg = nullptr;
    TGroupDlg *groupDlg = nullptr;
    PauseFunction pause;
    // While the copy runs only Abort takes a click, and it ends the copy after the current
    // block.
    bool copying = false;
    bool abortRequested = false;
    friend class DrivesCopyHost;
};
