// SPDX-License-Identifier: GPL-3.0-or-later
#include "Opening.h"

#include "Drive.h"
#include "SetupLook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

TInstallDlg::TInstallDlg()
{
    setObjectName("InstallDlg");
    setWindowTitle("Vornic Installation");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    SetBackground(this, kBlue);
}

void TInstallDlg::SetWindows(TDrivesDlg *drives, QWidget *copy, QWidget *group)
{
    drivesDlg = drives;
    copyDlg = copy;
    groupDlg = group;
}

void TInstallDlg::ShowFullScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showMaximized();
}

void TInstallDlg::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), kBlue);
    // Showing and raising windows from inside a paint event is not safe; do it just after.
    if (!paintQueued) {
        paintQueued = true;
        QTimer::singleShot(0, this, [this] {
            paintQueued = false;
            RunHandler(this, [this] { FormPaint(); });
        });
    }
}

void TInstallDlg::closeEvent(QCloseEvent *event)
{
    if (drivesDlg && drivesDlg->Copying()) {
        drivesDlg->CancelBtnClick();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TInstallDlg::FormPaint()
{
    // A message box of the installer stays on top of everything else.
    if (!drivesDlg || QApplication::activeModalWidget())
        return;
    const bool wasHidden = !drivesDlg->isVisible();
    drivesDlg->show();
    drivesDlg->raise();
    // The copy and group dialogs are always above the installation dialog.
    for (QWidget *window : { copyDlg, groupDlg })
        if (window && window->isVisible())
            window->raise();
    if (wasHidden && !(groupDlg && groupDlg->isVisible()))
        drivesDlg->activateWindow();
}
