// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Calc.h"

#include "core/KeyMap.h"
#include "core/NumberFormat.h"
#include "core/TapeFile.h"
#include "help/Calabout.h"
#include "help/Pictures.h"
#include "help/Showhelp.h"
#include "widgets/ACGButton.h"
#include "widgets/ErrorBox.h"
#include "widgets/Fonts.h"
#include "widgets/QtText.h"
#include "widgets/WindowPlacement.h"
#include "window/TapeView.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrinter>
#include <QTextCursor>
#include <QToolButton>
#include <QToolTip>

#include <variant>

namespace {

const QColor kTeal(0, 128, 128);
const QColor kGray(128, 128, 128);
const QColor kSilver(192, 192, 192);
const QColor kYellow(255, 255, 0);

// Face, caption colour and font of a control; "System" and "MS Sans Serif" keys differ only
// in the face they map to on the described desktop.
enum class Look {
    None,
    BlackSystem, // black face, white bold System font
    BlackSans11, // black face, white bold 11 px
    BlackSans19, // black face, white bold 19 px
    WhiteDigit, // white face, black bold 16 px
    Silver, // silver face, the window font
    Silver13, // silver face, 13 px
    SilverTerminal11,
    SilverTerminal12,
    GroupCaption, // silver bold 11 px caption
    GrayGroup, // the same on a gray ground
};

// Marks a window whose closing does not count as an activation of the calculator window.
constexpr char kNoActivation[] = "quantoraNoActivation";

} // namespace

using Member =
    std::variant<QFrame * Tcalculator1::*, QLineEdit * Tcalculator1::*, ACGButton * Tcalculator1::*,
        QGroupBox * Tcalculator1::*, QToolButton * Tcalculator1::*, TapeView * Tcalculator1::*>;
using Handler = void (Tcalculator1::*)();

struct Tcalculator1::ControlRow {
    const char *name;
    const char *parent; // nullptr: the window itself
    Member member;
    int x, y, w, h;
    const char *caption; // UTF-8
    const char *hint;
    Look look;
    Handler click; // nullptr for the digit keys, which share B0Click
};

