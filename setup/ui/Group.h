// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDrivesDlg;
class TInstallDlg;

// Offers the program group for the installed calculator and creates it in the desktop menu.
class TGroupDlg : public QDialog
{
    Q_OBJECT

public:
    TGroupDlg(TInstallDlg *background, TDrivesDlg *drives);

    void FormActivate();
    void OKBtnClick();
    void CancelBtnClick();

    QComboBox *ComboBox1;
    QLineEdit *Edit1, *Edit2;
    QPlainTextEdit *Memo1;
    QPushButton *OKBtn, *CancelBtn, *HelpBtn;

public slots:
    // Escape and the window's close box act as Cancel.
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    std::string TargetDir() const;

    TInstallDlg *installDlg;
    TDrivesDlg *drivesDlg;
    // The connection error is shown once, not on every reactivation its own box causes.
    bool connectErrorShown = false;
};
