// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Loan.h"

#include "core/LoanSolve.h"
#include "widgets/DialogHost.h"
#include "widgets/ErrorBox.h"
#include "widgets/Fonts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace {

// The designed outer size; positions are in client pixels.
constexpr int kDesignedHeight = 452 - kFrameExtraHeight;
const DialogSpec kLoanSpec { "TLoanForm", "Loan", 289 - kFrameExtraWidth, kDesignedHeight, false,
    "Loans" };

// The balance panel's controls stand at the group's place plus their own, as children of the
// dialog so that the shared lookups find them.
constexpr int kBx = 2;
constexpr int kBy = 224;

const std::array<ControlSpec, 22> kLoanControls { {
    { ControlKind::Group, "LoanGroup", 0, -18, 281, 177, "",
        "Select \"Principal\", \"APR\", \"Payment\", or \"Down\rPayment\" for calculation, given "
        "other values.",
        "Principal ($):\nAnnual Interest\nPayment ($):\nDown" },
    { ControlKind::Label, "IntPanel", 26, 64, 105, 19, "Rate (APR) (%) :" },
    { ControlKind::Label, "DownPayPanel", 21, 140, 91, 17, "Payment ($):" },
    { ControlKind::Field, "LoanPrinEnter", 138, 6, 131, 30, "",
        "Enter amount of principal for loan.", nullptr, 13 },
    { ControlKind::Field, "LoanAPREnter", 138, 50, 131, 30, "", "Enter annual % interest for loan.",
        nullptr, 6 },
    { ControlKind::Field, "LoanPayEnter", 138, 84, 131, 30, "",
        "Enter amount of periodic payments.", nullptr, 13 },
    { ControlKind::Field, "DownPayEnter", 138, 126, 131, 30, "",
        "Enter amount of down payment, if any.", nullptr, 13, false },
    { ControlKind::Label, "LoanPayPerLabel", 6, 164, 119, 23, "Payment Period:" },
    { ControlKind::PeriodList, "LoanDropDownBox", 138, 162, 141, 24, "", "Select payment period." },
    { ControlKind::Label, "LoanNoPeriodLabel", 5, 192, 155, 21, "Number of Periods:" },
    { ControlKind::Label, "LoanBalanceLabel", kBx + 10, kBy + 18, 120, 19, "Principal Balance:" },
    { ControlKind::Field, "LoanBalanceShow", kBx + 138, kBy + 16, 131, 25, "",
        "Show principal balance after entered\rnumber of payments.", nullptr, 0, true, true },
    { ControlKind::Label, "AccruedInterestLabel", kBx + 10, kBy + 44, 120, 19,
        "Accrued Interest:" },
    { ControlKind::Field, "AccruedInterestShow", kBx + 138, kBy + 44, 131, 25, "",
        "Show amount of interest paid as of payment\rnumber entered.", nullptr, 0, true, true },
    { ControlKind::Label, "IntinPayLabel", kBx + 10, kBy + 74, 120, 19, "Interest in Pmt:" },
    { ControlKind::Field, "IntInPmtShow", kBx + 138, kBy + 72, 131, 25, "",
        "Show amount of interest in payment shown.", nullptr, 0, true, true },
    { ControlKind::Label, "PrinInPayLabel", kBx + 10, kBy + 104, 120, 19, "Principal in Pmt:" },
    { ControlKind::Field, "PrinInPayShow", kBx + 138, kBy + 100, 131, 25, "",
        "Show amount of principal in payment number\rshown.", nullptr, 0, true, true },
    { ControlKind::Label, "AfterPaymentLabel", kBx + 8, kBy + 136, 160, 19,
        "After Payment Number: " },
    { ControlKind::SolveButton, "LoanSolveButton", 38, 394, 75, 26, "&Solve",
        "Solve for selected amounts given amounts\rentered." },
    { ControlKind::CloseButton, "LoanCloseButton", 120, 394, 75, 26, "", "Return to calculator." },
    { ControlKind::HelpButton, "HelpButton", 202, 394, 75, 26, "", "Get help..." },
} };

} // namespace

LoanSpinEdit::LoanSpinEdit(int minimum, int maximum, int typedLength, QWidget *parent)
    : QSpinBox(parent)
    , typedLength_(typedLength)
{
    setRange(minimum, maximum);
    setValue(minimum);
}

int LoanSpinEdit::TextValue() const { return SpinEditValue(*this); }

QValidator::State LoanSpinEdit::validate(QString &input, int &pos) const
{
    // The arrows may show a longer number than can be typed; only typing is held short.
    if (input.size() > typedLength_ && input != textFromValue(value()))
        return QValidator::Invalid;
    return QSpinBox::validate(input, pos);
}

void LoanSpinEdit::focusInEvent(QFocusEvent *event)
{
    QSpinBox::focusInEvent(event);
    emit Entered();
}