// Row for row as the window's layout gives it; positions are relative to the parent.
const Tcalculator1::ControlRow Tcalculator1::kControls[] = {
    { "Panel1", nullptr, &Tcalculator1::Panel1, 0, 0, 397, 455, "", "", Look::None, nullptr },
    { "display", "Panel1", &Tcalculator1::display, 6, 8, 169, 21, "", "", Look::None, nullptr },
    { "ButtonTape", "Panel1", &Tcalculator1::ButtonTape, 4, 32, 40, 20, "Tape",
        "Show/Hide the tape.", Look::BlackSystem, &Tcalculator1::ButtonTapeClick },
    { "HintButton", "Panel1", &Tcalculator1::HintButton, 48, 32, 40, 20, "Hint",
        "Turn hints on/off.", Look::BlackSystem, &Tcalculator1::HintButtonClick },
    { "ButtonClear", "Panel1", &Tcalculator1::ButtonClear, 92, 32, 40, 20, "CE/C",
        "Clear entry/ Clear", Look::BlackSystem, &Tcalculator1::ButtonClearClick },
    { "ButtonOff", "Panel1", &Tcalculator1::ButtonOff, 136, 32, 40, 20, "Off",
        "Turns calculator off.", Look::BlackSystem, &Tcalculator1::ButtonOffClick },
    { "Panel2", "Panel1", &Tcalculator1::Panel2, 4, 56, 173, 367, "", "", Look::None, nullptr },
    { "FinancialGroupBox", "Panel2", &Tcalculator1::FinancialGroupBox, 2, 1, 169, 108,
        " Financial ", "", Look::GroupCaption, nullptr },
    { "ButtonDividend", "FinancialGroupBox", &Tcalculator1::ButtonDividend, 6, 13, 77, 21,
        "Dividend", "Dividend calculation dialog", Look::Silver,
        &Tcalculator1::ButtonDividendClick },
    { "ButtonInvest", "FinancialGroupBox", &Tcalculator1::ButtonInvest, 88, 13, 77, 21,
        "Investment", "Investment calculation dialog", Look::Silver,
        &Tcalculator1::ButtonInvestClick },
    { "ButtonLoan", "FinancialGroupBox", &Tcalculator1::ButtonLoan, 6, 36, 77, 21, "Loan",
        "Loan dialog", Look::Silver, &Tcalculator1::ButtonLoanClick },
    { "ButtonInterest", "FinancialGroupBox", &Tcalculator1::ButtonInterest, 88, 36, 77, 21,
        "Interest", "Interest calculation dialog", Look::Silver,
        &Tcalculator1::ButtonInterestClick },
    { "CurrencyButton", "FinancialGroupBox", &Tcalculator1::CurrencyButton, 6, 59, 77, 21,
        "Currency", "Currency conversion dialog", Look::Silver,
        &Tcalculator1::CurrencyButtonClick },
    { "FinancialButton", "FinancialGroupBox", &Tcalculator1::FinancialButton, 88, 59, 77, 21,
        "Financial", "Financial calculation dialog", Look::Silver,
        &Tcalculator1::FinancialButtonClick },
    { "ProfitButton", "FinancialGroupBox", &Tcalculator1::ProfitButton, 49, 83, 76, 21,
        "Profit/Loss", "Profit/loss dialog", Look::Silver, &Tcalculator1::ProfitButtonClick },
    { "TrigGroupBox", "Panel2", &Tcalculator1::TrigGroupBox, 2, 110, 169, 65,
        " Trig/Hyperbolic functions ", "", Look::GrayGroup, nullptr },
    { "ButtonTrigType", "TrigGroupBox", &Tcalculator1::ButtonTrigType, 5, 16, 34, 45, "Trig",
        "Switches between Trigonometry and Hyperbolic functions.", Look::Silver,
        &Tcalculator1::ButtonTrigTypeClick },
    { "ButtonArcSin", "TrigGroupBox", &Tcalculator1::ButtonArcSin, 41, 16, 40, 21, "aSin",
        "Calculates arcSine or hyperbolic arcSine", Look::Silver,
        &Tcalculator1::ButtonArcSinClick },
    { "ButtonArcCos", "TrigGroupBox", &Tcalculator1::ButtonArcCos, 83, 16, 40, 21, "aCos",
        "Calculates arcCosine or hyperbolic arcCosine", Look::Silver,
        &Tcalculator1::ButtonArcCosClick },
    { "ButtonArcTan", "TrigGroupBox", &Tcalculator1::ButtonArcTan, 125, 16, 40, 21, "aTan",
        "Calculates arcTangent or hyperbolic arcTangent.", Look::Silver,
        &Tcalculator1::ButtonArcTanClick },
    { "ButtonSin", "TrigGroupBox", &Tcalculator1::ButtonSin, 41, 40, 40, 21, "Sin",
        "Calculates Sine or hyperbolic Sine", Look::Silver, &Tcalculator1::ButtonSinClick },
    { "ButtonCos", "TrigGroupBox", &Tcalculator1::ButtonCos, 83, 40, 40, 21, "Cos",
        "Calculates Cosine or hyperbolic Cosine.", Look::Silver, &Tcalculator1::ButtonCosClick },
    { "ButtonTan", "TrigGroupBox", &Tcalculator1::ButtonTan, 125, 40, 40, 21, "Tan",
        "Calculates Tangent or hyperbolic Tangent.", Look::Silver, &Tcalculator1::ButtonTanClick },
    { "ButtonHypot", "Panel2", &Tcalculator1::ButtonHypot, 4, 179, 40, 21, "&Hypot",
        "Hypoteneuse of rt. triangle given two legs.", Look::Silver,
        &Tcalculator1::ButtonHypotClick },
    { "ButtonRoot", "Panel2", &Tcalculator1::ButtonRoot, 46, 179, 40, 21, "R&oot",
        "nth root of number.", Look::Silver, &Tcalculator1::ButtonRootClick },
    { "ButtonPerm", "Panel2", &Tcalculator1::ButtonPerm, 88, 179, 40, 21, "&Perm", "Permutations",
        Look::Silver, &Tcalculator1::ButtonPermClick },
    { "ButtonComb", "Panel2", &Tcalculator1::ButtonComb, 130, 179, 40, 21, "Co&mb", "Combinations",
        Look::Silver, &Tcalculator1::ButtonCombClick },
    { "ButtonPi", "Panel2", &Tcalculator1::ButtonPi, 4, 202, 40, 21, "π", "Pi",
        Look::SilverTerminal11, &Tcalculator1::ButtonPiClick },
    { "ButtonFactorial", "Panel2", &Tcalculator1::ButtonFactorial, 46, 202, 40, 21, "n &!",
        "Factoial", Look::Silver, &Tcalculator1::ButtonFactorialClick },
    { "ButtonXtoY", "Panel2", &Tcalculator1::ButtonXtoY, 88, 202, 40, 21, "&x^y",
        "x to the y power.", Look::Silver13, &Tcalculator1::ButtonXtoYClick },
    { "ButtonAbs", "Panel2", &Tcalculator1::ButtonAbs, 130, 202, 40, 21, "|x|", "Absolute value.",
        Look::Silver, &Tcalculator1::ButtonAbsClick },
    { "ButtonLog", "Panel2", &Tcalculator1::ButtonLog, 4, 225, 40, 21, "&Log", "Logrithm.",
        Look::Silver, &Tcalculator1::ButtonLogClick },
    { "ButtonLn", "Panel2", &Tcalculator1::ButtonLn, 46, 225, 40, 21, "L&n", "Natural logrithm.",
        Look::Silver, &Tcalculator1::ButtonLnClick },
    { "ButtonSquare", "Panel2", &Tcalculator1::ButtonSquare, 88, 225, 40, 21, "x²",
        "Calculate square.", Look::Silver13, &Tcalculator1::ButtonSquareClick },
    { "ButtonSquareRoot", "Panel2", &Tcalculator1::ButtonSquareRoot, 130, 225, 40, 21, "√",
        "Square root.", Look::SilverTerminal12, &Tcalculator1::ButtonSquareRootClick },
    { "ButtonStore", "Panel2", &Tcalculator1::ButtonStore, 4, 248, 40, 21, "&Sto",
        "Store value at memory location.", Look::Silver, &Tcalculator1::ButtonStoreClick },
    { "ButtonRecall", "Panel2", &Tcalculator1::ButtonRecall, 46, 248, 40, 21, "&Rec",
        "Recall value from memory location.", Look::Silver, &Tcalculator1::ButtonRecallClick },
    { "ButtonOneOverX", "Panel2", &Tcalculator1::ButtonOneOverX, 88, 248, 40, 21, "1/x",
        "Calculate reciprocal.", Look::Silver, &Tcalculator1::ButtonOneOverXClick },
    { "ButtonPercent", "Panel2", &Tcalculator1::ButtonPercent, 130, 248, 40, 21, "%",
        "Convert to percentage.", Look::Silver, &Tcalculator1::ButtonPercentClick },
    { "ButtonPlusMinus", "Panel2", &Tcalculator1::ButtonPlusMinus, 88, 340, 40, 21, "+/-", "",
        Look::WhiteDigit, &Tcalculator1::ButtonPlusMinusClick },
    // The digit keys lie on the main panel, over the lower part of Panel2.
    { "B7", "Panel1", &Tcalculator1::B7, 8, 327, 40, 21, "7", "", Look::WhiteDigit, nullptr },
    { "B8", "Panel1", &Tcalculator1::B8, 50, 327, 40, 21, "8", "", Look::WhiteDigit, nullptr },
    { "B9", "Panel1", &Tcalculator1::B9, 92, 327, 40, 21, "9", "", Look::WhiteDigit, nullptr },
    { "B4", "Panel1", &Tcalculator1::B4, 8, 350, 40, 21, "4", "", Look::WhiteDigit, nullptr },
    { "B5", "Panel1", &Tcalculator1::B5, 50, 350, 40, 21, "5", "", Look::WhiteDigit, nullptr },
    { "B6", "Panel1", &Tcalculator1::B6, 92, 350, 40, 21, "6", "", Look::WhiteDigit, nullptr },
    { "B1", "Panel1", &Tcalculator1::B1, 8, 373, 40, 21, "1", "", Look::WhiteDigit, nullptr },
    { "B2", "Panel1", &Tcalculator1::B2, 50, 373, 40, 21, "2", "", Look::WhiteDigit, nullptr },
    { "B3", "Panel1", &Tcalculator1::B3, 92, 373, 40, 21, "3", "", Look::WhiteDigit, nullptr },
    { "B0", "Panel1", &Tcalculator1::B0, 8, 396, 40, 21, "0", "", Look::WhiteDigit, nullptr },
    { "BDot", "Panel1", &Tcalculator1::BDot, 50, 396, 40, 21, ".", "", Look::WhiteDigit,
        &Tcalculator1::BDotClick },
    { "ButtonDivide", "Panel1", &Tcalculator1::ButtonDivide, 134, 327, 40, 21, "÷", "",
        Look::BlackSans19, &Tcalculator1::ButtonDivideClick },
    { "ButtonMultiply", "Panel1", &Tcalculator1::ButtonMultiply, 134, 350, 40, 21, "X", "",
        Look::BlackSystem, &Tcalculator1::ButtonMultiplyClick },
    { "ButtonMinus", "Panel1", &Tcalculator1::ButtonMinus, 134, 373, 40, 21, "-", "",
        Look::BlackSans19, &Tcalculator1::ButtonMinusClick },
    { "ButtonPlus", "Panel1", &Tcalculator1::ButtonPlus, 134, 396, 40, 21, "+", "",
        Look::BlackSans19, &Tcalculator1::ButtonPlusClick },
    // SpeedButton2 is created last of the two, so it lies on top.
    { "SpeedButton1", "Panel1", &Tcalculator1::SpeedButton1, 5, 428, 53, 19, "Help", "", Look::None,
        &Tcalculator1::SpeedButton1Click },
    { "SpeedButton2", "Panel1", &Tcalculator1::SpeedButton2, 5, 428, 53, 19, "Help",
        "Enable help function.", Look::None, &Tcalculator1::SpeedButton1Click },
    { "ClearMemoryButt", "Panel1", &Tcalculator1::ClearMemoryButt, 66, 428, 51, 20, "Clr Mem",
        "Clear all memory locations.", Look::BlackSans11, &Tcalculator1::ClearMemoryButtClick },
    { "ButtonEnter", "Panel1", &Tcalculator1::ButtonEnter, 126, 428, 50, 20, "=",
        "Perform the calculation.", Look::BlackSans19, &Tcalculator1::ButtonEnterClick },
    { "AboutButton", "Panel1", &Tcalculator1::AboutButton, 186, 430, 19, 17, "",
        "Show \"About\" screen.", Look::None, &Tcalculator1::AboutButtonClick },
    { "Tape", "Panel1", &Tcalculator1::TapeBox, 180, 8, 209, 413, "", "", Look::None, nullptr },
    { "ButtonClearTape", "Panel1", &Tcalculator1::ButtonClearTape, 214, 428, 51, 20, "CT",
        "Clear the tape.", Look::BlackSans11, &Tcalculator1::ButtonClearTapeClick },
    { "ButtonPrint", "Panel1", &Tcalculator1::ButtonPrint, 276, 428, 51, 20, "Pr&int",
        "Print the tape.", Look::BlackSans11, &Tcalculator1::ButtonPrintClick },
    { "ButtonCopy", "Panel1", &Tcalculator1::ButtonCopy, 337, 428, 51, 20, "Cop&y",
        "Copy tape to clipboard and file.", Look::BlackSans11, &Tcalculator1::ButtonCopyClick },
};

