// SPDX-License-Identifier: GPL-3.0-or-later
#include "Group.h"

#include "ControlTable.h"
#include "DesktopEntryText.h"
#include "Drive.h"
#include "InstallFiles.h"
#include "InstallPaths.h"
#include "MenuItems.h"
#include "Opening.h"
#include "ProgramGroups.h"
#include "SetupLook.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include <cstdlib>
#include <unistd.h>

namespace {

// Runs the installer's step that offers a menu group and writes the calculator's items into it.
// FormActivate fills the fields from the target directory held by the installation dialog and from
// the groups already on disk; it is called before the dialog is shown and again when the visible
// dialog becomes active. OKBtnClick checks the command line and the typed texts, writes the group,
// and only then reports success and quits. CancelBtnClick, which reject also leads to, quits
// without writing a group.
constexpr const char *kMemoText = "SETUP is about to install a new Program \n"
                                  "Manager Group and  to install the \n"
                                  "necessary program item icons into the \n"
                                  "group.  If necessary, you may select an \n"
                                  "existing group into which to install the \n"
                                  "program icons and you may enter a different \n"
                                  "program item description.";

// The names must match the Control lookups in the constructor, which assert that each one is
// found.
constexpr ControlSpec kControls[] = {
    { "Bevel1", ControlKind::Bevel, 8, 8, 300, 317, nullptr },
    { "Label1", ControlKind::Label, 28, 20, 0, 0, "Program Manager Group:" },
    { "ComboBox1", ControlKind::Combo, 28, 44, 257, 20, nullptr },
    { "Label2", ControlKind::Label, 28, 88, 0, 0, "Program Manager Command Line:" },
    { "Edit1", ControlKind::ReadOnlyEdit, 28, 112, 233, 20, nullptr },
    { "Label3", ControlKind::Label, 28, 156, 0, 0, "Item description:" },
    { "Edit2", ControlKind::Edit, 28, 180, 233, 20, "Quantora" },
    { "Memo1", ControlKind::Memo, 28, 212, 261, 101, kMemoText },
    { "OKBtn", ControlKind::Button, 56, 336, 77, 27, "OK" },
    { "CancelBtn", ControlKind::Button, 144, 336, 77, 27, "Cancel" },
    { "HelpBtn", ControlKind::Button, 232, 336, 77, 27, "&Help" },
};

constexpr const char *kInstalledMessage = "Quantora has been installed on your system.";

std::string PathList()
{
    // getenv returns null for an unset variable, and a std::string must not be built from null, so
    // an unset PATH becomes an empty list.
    const char *path = std::getenv("PATH");
    return path ? path : "";
}

} // namespace

