// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Calc.h"

#include "core/NumberFormat.h"
#include "core/TapeFile.h"
#include "help/Calabout.h"
#include "help/Showhelp.h"
#include "widgets/ACGButton.h"
#include "widgets/ErrorBox.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"
#include "widgets/QtText.h"
#include "widgets/WindowPlacement.h"
#include "window/TapeKeeper.h"
#include "window/TapeView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

Tcalculator1::Tcalculator1(std::string dir, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
    , programDir(std::move(dir))
{
    KeepLayoutColours();
    currencyFactors.fill(1.0);
    setObjectName("calculator1");
    setWindowTitle(kProgramTitle);
    setFont(SansFont(11, true));
    setFixedSize(kClientWidth, kClientHeight);
    KeepMinimiseOnly(this);
    CreateControls();
    FormCreate();
    CreateTapeActions();
    qApp->installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Tcalculator1::SaveSettings);
}

// Taken off first, so that no application event is filtered through this window while its members
// are being destroyed.
Tcalculator1::~Tcalculator1() { qApp->removeEventFilter(this); }

void Tcalculator1::FormCreate()
{
    helpButtonTopic = false;
    ApplyToolTipLook();
    settingsInUse = settings.TakeLock() == Settings::Lock::InUse;
    if (settingsInUse)
        std::fprintf(stderr, "quantora: %s.\n", qPrintable(ToQString(settings.InUseText())));
    // Read before anything can write them: a window that is never activated (no window
    // manager, or one that does not focus new windows) still closes with what the file held,
    // and the Hint key shows the setting from the first paint.
    engine.LoadMemory(settings.LoadMemoryLocations());
    ApplyHints(settings.LoadHintsOn());
    keepTape = settings.LoadKeepTape();
}

// Only the first character of the separator counts: a locale that writes 3,5 gives ','. An empty
// separator falls back to a period.
char Tcalculator1::SystemDecimalChar() const
{
    const std::string separator = FromQString(QLocale::system().decimalPoint().left(1));
    return separator.empty() ? '.' : separator[0];
}

void Tcalculator1::FormShow()
{
    engine.FormShow(SystemDecimalChar());
    ShowDisplay();
    ShowTrigCaptions();

    ButtonEnter->setFocus();
    // Said once, where the user looks, without a box that would stop the calculator: as the
    // tape says it is not kept, on the tape, which is never saved from here.
    if (settingsInUse)
        TapeBox->AppendLine(ToQString(kSettingsInUseLine));

    settings.RemoveLeftovers();
    const CurrencyFactorLoad load = settings.LoadCurrencyFactors(DecimalChar());
    currencyFactors = load.factors;
    if (load.badText) {
        const std::string message = ConversionErrorText(*load.badText);
        // After the window is up, so the report has the window to sit on.
        QMetaObject::invokeMethod(
            this, [this, message] { ShowStandardError(message); }, Qt::QueuedConnection);
    }
}

void Tcalculator1::FormActivate()
{
    engine.FormActivate();
    printChoice.printToFile = false;
    tapeFileLarge = TapeFileLargeFlag(SystemTapeFileOps(), TapeFilePath(), tapeFileLarge);
}

void Tcalculator1::FormClose()
{
    SaveSettings();
    FlushTapeJournal();
}

void Tcalculator1::SaveSettings()
{
    if (settingsWritten)
        return;
    settingsWritten = true;
    const SettingsWrite written = settings.SaveOnClose(engine.MemoryLocations(), hintsOn);
    // A calculator that shares its settings file with a running one was told so at start.
    if (!written.Ok() && written.result != SettingsWrite::Result::InUse)
        ShowStandardError(written.message);
}

void Tcalculator1::FocusEnterKey() { ButtonEnter->setFocus(); }

void Tcalculator1::ShowStandardError(const std::string &message)
{
    ::ShowStandardError(this, message);
}

void Tcalculator1::RaiseWindow()
{
    // raise() changes only the stacking order, so a minimised window has to be restored instead.
    if (isMinimized())
        showNormal();
    else
        raise();
    activateWindow();
}

void Tcalculator1::CloseAsOff()
{
    // A modal window runs its own loop; end them all so the window can close.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Message boxes are QDialogs too, so an open question is rejected as well. The list of
        // windows is a copy and is not disturbed as dialogs close.
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
            dialog->reject();
    }
    close();
}