namespace {

void SetColors(QWidget *w, const QColor &ground, const QColor &text)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ground);
    pal.setColor(QPalette::WindowText, text);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void ApplyKeyLook(ACGButton *key, Look look)
{
    switch (look) {
    case Look::BlackSystem:
        key->SetFaceColor(Qt::black);
        key->SetCaptionColor(Qt::white);
        key->setFont(SystemFont(11, true));
        break;
    case Look::BlackSans11:
        key->SetFaceColor(Qt::black);
        key->SetCaptionColor(Qt::white);
        key->setFont(SansFont(11, true));
        break;
    case Look::BlackSans19:
        key->SetFaceColor(Qt::black);
        key->SetCaptionColor(Qt::white);
        key->setFont(SansFont(19, true));
        break;
    case Look::WhiteDigit:
        key->SetFaceColor(Qt::white);
        key->SetCaptionColor(Qt::black);
        key->setFont(SansFont(16, true));
        break;
    case Look::Silver13:
        key->SetFaceColor(kSilver);
        key->SetCaptionColor(Qt::black);
        key->setFont(SansFont(13, true));
        break;
    case Look::SilverTerminal11:
    case Look::SilverTerminal12:
        key->SetFaceColor(kSilver);
        key->SetCaptionColor(Qt::black);
        key->setFont(SansFont(look == Look::SilverTerminal11 ? 11 : 12, true));
        break;
    default:
        key->SetFaceColor(kSilver);
        key->SetCaptionColor(Qt::black);
        break;
    }
}

} // namespace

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