TGroupDlg::TGroupDlg(TInstallDlg *background, TDrivesDlg *drives)
    : QDialog(background)
    , installDlg(background)
    , drivesDlg(drives)
{
    setObjectName("GroupDlg");
    setWindowTitle("Program Manager Group Installation");
    // CustomizeWindowHint turns off the default title bar buttons, leaving the hints named here.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(317, 371);
    // Set before the controls exist, so that labels with a width of 0 can be sized in the font
    // they inherit.
    setFont(SetupSansFont(11, true));
    SetTextColour(this, Qt::black);
    for (const ControlSpec &spec : kControls)
        CreateControl(this, spec);
    ComboBox1 = Control<QComboBox>(this, "ComboBox1");
    Edit1 = Control<QLineEdit>(this, "Edit1");
    Edit2 = Control<QLineEdit>(this, "Edit2");
    Memo1 = Control<QPlainTextEdit>(this, "Memo1");
    OKBtn = Control<QPushButton>(this, "OKBtn");
    CancelBtn = Control<QPushButton>(this, "CancelBtn");
    HelpBtn = Control<QPushButton>(this, "HelpBtn");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    OKBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    HelpBtn->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    OKBtn->setDefault(true);
    HelpBtn->setProperty("helpContext", 55);
    connect(
        OKBtn, &QPushButton::clicked, this, [this] { RunHandler(this, [this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this,
        [this] { RunHandler(this, [this] { CancelBtnClick(); }); });
    // Edit1 is left out of this chain because it only displays the command; the memo comes last.
    setTabOrder(ComboBox1, Edit2);
    setTabOrder(Edit2, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, HelpBtn);
    setTabOrder(HelpBtn, Memo1);
    OKBtn->setFocus();
    CenterOnScreen(this);
}

// Reads the field on each call instead of keeping a copy, so it gives the path as completed by the
// checks, with a leading "~" already expanded.
std::string TGroupDlg::TargetDir() const { return drivesDlg->TargetText().toStdString(); }

void TGroupDlg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // ActivationChange also arrives when the window loses activation, so isActiveWindow keeps the
    // refill to the gaining side.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        RunHandler(this, [this] { FormActivate(); });
}

void TGroupDlg::FormActivate()
{
    // Emptied before the connection test, so names from an earlier activation do not stay listed
    // when the menu cannot be reached, and a refill adds no duplicates.
    ComboBox1->clear();
    ComboBox1->setEditText(QString());
    const std::string target = TargetDir();
    Edit1->setText(QString::fromStdString(JoinPath(target, "QUANTORA")));
    // The box shows the start of a long path; the whole of it is in the tool-tip.
    Edit1->setCursorPosition(0);
    Edit1->setToolTip(Edit1->text());

    const ProgramGroups groups(MenuDirsFromEnvironment());
    if (!groups.Connect()) {
        if (!connectErrorShown) {
            connectErrorShown = true;
            ShowErrorBox(this, kMenuUnreachable);
        }
        return;
    }
    // Reset on success, so a later loss of the menu is reported again.
    connectErrorShown = false;
    for (const std::string &name : groups.Groups())
        ComboBox1->addItem(QString::fromStdString(name));
    // Comes after the loop because the first item added to an empty combo box becomes current and
    // would otherwise put its own name in the edit field.
    ComboBox1->setEditText("Quantora");
    OKBtn->setFocus();
}

void TGroupDlg::OKBtnClick()
{
    const std::string name = ComboBox1->currentText().toStdString();
    const std::string description = Edit2->text().toStdString();
    const std::string program = JoinPath(TargetDir(), "QUANTORA");
    // An item must start the program just installed, never an empty or stale command line.
    if (Edit1->text().toStdString() != program || ::access(program.c_str(), X_OK) != 0) {
        ShowErrorBox(this,
            QString::fromStdString(
                "The program " + program + " cannot be started, so no menu item is written."));
        return;
    }
    // Refused before anything is closed, so the user can correct the text.
    for (const auto &[text, what] : { std::pair { name, "program group name" },
             std::pair { description, "item description" } }) {
        // An empty refusal means the text is accepted. The group name is tested first, so if both
        // texts are bad only its message appears.
        if (const std::string refusal = CheckMenuText(text, what); !refusal.empty()) {
            ShowErrorBox(this, QString::fromStdString(refusal));
            return;
        }
    }

    // The items are written before the user is told the product is installed: a failure is
    // reported instead, and the dialog stays for another try or Cancel.
    ProgramGroups groups(MenuDirsFromEnvironment());
    const std::string error = groups.Connect()
        ? CreateQuantoraGroup(groups, name, description, program, TargetDir())
        : std::string(kMenuUnreachable);
    if (!error.empty()) {
        ShowErrorBox(this, QString::fromStdString(error));
        return;
    }
    // This dialog stays on top of other windows, so it is hidden before the message box opens over
    // the background window.
    hide();
    ShowInformationBox(installDlg, kInstalledMessage);
    groups.ShowGroup(PathList());
    QuitInstaller(installDlg);
}

void TGroupDlg::CancelBtnClick()
{
    // The installed message holds here too: this dialog is shown only after the copy has finished,
    // and Cancel gives up just the menu group.
    hide();
    ShowInformationBox(installDlg, kInstalledMessage);
    // Hidden directly, since the installation dialog's reject does nothing and a close request
    // would leave it up.
    drivesDlg->hide();
    installDlg->close();
    QuitInstaller(installDlg);
}

// Replaces QDialog's reject, which would only hide this dialog and leave the installer running.
void TGroupDlg::reject()
{
    RunHandler(this, [this] { CancelBtnClick(); });
}
