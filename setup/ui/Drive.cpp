// SPDX-License-Identifier: GPL-3.0-or-later
#include "Drive.h"

#include "ControlTable.h"
#include "Copy.h"
#include "FileCopy.h"
#include "Gauge.h"
#include "Group.h"
#include "InstallFiles.h"
#include "InstallPaths.h"
#include "Opening.h"
#include "PosixSystem.h"
#include "SetupLook.h"
#include "TargetCheck.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// Runs the main installation dialog, from the typed target directory to the finished copy.
// OKBtnClick drives it all in one call: CheckTarget talks to the user through DrivesTargetHost,
// then RunCopyStep reports progress through DrivesCopyHost, and success hands over to the group
// dialog. The copy runs on the interface thread, so input arrives only where the host calls
// processEvents. A click on Abort therefore just sets abortRequested, which the host passes back
// to the copy; copying tells CancelBtnClick which of its two meanings applies.
constexpr ControlSpec kControls[] = {
    { "Bevel1", ControlKind::Bevel, 12, 12, 553, 365, nullptr },
    { "Label4", ControlKind::Label, 216, 28, 130, 36, "Quantora", Face::Serif, 32, true, "yellow" },
    { "Label5", ControlKind::Label, 136, 68, 318, 24, "The Scientific/Financial Calculator",
        Face::Sans, 19, true, "lime" },
    { "Label6", ControlKind::Label, 248, 100, 65, 13, "Version 3.0", Face::Sans, 11, true, "lime" },
    { "Label7", ControlKind::Label, 168, 124, 219, 13, "© The Quantora developers", Face::Sans, 11,
        true, "lime" },
    { "Label1", ControlKind::Label, 52, 192, 95, 16, "Installing from:", Face::Sans, 13, true,
        "lime" },
    { "Edit1", ControlKind::Edit, 52, 216, 333, 20, "/" },
    { "Label3", ControlKind::Label, 52, 248, 78, 16, "Installing to:", Face::Sans, 13, true,
        "lime" },
    { "Edit2", ControlKind::Edit, 52, 276, 333, 20, nullptr },
    { "Label2", ControlKind::MessageArea, 36, 308, 509, 57, kWelcomeText, Face::Sans, 13, true,
        "blue", "white" },
    { "OKBtn", ControlKind::Button, 304, 384, 77, 27, "OK" },
    { "CancelBtn", ControlKind::Button, 392, 384, 77, 27, "Abort" },
    { "HelpBtn", ControlKind::Button, 480, 384, 77, 27, "&Help" },
};

constexpr int kClientWidth = 577;
constexpr int kClientHeight = 420;

// The checks' questions and messages as the toolkit's boxes, the file system as it is.
class DrivesTargetHost : public TargetHost
{
public:
    // The dialog is only borrowed, as the parent of the message boxes; it must outlive this
    // object, which OKBtnClick keeps on its stack.
    explicit DrivesTargetHost(QWidget *dialog)
        : parent(dialog)
    {
    }
    bool DirectoryExists(const std::string &path) override { return DirectoryExistsAt(path); }
    bool SameDirectory(const std::string &a, const std::string &b) override
    {
        return SameDirectoryAt(a, b);
    }
    bool CreateDirectory(const std::string &path) override { return MakeDirectory(path); }
    std::int64_t FreeSpace(const std::string &path) override { return FreeBytesAt(path); }
    void Error(const std::string &text) override
    {
        ShowErrorBox(parent, QString::fromStdString(text));
    }
    bool Confirm(const std::string &text) override
    {
        return AskConfirm(parent, QString::fromStdString(text));
    }

private:
    QWidget *parent;
};

} // namespace

