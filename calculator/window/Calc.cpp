// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Calc.h"

#include "core/NumberFormat.h"
#include "core/TapeFile.h"
#include "help/Calabout.h"
#include "help/Showhelp.h"
#include "widgets/ACGButton.h"
#include "widgets/ErrorBox.h"
#include "widgets/Fonts.h"
#include "widgets/QtText.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

Tcalculator1::Tcalculator1(std::string dir, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
    , programDir(std::move(dir))
{
    currencyFactors.fill(1.0);
    setObjectName("calculator1");
    setWindowTitle(kProgramTitle);
    setFont(SansFont(11, true));
    setFixedSize(kClientWidth, kClientHeight);
    CreateControls();
    FormCreate();
    qApp->installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Tcalculator1::SaveSettings);
}

Tcalculator1::~Tcalculator1() { qApp->removeEventFilter(this); }

void Tcalculator1::FormCreate()
{
    helpButtonTopic = false;
    ApplyToolTipLook();
}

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

    const CurrencyFactorLoad load = Settings(programDir).LoadCurrencyFactors(DecimalChar());
    currencyFactors = load.factors;
    if (load.badText) {
        const std::string message = ConversionErrorText(*load.badText);
        // After the window is up, so the report has the window to sit on.
        QMetaObject::invokeMethod(
            this, [this, message] { ShowStandardError(message); }, Qt::QueuedConnection);
    }
}

void Tcalculator1::FormActivate(bool first)
{
    engine.FormActivate();
    printChoice.printToFile = false;
    tapeFileLarge = TapeFileLargeFlag(SystemTapeFileOps(), kTapeFileName, tapeFileLarge);
    if (!first)
        return;
    const Settings settings(programDir);
    engine.LoadMemory(settings.LoadMemoryLocations());
    ApplyHints(settings.LoadHintsOn());
}

void Tcalculator1::FormClose() { SaveSettings(); }

void Tcalculator1::SaveSettings()
{
    if (settingsWritten)
        return;
    settingsWritten = true;
    const SettingsWrite written =
        Settings(programDir).SaveOnClose(engine.MemoryLocations(), hintsOn);
    if (!written.Ok())
        ShowStandardError(written.message);
}

void Tcalculator1::FocusEnterKey() { ButtonEnter->setFocus(); }

void Tcalculator1::ShowStandardError(const std::string &message)
{
    ::ShowStandardError(this, message);
}

