// SPDX-License-Identifier: GPL-3.0-or-later
// The window's control table and the loop that makes the controls from it.
#include "window/Calc.h"

#include "core/KeyMap.h"
#include "help/Pictures.h"
#include "widgets/ACGButton.h"
#include "widgets/Fonts.h"
#include "widgets/GroupBox.h"
#include "widgets/Palette.h"
#include "widgets/QtText.h"
#include "window/TapeView.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QToolButton>
#include <QToolTip>

#include <variant>

namespace {

// Face, caption colour and font of a control; "System" and "MS Sans Serif" keys differ only
// in the font name each asks for (Fonts.h maps both to what Debian ships).
enum class Look {
    // For rows whose look is not taken from here. CreateControls consults the look for ACGButton
    // keys and group boxes; panels, the display, the tape and the tool buttons are styled by name
    // after its loop.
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

} // namespace

using Member =
    std::variant<QFrame * Tcalculator1::*, QLineEdit * Tcalculator1::*, ACGButton * Tcalculator1::*,
        GroupBox * Tcalculator1::*, QToolButton * Tcalculator1::*, TapeView * Tcalculator1::*>;
// One line of the control table. Only parent may be null: hint and accessible are dereferenced to
// test for an empty string, so a row with nothing to say there needs "" and not nullptr.
struct Tcalculator1::ControlRow {
    // Does several jobs: it becomes the objectName, it is what later rows give as their parent,
    // and it finds the key row through KeyNamed. It must therefore be unique in the table and, for
    // a button, match the key table's spelling.
    const char *name;
    const char *parent; // nullptr: the window itself
    // Says both where the new widget's pointer is stored and, through the variant's active
    // alternative, which class is constructed. A control of a further class needs its own
    // alternative in Member.
    Member member;
    // In pixels. Controls with different parents can still share a grid: ButtonPlusMinus is at
    // 88,340 in Panel2, which is at 4,56 in Panel1, so it appears at 92,396 there. That is the
    // bottom digit row, between BDot at 50 and ButtonPlus at 134.
    int x, y, w, h;
    // An "&" marks the mnemonic letter, so "Pr&int" shows as Print and answers to Alt+I. For keys
    // with a hyperbolic caption this is the trigonometric one, which ShowTrigCaptions puts back.
    const char *caption; // UTF-8
    const char *hint;
    // For a group box only GrayGroup makes a difference, as it turns on the painted ground; the
    // box's font and colours are set the same way for either look.
    Look look;
    // What a screen reader calls a control that is not a key; a key's name is in its key row.
    const char *accessible;
};

// One row per control, a parent before its children; positions are relative to the parent.
const Tcalculator1::ControlRow Tcalculator1::kControls[] = {
    { "Panel1", nullptr, &Tcalculator1::Panel1, 0, 0, 397, 455, "", "", Look::None, "" },
    { "display", "Panel1", &Tcalculator1::display, 6, 8, 169, 21, "", "", Look::None, "Display" },
    { "ButtonTape", "Panel1", &Tcalculator1::ButtonTape, 4, 32, 40, 20, "Tape",
        "Show/Hide the tape.", Look::BlackSystem, "" },
    { "HintButton", "Panel1", &Tcalculator1::HintButton, 48, 32, 40, 20, "Hint",
        "Turn hints on/off.", Look::BlackSystem, "" },
    { "ButtonClear", "Panel1", &Tcalculator1::ButtonClear, 92, 32, 40, 20, "CE/C",
        "Clear entry/ Clear", Look::BlackSystem, "" },
    { "ButtonOff", "Panel1", &Tcalculator1::ButtonOff, 136, 32, 40, 20, "Off",
        "Turns calculator off.", Look::BlackSystem, "" },
    { "Panel2", "Panel1", &Tcalculator1::Panel2, 4, 56, 173, 367, "", "", Look::None, "" },
    { "FinancialGroupBox", "Panel2", &Tcalculator1::FinancialGroupBox, 2, 1, 169, 108,
        " Financial ", "", Look::GroupCaption, "" },
    { "ButtonDividend", "FinancialGroupBox", &Tcalculator1::ButtonDividend, 6, 13, 77, 21,
        "Dividend", "Dividend calculation dialog", Look::Silver, "" },
    { "ButtonInvest", "FinancialGroupBox", &Tcalculator1::ButtonInvest, 88, 13, 77, 21,
        "Investment", "Investment calculation dialog", Look::Silver, "" },
    { "ButtonLoan", "FinancialGroupBox", &Tcalculator1::ButtonLoan, 6, 36, 77, 21, "Loan",
        "Loan dialog", Look::Silver, "" },
    { "ButtonInterest", "FinancialGroupBox", &Tcalculator1::ButtonInterest, 88, 36, 77, 21,
        "Interest", "Interest calculation dialog", Look::Silver, "" },
    { "CurrencyButton", "FinancialGroupBox", &Tcalculator1::CurrencyButton, 6, 59, 77, 21,
        "Currency", "Currency conversion dialog", Look::Silver, "" },
    { "FinancialButton", "FinancialGroupBox", &Tcalculator1::FinancialButton, 88, 59, 77, 21,
        "Financial", "Financial calculation dialog", Look::Silver, "" },
    // The Financial group's keys form a grid of two columns, the eighth key beside the seventh.
    { "ProfitButton", "FinancialGroupBox", &Tcalculator1::ProfitButton, 6, 83, 76, 21,
        "Profit/Loss", "Profit/loss dialog", Look::Silver, "" },
    { "CashFlowButton", "FinancialGroupBox", &Tcalculator1::CashFlowButton, 88, 83, 77, 21,
        "Cash &Flow", "Cash flow dialog", Look::Silver, "" },
    { "TrigGroupBox", "Panel2", &Tcalculator1::TrigGroupBox, 2, 110, 169, 65,
        " Trig/Hyperbolic functions ", "", Look::GrayGroup, "" },
    { "ButtonTrigType", "TrigGroupBox", &Tcalculator1::ButtonTrigType, 5, 16, 34, 45, "Trig",
        "Switches between Trigonometry and Hyperbolic functions.", Look::Silver, "" },
    { "ButtonArcSin", "TrigGroupBox", &Tcalculator1::ButtonArcSin, 41, 16, 40, 21, "aSin",
        "Calculates arcSine or hyperbolic arcSine", Look::Silver, "" },
    { "ButtonArcCos", "TrigGroupBox", &Tcalculator1::ButtonArcCos, 83, 16, 40, 21, "aCos",
        "Calculates arcCosine or hyperbolic arcCosine", Look::Silver, "" },
    { "ButtonArcTan", "TrigGroupBox", &Tcalculator1::ButtonArcTan, 125, 16, 40, 21, "aTan",
        "Calculates arcTangent or hyperbolic arcTangent.", Look::Silver, "" },
    { "ButtonSin", "TrigGroupBox", &Tcalculator1::ButtonSin, 41, 40, 40, 21, "Sin",
        "Calculates Sine or hyperbolic Sine", Look::Silver, "" },
    { "ButtonCos", "TrigGroupBox", &Tcalculator1::ButtonCos, 83, 40, 40, 21, "Cos",
        "Calculates Cosine or hyperbolic Cosine.", Look::Silver, "" },
    { "ButtonTan", "TrigGroupBox", &Tcalculator1::ButtonTan, 125, 40, 40, 21, "Tan",
        "Calculates Tangent or hyperbolic Tangent.", Look::Silver, "" },
    { "ButtonHypot", "Panel2", &Tcalculator1::ButtonHypot, 4, 179, 40, 21, "&Hypot",
        "Hypoteneuse of rt. triangle given two legs.", Look::Silver, "" },
    { "ButtonRoot", "Panel2", &Tcalculator1::ButtonRoot, 46, 179, 40, 21, "R&oot",
        "nth root of number.", Look::Silver, "" },
    { "ButtonPerm", "Panel2", &Tcalculator1::ButtonPerm, 88, 179, 40, 21, "&Perm", "Permutations",
        Look::Silver, "" },
    { "ButtonComb", "Panel2", &Tcalculator1::ButtonComb, 130, 179, 40, 21, "Co&mb", "Combinations",
        Look::Silver, "" },
    { "ButtonPi", "Panel2", &Tcalculator1::ButtonPi, 4, 202, 40, 21, "π", "Pi",
        Look::SilverTerminal11, "" },
    { "ButtonFactorial", "Panel2", &Tcalculator1::ButtonFactorial, 46, 202, 40, 21, "n &!",
        "Factoial", Look::Silver, "" },
    { "ButtonXtoY", "Panel2", &Tcalculator1::ButtonXtoY, 88, 202, 40, 21, "&x^y",
        "x to the y power.", Look::Silver13, "" },
    { "ButtonAbs", "Panel2", &Tcalculator1::ButtonAbs, 130, 202, 40, 21, "|x|", "Absolute value.",
        Look::Silver, "" },
    { "ButtonLog", "Panel2", &Tcalculator1::ButtonLog, 4, 225, 40, 21, "&Log", "Logrithm.",
        Look::Silver, "" },
    { "ButtonLn", "Panel2", &Tcalculator1::ButtonLn, 46, 225, 40, 21, "L&n", "Natural logrithm.",
        Look::Silver, "" },
    { "ButtonSquare", "Panel2", &Tcalculator1::ButtonSquare, 88, 225, 40, 21, "x²",
        "Calculate square.", Look::Silver13, "" },
    { "ButtonSquareRoot", "Panel2", &Tcalculator1::ButtonSquareRoot, 130, 225, 40, 21, "√",
        "Square root.", Look::SilverTerminal12, "" },
    { "ButtonStore", "Panel2", &Tcalculator1::ButtonStore, 4, 248, 40, 21, "&Sto",
        "Store value at memory location.", Look::Silver, "" },
    { "ButtonRecall", "Panel2", &Tcalculator1::ButtonRecall, 46, 248, 40, 21, "&Rec",
        "Recall value from memory location.", Look::Silver, "" },
    { "ButtonOneOverX", "Panel2", &Tcalculator1::ButtonOneOverX, 88, 248, 40, 21, "1/x",
        "Calculate reciprocal.", Look::Silver, "" },
    { "ButtonPercent", "Panel2", &Tcalculator1::ButtonPercent, 130, 248, 40, 21, "%",
        "Convert to percentage.", Look::Silver, "" },
    { "ButtonPlusMinus", "Panel2", &Tcalculator1::ButtonPlusMinus, 88, 340, 40, 21, "+/-", "",
        Look::WhiteDigit, "" },
    // The digit keys lie on the main panel, over the lower part of Panel2.
    { "B7", "Panel1", &Tcalculator1::B7, 8, 327, 40, 21, "7", "", Look::WhiteDigit, "" },
    { "B8", "Panel1", &Tcalculator1::B8, 50, 327, 40, 21, "8", "", Look::WhiteDigit, "" },
    { "B9", "Panel1", &Tcalculator1::B9, 92, 327, 40, 21, "9", "", Look::WhiteDigit, "" },
    { "B4", "Panel1", &Tcalculator1::B4, 8, 350, 40, 21, "4", "", Look::WhiteDigit, "" },
    { "B5", "Panel1", &Tcalculator1::B5, 50, 350, 40, 21, "5", "", Look::WhiteDigit, "" },
    { "B6", "Panel1", &Tcalculator1::B6, 92, 350, 40, 21, "6", "", Look::WhiteDigit, "" },
    { "B1", "Panel1", &Tcalculator1::B1, 8, 373, 40, 21, "1", "", Look::WhiteDigit, "" },
    { "B2", "Panel1", &Tcalculator1::B2, 50, 373, 40, 21, "2", "", Look::WhiteDigit, "" },
    { "B3", "Panel1", &Tcalculator1::B3, 92, 373, 40, 21, "3", "", Look::WhiteDigit, "" },
    { "B0", "Panel1", &Tcalculator1::B0, 8, 396, 40, 21, "0", "", Look::WhiteDigit, "" },
    { "BDot", "Panel1", &Tcalculator1::BDot, 50, 396, 40, 21, ".", "", Look::WhiteDigit, "" },
    { "ButtonDivide", "Panel1", &Tcalculator1::ButtonDivide, 134, 327, 40, 21, "÷", "",
        Look::BlackSans19, "" },
    { "ButtonMultiply", "Panel1", &Tcalculator1::ButtonMultiply, 134, 350, 40, 21, "X", "",
        Look::BlackSystem, "" },
    { "ButtonMinus", "Panel1", &Tcalculator1::ButtonMinus, 134, 373, 40, 21, "-", "",
        Look::BlackSans19, "" },
    { "ButtonPlus", "Panel1", &Tcalculator1::ButtonPlus, 134, 396, 40, 21, "+", "",
        Look::BlackSans19, "" },
    // SpeedButton2 is created last of the two, so it lies on top.
    { "SpeedButton1", "Panel1", &Tcalculator1::SpeedButton1, 5, 428, 53, 19, "Help", "", Look::None,
        "" },
    { "SpeedButton2", "Panel1", &Tcalculator1::SpeedButton2, 5, 428, 53, 19, "Help",
        "Enable help function.", Look::None, "" },
    { "ClearMemoryButt", "Panel1", &Tcalculator1::ClearMemoryButt, 66, 428, 51, 20, "Clr Mem",
        "Clear all memory locations.", Look::BlackSans11, "" },
    { "ButtonEnter", "Panel1", &Tcalculator1::ButtonEnter, 126, 428, 50, 20, "=",
        "Perform the calculation.", Look::BlackSans19, "" },
    { "AboutButton", "Panel1", &Tcalculator1::AboutButton, 186, 430, 19, 17, "",
        "Show \"About\" screen.", Look::None, "" },
    { "Tape", "Panel1", &Tcalculator1::TapeBox, 180, 8, 209, 413, "", "", Look::None, "Tape" },
    { "ButtonClearTape", "Panel1", &Tcalculator1::ButtonClearTape, 214, 428, 51, 20, "CT",
        "Clear the tape.", Look::BlackSans11, "" },
    { "ButtonPrint", "Panel1", &Tcalculator1::ButtonPrint, 276, 428, 51, 20, "Pr&int",
        "Print the tape.", Look::BlackSans11, "" },
    { "ButtonCopy", "Panel1", &Tcalculator1::ButtonCopy, 337, 428, 51, 20, "Cop&y",
        "Copy tape to clipboard and file.", Look::BlackSans11, "" },
};

namespace {

// The calculator window is a frame to a screen reader, named by its title, and its two
// panels are panels within it; left to the toolkit, a plain widget is a filler and a
// framed panel a frame of its own.
QAccessibleInterface *CalculatorAccessible(const QString &className, QObject *object)
{
    // Returning nullptr means "not ours": Qt then goes on to its other factories and to the names
    // of the base classes, so all other objects keep their usual accessibility.
    if (!object->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(object);
    // Qt asks with the object's own class name first and then with those of its base classes, so a
    // class derived from the calculator window is matched here too.
    if (className == QLatin1String("Tcalculator1"))
        return new QAccessibleWidget(w, QAccessible::Window);
    // Qt also asks with "QFrame" for widgets derived from it, and for frames in other windows. The
    // window cast and the two object names keep those out, so renaming a panel in the table means
    // changing the name here as well.
    if (className == QLatin1String("QFrame") && qobject_cast<Tcalculator1 *>(w->window())
        && (w->objectName() == QLatin1String("Panel1")
            || w->objectName() == QLatin1String("Panel2")))
        return new QAccessibleWidget(w, QAccessible::Pane);
    return nullptr;
}

// A key's caption and the name a screen reader gives it, which follows the caption unless
// the caption is a symbol.
void SetKeyCaption(QAbstractButton *button, const KeyRow &key, const QString &caption)
{
    // The text keeps its "&" for the mnemonic, while the spoken name must not contain it. With an
    // empty spoken field, "&Hypot" is shown with its underline and read out as "Hypot"; a spoken
    // field that is filled in wins over the caption.
    button->setText(caption);
    button->setAccessibleName(key.spoken.empty() ? QString(caption).remove(QLatin1Char('&'))
                                                 : ToQString(std::string(key.spoken)));
}

// Sets face, caption colour and, for most looks, the font. Sizes are in pixels, and each font set
// here is bold.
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
    // These two differ only in size, 11 or 12 pixels, and are drawn in the same sans font as the
    // other silver keys.
    case Look::SilverTerminal11:
    case Look::SilverTerminal12:
        key->SetFaceColor(kSilver);
        key->SetCaptionColor(Qt::black);
        key->setFont(SansFont(look == Look::SilverTerminal11 ? 11 : 12, true));
        break;
    // Reached by Look::Silver. No font is set, so the key keeps what it has; inside a group box
    // that can be the bold 11 px font of the box, whose row is finished before its children are
    // made.
    default:
        key->SetFaceColor(kSilver);
        key->SetCaptionColor(Qt::black);
        break;
    }
}

} // namespace