// Stays outside the unnamed namespace because Drive.h befriends the global DrivesCopyHost; a class
// of that name inside the namespace would be a different one, without access to pause and
// abortRequested.
class DrivesCopyHost : public CopyHost
{
public:
    DrivesCopyHost(TDrivesDlg *drives, TCopyDlg *copy)
        : drivesDlg(drives)
        , copyDlg(copy)
    {
    }
    void SetMessage(const std::string &text) override
    {
        drivesDlg->Label2->setText(QString::fromStdString(text));
        // setText alone only schedules a paint, which would wait for the next event processing;
        // repaint draws the new text before the copy goes on.
        drivesDlg->Label2->repaint();
    }
    void SetCopyText(const std::string &text) override
    {
        copyDlg->Label1->setText(QString::fromStdString(text));
        copyDlg->Label1->repaint();
    }
    void ShowCopyDialog() override
    {
        copyDlg->show();
        copyDlg->raise();
        // Lets the new window be mapped and drawn.
        QApplication::processEvents();
    }
    void SetFileGauge(int percent) override { copyDlg->Gauge2->SetProgress(percent); }
    void SetTotalGauge(int percent) override { copyDlg->Gauge1->SetProgress(percent); }
    void Pause(int seconds) override
    {
        // The abort flag is also the early stop, so a click on Abort cuts a pause short instead of
        // waiting out its seconds.
        drivesDlg->pause(seconds, [this] { return drivesDlg->abortRequested; });
    }
    bool AbortRequested() override
    {
        // Input is taken here, between blocks, so a click on Abort acts now and not after the
        // copy; every other control of the installer is disabled meanwhile.
        QApplication::processEvents();
        // Read after the events are processed, so a click handled by the call above already counts
        // in this answer.
        return drivesDlg->abortRequested;
    }

private:
    TDrivesDlg *drivesDlg;
    TCopyDlg *copyDlg;
};