void Tcalculator1::CreateControls()
{
    QHash<QByteArray, QWidget *> made;
    for (const ControlRow &row : kControls) {
        QWidget *parentWidget = row.parent ? made.value(row.parent) : this;
        QWidget *w = std::visit(
            [&](auto member) -> QWidget * {
                using Type =
                    std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                auto *created = new Type(parentWidget);
                this->*member = created;
                return created;
            },
            row.member);
        w->setObjectName(row.name);
        w->setGeometry(row.x, row.y, row.w, row.h);
        if (*row.hint)
            w->setToolTip(row.hint);
        made.insert(row.name, w);

        if (auto *key = qobject_cast<ACGButton *>(w)) {
            key->setText(QString::fromUtf8(row.caption));
            key->setFocusPolicy(Qt::ClickFocus);
            // Enter and the space bar press the key that has the focus.
            key->setAutoDefault(true);
            ApplyKeyLook(key, row.look);
            if (row.click)
                connect(key, &QAbstractButton::clicked, this, row.click);
            else
                connect(key, &QAbstractButton::clicked, this, [this, key] { B0Click(*key); });
        } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
            box->setTitle(row.caption);
            box->setFont(SansFont(11, true));
            QPalette pal = box->palette();
            pal.setColor(QPalette::WindowText, kSilver);
            if (row.look == Look::GrayGroup) {
                pal.setColor(QPalette::Window, kGray);
                box->setAutoFillBackground(true);
            }
            box->setPalette(pal);
        } else if (auto *speed = qobject_cast<QToolButton *>(w)) {
            speed->setFocusPolicy(Qt::NoFocus);
            speed->setAutoRaise(true);
            speed->setText(row.caption);
            connect(speed, &QAbstractButton::clicked, this, row.click);
        }
    }

    SetColors(Panel1, kTeal, Qt::black);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(1);
    SetColors(Panel2, kGray, Qt::black);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setLineWidth(2);

    display->setReadOnly(true);
    display->setEnabled(false);
    display->setFocusPolicy(Qt::NoFocus);
    display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display->setFont(SansFont(11, true));
    QPalette displayPalette = display->palette();
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        displayPalette.setColor(group, QPalette::Base, Qt::black);
        displayPalette.setColor(group, QPalette::Text, kYellow);
    }
    display->setPalette(displayPalette);

    TapeBox->setFont(SystemFont(11, true));
    QPalette tapePalette = TapeBox->palette();
    tapePalette.setColor(QPalette::Text, Qt::black);
    TapeBox->setPalette(tapePalette);

    SpeedButton1->setIcon(BulbPicture(true));
    SpeedButton2->setIcon(BulbPicture(false));
    for (QToolButton *help : { SpeedButton1, SpeedButton2 }) {
        help->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        help->setIconSize(QSize(16, 16));
    }
    // A flat tool button is see-through: the bulb underneath would show through the one on top.
    SetHelpMode(false);
    AboutButton->setIcon(AboutButtonPicture());
    AboutButton->setIconSize(QSize(16, 16));
    AboutButton->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // "=" holds the focus after most actions, so Enter repeats it.
    ButtonEnter->setFocusPolicy(Qt::StrongFocus);
}