void Tcalculator1::CreateControls()
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(CalculatorAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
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
        if (*row.accessible)
            w->setAccessibleName(row.accessible);

        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // Every button of the window is a key; a button without a key row stays blank and
            // dead, and the layout test names it.
            const KeyRow *key = KeyNamed(row.name);
            if (key) {
                SetKeyCaption(button, *key, QString::fromUtf8(row.caption));
                connect(button, &QAbstractButton::clicked, this, [this, key] { KeyClick(*key); });
            }
        }
        if (auto *key = qobject_cast<ACGButton *>(w)) {
            key->setFocusPolicy(Qt::StrongFocus);
            // Enter and the space bar press the key that has the focus.
            key->setAutoDefault(true);
            ApplyKeyLook(key, row.look);
        } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
            box->setTitle(row.caption);
            box->setFont(SansFont(11, true));
            // Only the trig group paints its ground; the financial group lies on the panel, as
            // gray.
            SetColours(box, kGray, kSilver);
            box->setAutoFillBackground(row.look == Look::GrayGroup);
        } else if (auto *speed = qobject_cast<QToolButton *>(w)) {
            speed->setFocusPolicy(Qt::NoFocus);
            speed->setAutoRaise(true);
        }
    }

    SetColours(Panel1, kTeal, Qt::black);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(1);
    SetColours(Panel2, kGray, Qt::black);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setLineWidth(2);

    display->setReadOnly(true);
    // It never takes the focus or the mouse, yet it stays enabled: a screen reader calls a
    // disabled control unavailable, and what it must read is the value.
    display->setFocusPolicy(Qt::NoFocus);
    display->setAttribute(Qt::WA_TransparentForMouseEvents);
    display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display->setFont(SansFont(11, true));
    SetFieldColours(display, Qt::black, kYellow);

    TapeBox->setFont(SystemFont(11, true));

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

    // Tab and Shift+Tab walk the keys in the key table's reading order.
    QWidget *previous = nullptr;
    for (const KeyRow &key : Keys()) {
        QWidget *w = key.control.empty()
            ? nullptr
            : findChild<QWidget *>(QString::fromLatin1(key.control.data(), key.control.size()));
        if (!w || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
}

// Takes effect in two places: eventFilter reads hintsOn and swallows tooltip events while it is
// false, and the Hint key changes colours to show the state. The tooltips themselves stay set on
// the controls, so turning hints on again needs no further work.
void Tcalculator1::ApplyHints(bool on)
{
    hintsOn = on;
    HintButton->SetFaceColor(on ? QColor(Qt::black) : kGray);
    HintButton->SetCaptionColor(on ? QColor(Qt::white) : kSilver);
    HintButton->SetCaptionStyle(on, !on);
    // The filter only stops new tips from opening; one already on the screen has to be taken down
    // here.
    if (!on)
        QToolTip::hideText();
}

// The tooltip palette is shared by the whole application, so tips in the dialogs change too. It
// starts from the current palette to leave the other colour roles alone.
void Tcalculator1::ApplyToolTipLook()
{
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, kYellow);
    tips.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tips);
}

// Brings the captions into line with the engine's trig or hyperbolic mode, so it has to be called
// after that mode changes. The controls must exist already, because the widget found by name is
// used without a null test.
void Tcalculator1::ShowTrigCaptions()
{
    for (const ControlRow &row : kControls) {
        const KeyRow *key = KeyNamed(row.name);
        // Leaves out the panels and other rows without a key, and keys whose caption is the same
        // in both modes.
        if (!key || key->hyperbolic.caption.empty())
            continue;
        // Going through SetKeyCaption renews the screen reader's name along with the text. The
        // trigonometric caption is read from the control table again, so no copy of it has to be
        // kept while the hyperbolic one is showing.
        SetKeyCaption(findChild<QAbstractButton *>(row.name), *key,
            engine.Hyperbolic() ? ToQString(std::string(key->hyperbolic.caption))
                                : QString::fromUtf8(row.caption));
    }
}