// Polls until a deadline on the steady clock, which a change of the system time does not move.
// Events are processed about every 20 ms, and stopEarly is asked before each round, so a click is
// noticed in the next one. An empty stopEarly is tested before it is called, and 0 seconds returns
// without processing any events.
void WallClockPause(int seconds, const std::function<bool()> &stopEarly)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end && !(stopEarly && stopEarly())) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TDrivesDlg::TDrivesDlg(TInstallDlg *background, PauseFunction pauseFunction)
    : QDialog(background)
    , installDlg(background)
    , pause(std::move(pauseFunction))
{
    setObjectName("DrivesDlg");
    setWindowTitle("Installation");
    setWindowFlags(
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint);
    setFixedSize(kClientWidth, kClientHeight);
    SetBackground(this, kNavy);
    for (const ControlSpec &spec : kControls)
        CreateControl(this, spec);
    // The lookups must follow the loop that creates the controls. Label2 is a TMessageArea, found
    // here through its base class QLabel.
    Label1 = Control<QLabel>(this, "Label1");
    Label2 = Control<QLabel>(this, "Label2");
    Label3 = Control<QLabel>(this, "Label3");
    Edit1 = Control<QLineEdit>(this, "Edit1");
    Edit2 = Control<QLineEdit>(this, "Edit2");
    OKBtn = Control<QPushButton>(this, "OKBtn");
    CancelBtn = Control<QPushButton>(this, "CancelBtn");
    HelpBtn = Control<QPushButton>(this, "HelpBtn");
    Label2->setMargin(2);
    // Centred in their boxes, the title and the notice line up with the lines between them.
    for (const char *name : { "Label4", "Label7" })
        Control<QLabel>(this, name)->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Edit2->setText(QString::fromStdString(DefaultTarget(QDir::homePath().toStdString())));
    OKBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    HelpBtn->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    OKBtn->setDefault(true);
    // The help context has no help file behind it, so the button has nothing to show.
    HelpBtn->setProperty("helpContext", 55);
    connect(
        OKBtn, &QPushButton::clicked, this, [this] { RunHandler(this, [this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, HelpBtn);
    OKBtn->setFocus();
    CenterOnScreen(this);
    // Comes last because it writes to Edit1, which must have been looked up by then; it replaces
    // the "/" from the table with the current directory.
    FormCreate();
}

// The group dialog takes this dialog in its constructor, so the two windows cannot both be
// constructor arguments of each other. Call this before OK can start a copy: OKBtnClick uses both
// pointers without a test once the checks have passed.
void TDrivesDlg::SetWindows(TCopyDlg *copy, TGroupDlg *group)
{
    copyDlg = copy;
    groupDlg = group;
}

QString TDrivesDlg::TargetText() const { return Edit2->text(); }

void TDrivesDlg::FormCreate()
{
    Edit1->setText(QDir::currentPath());
    // A long path shows from its start, as a text box does before it is edited.
    Edit1->setCursorPosition(0);
}

void TDrivesDlg::CancelBtnClick()
{
    // Inside the copy the quit waits until the copy has stopped and cleaned up.
    if (copying) {
        // Only the flag is set here. The copy sees it at its next AbortRequested call, returns as
        // Aborted, and OKBtnClick then quits; quitting from here would end the installer while
        // RunCopyStep is still on the stack.
        abortRequested = true;
        CancelBtn->setEnabled(false);
        return;
    }
    QuitInstaller(installDlg);
}

// Covers the two path fields and their captions only; the message area Label2 stays visible to
// carry the copy's messages.
void TDrivesDlg::SetFieldsVisible(bool visible)
{
    for (QWidget *field : { static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label3),
             static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2) })
        field->setVisible(visible);
}

void TDrivesDlg::SetBusy(bool busy)
{
    // The casts give the list one element type, which the loop over different window classes
    // needs.
    for (QWidget *window : { static_cast<QWidget *>(installDlg), static_cast<QWidget *>(copyDlg),
             static_cast<QWidget *>(this) }) {
        // The copy dialog is null until SetWindows has been called.
        if (!window)
            continue;
        if (busy)
            window->setCursor(Qt::WaitCursor);
        else
            window->unsetCursor();
    }
}

void TDrivesDlg::SetCopying(bool on)
{
    copying = on;
    // Cleared at the end of a copy as well as at the start, so code after the copy must go by
    // CopyResult::Status and not by this flag.
    abortRequested = false;
    OKBtn->setEnabled(!on);
    HelpBtn->setEnabled(!on);
    // Enabled in both directions: a new copy needs a working Abort, and after an aborted one this
    // undoes the disabling in CancelBtnClick.
    CancelBtn->setEnabled(true);
    // Return pressed again during the copy must not reach Abort through the focus.
    CancelBtn->setAutoDefault(!on);
}

void TDrivesDlg::OKBtnClick()
{
    if (copying)
        return;
    SetFieldsVisible(false);
    auto backToDialog = [this] {
        if (copyDlg)
            copyDlg->hide();
        SetFieldsVisible(true);
    };

    PosixFileApi api;
    const std::string source = CurrentDirectory();
    const FileSizes sizes = InstallFileSizes(api, source);
    DrivesTargetHost host(this);
    const TargetCheckResult checked = CheckTarget(Edit2->text().toStdString(),
        QDir::homePath().toStdString(), source, InstallationSize(sizes), host);
    Edit2->setText(QString::fromStdString(checked.target));
    switch (checked.verdict) {
    case TargetVerdict::BackToDialog:
        backToDialog();
        return;
    case TargetVerdict::Quit:
        QuitInstaller(installDlg);
        return;
    case TargetVerdict::Copy:
        break;
    }

    CopyResult copied;
    {
        SetBusy(true);
        SetCopying(true);
        // Undone however the copy ends, an unexpected exception included.
        const std::unique_ptr<TDrivesDlg, void (*)(TDrivesDlg *)> restore(this, [](TDrivesDlg *d) {
            d->SetCopying(false);
            d->SetBusy(false);
        });
        DrivesCopyHost copyHost(this, copyDlg);
        copied = RunCopyStep(api, copyHost, source, checked.target, sizes);
    }
    switch (copied.status) {
    case CopyResult::Status::Aborted:
        QuitInstaller(installDlg);
        return;
    case CopyResult::Status::Failed:
        // The copy dialog stays up under the box, still naming the file that failed.
        ShowErrorBox(this, QString::fromStdString(copied.message));
        Label2->setText(kWelcomeText);
        backToDialog();
        return;
    case CopyResult::Status::Done:
        break;
    }
    copyDlg->hide();
    // Filled now, not only when it becomes the active window: a desktop that does not focus
    // new windows (or a headless compositor) never activates it, and OK would then write an
    // item with no command.
    groupDlg->FormActivate();
    groupDlg->show();
    groupDlg->raise();
    groupDlg->activateWindow();
}