bool Tcalculator1::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Show:
        if (!shown) {
            shown = true;
            CentreOnScreen(this);
            FormShow();
            // Once the window is up, so a long kept tape does not hold up its first paint; a
            // line written before then brings the kept lines back first.
            if (restorePending)
                QTimer::singleShot(0, this, &Tcalculator1::RestoreSoon);
        }
        break;
    case QEvent::WindowActivate: {
        const bool first = !firstActivationDone;
        const bool counts = first || (otherFormSeen && !otherFormMuted);
        otherFormSeen = otherFormMuted = false;
        if (counts) {
            firstActivationDone = true;
            FormActivate();
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(e);
}

void Tcalculator1::closeEvent(QCloseEvent *e)
{
    FormClose();
    e->accept();
}

void Tcalculator1::ShowHelpWindow(const std::string &topic)
{
    ShowHelpTopic(this, programDir, topic);
}

void Tcalculator1::OpenDialog(FinancialDialog which)
{
    // A key whose dialog has no registry row is a fault the tests name; the user gets a box.
    if (!OpenFinancialDialog(which, *this, this))
        ShowStandardError("This dialog is not available");
}

void Tcalculator1::ShowAboutBox()
{
    TAboutCal about(this);
    about.exec();
}

void Tcalculator1::ShowButtonHelp(const std::string &topic)
{
    ShowHelpWindow(topic);
    // Help mode ends after one topic, except when SpeedButton1Click asked for it, which ends the
    // mode itself.
    if (helpMode && !helpButtonTopic)
        ToggleHelpMode();
}

void Tcalculator1::ToggleHelpMode() { SetHelpMode(!helpMode); }

// Keeps one of the two buttons visible at a time: SpeedButton1 while help mode is on, SpeedButton2
// while it is off.
void Tcalculator1::SetHelpMode(bool on)
{
    helpMode = on;
    SpeedButton2->setVisible(!on);
    SpeedButton1->setVisible(on);
}

// True means that help used up the press and the key must not act. A key with an empty topic still
// works in help mode.
bool Tcalculator1::HelpShown(std::string_view topic)
{
    if (!helpMode || topic.empty())
        return false;
    ShowButtonHelp(std::string(topic));
    return true;
}

void Tcalculator1::ShowDisplay() { display->setText(ToQString(engine.DisplayText())); }

void Tcalculator1::SpeedButton1Click()
{
    if (!helpMode) {
        ToggleHelpMode();
        return;
    }
    helpButtonTopic = true;
    ShowButtonHelp(std::string(kHelpKeyTopic));
    helpButtonTopic = false;
    SetHelpMode(false);
}

void Tcalculator1::HintButtonClick()
{
    ApplyHints(!hintsOn);
    ButtonEnter->setFocus();
}

void Tcalculator1::AboutButtonClick() { ShowAboutBox(); }

void Tcalculator1::KeyClick(const KeyRow &key, bool typed)
{
    // Tested before any action, so in help mode a key with a topic, even Off or clear memory, is
    // explained and not carried out.
    if (HelpShown(KeyTopic(key, engine.Hyperbolic())))
        return;
    switch (key.action) {
    case KeyAction::ClearMemory:
        ClearMemoryButtClick();
        return;
    case KeyAction::Off:
        ButtonOffClick();
        return;
    case KeyAction::Dialog:
        OpenDialog(key.dialog);
        return;
    case KeyAction::ClearTape:
        ButtonClearTapeClick();
        return;
    case KeyAction::PrintTape:
        ButtonPrintClick();
        return;
    case KeyAction::CopyTape:
        ButtonCopyClick();
        return;
    case KeyAction::ShowTape:
        ButtonTapeClick();
        return;
    case KeyAction::Hint:
        HintButtonClick();
        return;
    case KeyAction::Help:
        SpeedButton1Click();
        return;
    case KeyAction::About:
        AboutButtonClick();
        return;
    default:
        engine.Press(key, typed);
        ShowDisplay();
        // This key changes what the trig keys mean, so their captions are refreshed along with the
        // display.
        if (key.action == KeyAction::TrigType)
            ShowTrigCaptions();
        return;
    }
}

bool Tcalculator1::ConfirmClearMemory()
{
    QMessageBox box(QMessageBox::Question, "Confirm",
        "You are about to clear all memory locations.  Continue?", QMessageBox::NoButton, this);
    box.setObjectName("ConfirmBox");
    QPushButton *yes = box.addButton("&Yes", QMessageBox::YesRole);
    QPushButton *no = box.addButton("&No", QMessageBox::NoRole);
    // Enter alone must not wipe all ten locations.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // With custom buttons the value exec() returns is not meaningful, so the clicked button is
    // compared. Anything but Yes, Escape included, leaves the memory alone.
    return box.clickedButton() == yes;
}

void Tcalculator1::ClearMemoryButtClick()
{
    if (ConfirmClearMemory())
        engine.ClearMemory();
}

// close() goes through closeEvent, so the settings are saved as for any other way of closing the
// window.
void Tcalculator1::ButtonOffClick() { close(); }