TLoanForm::TLoanForm(DialogHost &host, QWidget *owner)
    : DialogForm(host, owner, kLoanSpec, kLoanControls)
{
    setFont(SystemFont(13, true));

    // A plain group box and the spin edits are kinds of their own, built here.
    BalanceGroup = new QGroupBox("Loan Balance Information", this);
    BalanceGroup->setObjectName("BalanceGroup");
    BalanceGroup->setGeometry(kBx, kBy, 277, 163);
    QPalette pal = BalanceGroup->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, QColor(0, 128, 128));
    BalanceGroup->setPalette(pal);
    BalanceGroup->setAutoFillBackground(true);
    BalanceGroup->setFont(SystemFont(13, true));
    BalanceGroup->lower();

    NoPerSpin = new LoanSpinEdit(kLoanMinPeriods, kLoanMaxPeriods, 3, this);
    NoPerSpin->setObjectName("NoPerSpin");
    NoPerSpin->setGeometry(170, 190, 75, 26);

    AfterPayNoSpin = new LoanSpinEdit(kLoanMinAfterPayment, kLoanMaxAfterPayment, 3, this);
    AfterPayNoSpin->setObjectName("AfterPayNoSpin");
    AfterPayNoSpin->setGeometry(kBx + 170, kBy + 132, 75, 26);
    AfterPayNoSpin->setFont(SystemFont(13, true));
    pal = AfterPayNoSpin->palette();
    pal.setColor(QPalette::Text, Qt::black);
    AfterPayNoSpin->setPalette(pal);

    for (const char *name : { "LoanBalanceLabel", "AccruedInterestLabel", "IntinPayLabel",
             "PrinInPayLabel", "AfterPaymentLabel" }) {
        QLabel *label = Label(name);
        label->setAutoFillBackground(false);
        label->setAttribute(Qt::WA_TranslucentBackground);
    }

    Field("DownPayEnter")->SetWholeText("0");
    Field("DownPayEnter")->installEventFilter(this);
    Group("LoanGroup")->Select(static_cast<int>(LoanItem::Payment));

    connect(
        Button("LoanSolveButton"), &QPushButton::clicked, this, &TLoanForm::LoanSolveButtonClick);
    connect(NoPerSpin, &LoanSpinEdit::Entered, this, &TLoanForm::NoPerSpinEnter);
    connect(AfterPayNoSpin, &LoanSpinEdit::Entered, this, &TLoanForm::AfterPayNoSpinEnter);

    SetTabOrder({ "LoanGroup", "LoanPrinEnter", "LoanAPREnter", "LoanPayEnter", "DownPayEnter",
        "LoanDropDownBox", "NoPerSpin", "AfterPayNoSpin", "LoanSolveButton", "LoanCloseButton",
        "HelpButton" });
    SetStartFocus(Group("LoanGroup")->Item(static_cast<int>(LoanItem::Payment)));
    FormCreate();
}

void TLoanForm::FormCreate() { List("LoanDropDownBox")->setCurrentIndex(0); }

void TLoanForm::FormActivate()
{
    if (height() != kDesignedHeight)
        resize(width(), kDesignedHeight);
}

bool TLoanForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return DialogForm::event(event);
}

void TLoanForm::NoPerSpinEnter() { NoPerSpin->selectAll(); }

void TLoanForm::AfterPayNoSpinEnter() { AfterPayNoSpin->selectAll(); }

void TLoanForm::DownPayEnterExit()
{
    NumberField *down = Field("DownPayEnter");
    const DownPayExitResult result =
        DownPayExit(Field("LoanPrinEnter")->FirstLine(), down->FirstLine(), Host().DecimalChar());
    if (result.downText != down->FirstLine())
        down->SetFirstLine(result.downText);
    if (result.message.box == DialogMessage::Box::Standard)
        ShowStandardError(this, result.message.text);
}

void TLoanForm::LoanSolveButtonClick()
{
    LoanInput in;
    in.principal = Field("LoanPrinEnter")->FirstLine();
    in.rate = Field("LoanAPREnter")->FirstLine();
    in.payment = Field("LoanPayEnter")->FirstLine();
    in.down = Field("DownPayEnter")->FirstLine();
    in.periodIndex = List("LoanDropDownBox")->currentIndex();
    in.periods = NoPerSpin->TextValue();
    in.afterPayment = AfterPayNoSpin->TextValue();
    in.selected = static_cast<LoanItem>(Group("LoanGroup")->Selected());
    in.decimalChar = Host().DecimalChar();

    const LoanOutcome out = SolveLoan(in);
    NoPerSpin->setValue(in.periods);
    AfterPayNoSpin->setValue(out.afterPayment);
    ApplyOutcome(out.dialog);
}

bool TLoanForm::eventFilter(QObject *watched, QEvent *event)
{
    if (IsControlExit(event) && watched == Field("DownPayEnter"))
        DownPayEnterExit();
    return DialogForm::eventFilter(watched, event);
}