void Tcalculator1::RaiseWindow()
{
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
        }
        break;
    case QEvent::WindowActivate: {
        const bool first = !firstActivationDone;
        const bool counts = first || (otherFormSeen && !otherFormMuted);
        otherFormSeen = otherFormMuted = false;
        if (counts) {
            firstActivationDone = true;
            FormActivate(first);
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

void Tcalculator1::OpenDialog(FinancialDialog which) { OpenFinancialDialog(which, *this, this); }

void Tcalculator1::ShowAboutBox()
{
    TAboutCal about(this);
    about.exec();
}

void Tcalculator1::ShowButtonHelp(const std::string &topic)
{
    ShowHelpWindow(topic);
    if (helpMode && !helpButtonTopic)
        ToggleHelpMode();
}

void Tcalculator1::ToggleHelpMode() { SetHelpMode(!helpMode); }

void Tcalculator1::SetHelpMode(bool on)
{
    helpMode = on;
    SpeedButton2->setVisible(!on);
    SpeedButton1->setVisible(on);
}

bool Tcalculator1::HelpShown(std::string_view topic)
{
    if (!helpMode)
        return false;
    ShowButtonHelp(std::string(topic));
    return true;
}

bool Tcalculator1::HelpShownByCaption(TrigKey key) { return HelpShown(engine.Caption(key)); }

void Tcalculator1::Press(void (CalcEngine::*key)())
{
    (engine.*key)();
    ShowDisplay();
}

void Tcalculator1::ShowDisplay() { display->setText(ToQString(engine.DisplayText())); }

void Tcalculator1::ShowTrigCaptions()
{
    const std::pair<ACGButton *, TrigKey> keys[] = { { ButtonTrigType, TrigKey::TrigType },
        { ButtonSin, TrigKey::Sin }, { ButtonCos, TrigKey::Cos }, { ButtonTan, TrigKey::Tan },
        { ButtonArcSin, TrigKey::ArcSin }, { ButtonArcCos, TrigKey::ArcCos },
        { ButtonArcTan, TrigKey::ArcTan } };
    for (const auto &[key, which] : keys)
        key->setText(ToQString(engine.Caption(which)));
}

void Tcalculator1::SpeedButton1Click()
{
    if (!helpMode) {
        ToggleHelpMode();
        return;
    }
    helpButtonTopic = true;
    ShowButtonHelp("Help");
    helpButtonTopic = false;
    SetHelpMode(false);
}

void Tcalculator1::HintButtonClick()
{
    if (HelpShown("Hint"))
        return;
    ApplyHints(!hintsOn);
    ButtonEnter->setFocus();
}

void Tcalculator1::AboutButtonClick() { ShowAboutBox(); }

void Tcalculator1::B0Click(const ACGButton &key)
{
    engine.B0Click(key.text().at(0).toLatin1());
    ShowDisplay();
}

void Tcalculator1::BDotClick() { Press(&CalcEngine::BDotClick); }

void Tcalculator1::ButtonPlusClick() { Press(&CalcEngine::ButtonPlusClick); }

void Tcalculator1::ButtonMinusClick() { Press(&CalcEngine::ButtonMinusClick); }

void Tcalculator1::ButtonMultiplyClick() { Press(&CalcEngine::ButtonMultiplyClick); }

void Tcalculator1::ButtonDivideClick() { Press(&CalcEngine::ButtonDivideClick); }

void Tcalculator1::ButtonPlusMinusClick()
{
    if (!HelpShown("+/-"))
        Press(&CalcEngine::ButtonPlusMinusClick);
}

void Tcalculator1::ButtonClearClick()
{
    if (!HelpShown("CE/C"))
        Press(&CalcEngine::ButtonClearClick);
}

void Tcalculator1::ButtonEnterClick()
{
    if (!HelpShown("=!"))
        Press(&CalcEngine::ButtonEnterClick);
}

void Tcalculator1::ButtonXtoYClick()
{
    if (!HelpShown("x^y"))
        Press(&CalcEngine::ButtonXtoYClick);
}

void Tcalculator1::ButtonHypotClick()
{
    if (!HelpShown("Hypot"))
        Press(&CalcEngine::ButtonHypotClick);
}

void Tcalculator1::ButtonRootClick()
{
    if (!HelpShown("Root"))
        Press(&CalcEngine::ButtonRootClick);
}

void Tcalculator1::ButtonPermClick()
{
    if (!HelpShown("Perm"))
        Press(&CalcEngine::ButtonPermClick);
}

void Tcalculator1::ButtonCombClick()
{
    if (!HelpShown("Comb"))
        Press(&CalcEngine::ButtonCombClick);
}

void Tcalculator1::ButtonPiClick()
{
    if (!HelpShown("pi"))
        Press(&CalcEngine::ButtonPiClick);
}

void Tcalculator1::ButtonFactorialClick()
{
    if (!HelpShown("n!"))
        Press(&CalcEngine::ButtonFactorialClick);
}

void Tcalculator1::ButtonAbsClick()
{
    if (!HelpShown("Absolute of x"))
        Press(&CalcEngine::ButtonAbsClick);
}

void Tcalculator1::ButtonLogClick()
{
    if (!HelpShown("Log"))
        Press(&CalcEngine::ButtonLogClick);
}

void Tcalculator1::ButtonLnClick()
{
    if (!HelpShown("Ln"))
        Press(&CalcEngine::ButtonLnClick);
}

void Tcalculator1::ButtonSquareClick()
{
    if (!HelpShown("square"))
        Press(&CalcEngine::ButtonSquareClick);
}

void Tcalculator1::ButtonSquareRootClick()
{
    if (!HelpShown("square root"))
        Press(&CalcEngine::ButtonSquareRootClick);
}

void Tcalculator1::ButtonOneOverXClick()
{
    if (!HelpShown("1/x"))
        Press(&CalcEngine::ButtonOneOverXClick);
}

void Tcalculator1::ButtonPercentClick()
{
    if (!HelpShown("%"))
        Press(&CalcEngine::ButtonPercentClick);
}

void Tcalculator1::ButtonTrigTypeClick()
{
    if (HelpShown("Trig"))
        return;
    engine.ButtonTrigTypeClick();
    ShowTrigCaptions();
}

void Tcalculator1::ButtonSinClick()
{
    if (!HelpShownByCaption(TrigKey::Sin))
        Press(&CalcEngine::ButtonSinClick);
}

void Tcalculator1::ButtonCosClick()
{
    if (!HelpShownByCaption(TrigKey::Cos))
        Press(&CalcEngine::ButtonCosClick);
}

void Tcalculator1::ButtonTanClick()
{
    if (!HelpShownByCaption(TrigKey::Tan))
        Press(&CalcEngine::ButtonTanClick);
}

void Tcalculator1::ButtonArcSinClick()
{
    if (!HelpShownByCaption(TrigKey::ArcSin))
        Press(&CalcEngine::ButtonArcSinClick);
}

void Tcalculator1::ButtonArcCosClick()
{
    if (!HelpShownByCaption(TrigKey::ArcCos))
        Press(&CalcEngine::ButtonArcCosClick);
}

void Tcalculator1::ButtonArcTanClick()
{
    if (!HelpShownByCaption(TrigKey::ArcTan))
        Press(&CalcEngine::ButtonArcTanClick);
}

void Tcalculator1::ButtonStoreClick()
{
    if (!HelpShown("Sto"))
        Press(&CalcEngine::ButtonStoreClick);
}

void Tcalculator1::ButtonRecallClick()
{
    if (!HelpShown("Rec"))
        Press(&CalcEngine::ButtonRecallClick);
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
    return box.clickedButton() == yes;
}

void Tcalculator1::ClearMemoryButtClick()
{
    if (HelpShown("Clr Mem"))
        return;
    if (ConfirmClearMemory())
        engine.ClearMemory();
}

void Tcalculator1::ButtonOffClick() { close(); }

void Tcalculator1::ButtonDividendClick()
{
    if (!HelpShown("Dividend"))
        OpenDialog(FinancialDialog::Dividend);
}

void Tcalculator1::ButtonInterestClick()
{
    if (!HelpShown("Interest"))
        OpenDialog(FinancialDialog::Interest);
}

void Tcalculator1::FinancialButtonClick()
{
    if (!HelpShown("Financial"))
        OpenDialog(FinancialDialog::Financial);
}

void Tcalculator1::ProfitButtonClick()
{
    if (!HelpShown("Profit"))
        OpenDialog(FinancialDialog::Profit);
}

void Tcalculator1::ButtonLoanClick()
{
    if (!HelpShown("Loans"))
        OpenDialog(FinancialDialog::Loan);
}

void Tcalculator1::ButtonInvestClick()
{
    if (!HelpShown("Investment"))
        OpenDialog(FinancialDialog::Investment);
}

void Tcalculator1::CurrencyButtonClick()
{
    if (!HelpShown("Currency"))
        OpenDialog(FinancialDialog::Currency);
}