void Tcalculator1::FormCreate()
{
    helpButtonTopic = false;
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, kYellow);
    tips.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tips);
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

void Tcalculator1::FormKeyPress(char ch)
{
    const KeyAction action = KeyActionFor(ch);
    if (action == KeyAction::None)
        return;
    if (const auto topic = KeyHelpTopic(action); topic && HelpShown(*topic))
        return;
    engine.FormKeyPress(ch);
    ShowDisplay();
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

bool Tcalculator1::eventFilter(QObject *watched, QEvent *e)
{
    switch (e->type()) {
    case QEvent::ToolTip:
        return !hintsOn;
    case QEvent::WindowActivate:
        if (watched != this && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow()) {
                otherFormSeen = true;
                otherFormMuted = w->property(kNoActivation).toBool()
                    || w->objectName() == QLatin1String("ErrorBox");
            }
        }
        break;
    case QEvent::Hide:
        // Closing a dialog or box of the program hands the focus back to this window, as
        // the described desktop does; without a window manager nothing else would.
        if (watched != this && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && w->windowType() == Qt::Dialog)
                QMetaObject::invokeMethod(this, &Tcalculator1::ReclaimFocus, Qt::QueuedConnection);
        }
        break;
    case QEvent::KeyPress: {
        if (!watched->isWidgetType())
            break;
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() != this)
            break;
        // The same event climbs to the parents when a child ignores it; it is seen once.
        if (e == lastKeyEvent && lastKeyReceiver
            && w->isAncestorOf(static_cast<QWidget *>(lastKeyReceiver))) {
            lastKeyReceiver = watched;
            break;
        }
        lastKeyEvent = e;
        lastKeyReceiver = watched;
        auto *key = static_cast<QKeyEvent *>(e);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            break;
        for (char c : FromQString(key->text()))
            FormKeyPress(c);
        break;
    }
    case QEvent::KeyRelease:
        lastKeyEvent = nullptr;
        lastKeyReceiver = nullptr;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}

void Tcalculator1::ReclaimFocus()
{
    if (isVisible() && !isMinimized() && !isActiveWindow() && !QApplication::activeModalWidget())
        activateWindow();
}

void Tcalculator1::closeEvent(QCloseEvent *e)
{
    FormClose();
    e->accept();
}

bool Tcalculator1::AppendTapeLine(const std::string &line)
{
    if (TapeBox->AppendLine(ToQString(line)))
        return true;
    ShowStandardError("Unable to insert a line");
    return false;
}

void Tcalculator1::RemoveLastTapeLine() { TapeBox->RemoveLastLine(); }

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

void Tcalculator1::ApplyHints(bool on)
{
    hintsOn = on;
    HintButton->SetFaceColor(on ? QColor(Qt::black) : kGray);
    HintButton->SetCaptionColor(on ? QColor(Qt::white) : kSilver);
    HintButton->SetCaptionStyle(on, !on);
    if (!on)
        QToolTip::hideText();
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

void Tcalculator1::ButtonClearTapeClick()
{
    if (HelpShown("CT"))
        return;
    TapeBox->ClearLines();
}

void Tcalculator1::ButtonTapeClick()
{
    if (HelpShown("Tape"))
        return;
    // Stepwise, so the window visibly shrinks or grows.
    static constexpr int kShrink[] = { 350, 300, 200, 184 };
    static constexpr int kGrow[] = { 200, 300, 400 };
    if (width() > 185) {
        for (int w : kShrink)
            setFixedWidth(w);
    } else {
        for (int w : kGrow)
            setFixedWidth(w);
    }
}

void Tcalculator1::ButtonCopyClick()
{
    if (HelpShown("Copy"))
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (TapeBox->HasSelection()) {
        clipboard->setText(TapeBox->SelectedText());
        return;
    }
    clipboard->setText(TapeBox->AllLines().join(QLatin1Char('\n')));
    QTextCursor start = TapeBox->textCursor();
    start.movePosition(QTextCursor::Start);
    TapeBox->setTextCursor(start);
}

bool Tcalculator1::RunPrintDialog(PrintTapeChoice &choice)
{
    TPrintTapeDialog dialog(choice, this);
    dialog.setProperty(kNoActivation, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.Choice();
    return true;
}

void Tcalculator1::ButtonPrintClick()
{
    if (HelpShown("Print"))
        return;
    printChoice.selectionRange = TapeBox->HasSelection();
    if (!RunPrintDialog(printChoice))
        return;
    if (printChoice.printToFile)
        PrintToTapeFile();
    else
        PrintToPrinter(printChoice.selectionRange);
}

std::vector<std::string> Tcalculator1::ChosenTapeLines(bool selection) const
{
    if (selection && TapeBox->HasSelection())
        return SplitTapeText(FromQString(TapeBox->SelectedText()));
    std::vector<std::string> lines;
    for (const QString &line : TapeBox->AllLines())
        lines.push_back(FromQString(line));
    return lines;
}

void Tcalculator1::ShowFileError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, "Error", text, QMessageBox::Ok, this);
    box.setObjectName("FileErrorBox");
    box.exec();
}

void Tcalculator1::PrintToTapeFile()
{
    // The file gets the selection whatever range the dialog chose.
    const TapeFileResult result =
        AppendToTapeFile(SystemTapeFileOps(), kTapeFileName, ChosenTapeLines(true), tapeFileLarge);
    if (!result.Ok())
        ShowFileError(QString::fromLocal8Bit(result.message.c_str()));
}

void Tcalculator1::PrintToPrinter(bool selectionRange)
{
    QStringList lines;
    for (const std::string &line : ChosenTapeLines(selectionRange))
        lines << ToQString(line);
    QPrinter printer;
    ConfigurePrinter(printer, printChoice);
    QString error;
    if (!PrintTapeLines(printer, lines, TapeBox->font(), &error))
        ShowFileError(error);
}
