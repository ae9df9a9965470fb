// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Loan.h"

#include "core/LoanSolve.h"
#include "core/Periods.h"
#include "dialogs/Schedule.h"
#include "widgets/DialogHost.h"
#include "widgets/ErrorBox.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The designed outer size, grown at the bottom by the number-of-payments rows and the Schedule
// row; positions are in client pixels.
constexpr int kDesignedHeight = 452 + 90 - kFrameExtraHeight;

// The hint for a schedule that can be opened. It is also the text the button is created with,
// until UpdateScheduleButton chooses among the three.
constexpr char kScheduleHint[] = "Show the payment schedule of this loan.";
// Shown as long as there are no solved terms: before the first Solve, and also after a Solve that
// gave none.
constexpr char kScheduleBeforeSolveHint[] =
    "Press Solve first: the schedule shows the solved loan.";
// Shown when solved terms exist but the fields have moved away from them.
constexpr char kScheduleStaleHint[] =
    "The loan changed after the last Solve: press Solve again to show its schedule.";
// Only the width has the frame taken off here; kDesignedHeight has already had its share removed.
const DialogSpec kLoanSpec { "TLoanForm", "Loan", 289 - kFrameExtraWidth, kDesignedHeight, false,
    "Loans" };

// The balance panel's controls stand at the group's place plus their own, as children of the
// dialog so that the shared lookups find them.
constexpr int kBx = 2;
// All rows of the balance panel count from here. The box ends at 224 + 163 = 387, just above the
// Solve row at 394, so a taller panel means moving the rows below it.
constexpr int kBy = 224;

// The captions of LoanGroup must follow LoanItem, as the selected index is cast to it. Two
// captions are too long for one line and are finished by labels: "Annual Interest" by IntPanel and
// "Down" by DownPayPanel. The choice of the number of payments has its own radio further down and
// joins the others in the constructor.
const ControlSpec kLoanControls[] = {
    { ControlKind::Group, "LoanGroup", 0, -18, 281, 177, "",
        "Select \"Principal\", \"APR\", \"Payment\", or \"Down\rPayment\" for calculation, given "
        "other values.",
        "Value to solve for\nSolve for the principal\nSolve for the annual interest rate\n"
        "Solve for the payment\nSolve for the down payment",
        "Principal ($):\nAnnual Interest\nPayment ($):\nDown" },
    { ControlKind::Label, "IntPanel", 26, 64, 105, 19, "Rate (APR) (%) :" },
    { ControlKind::Label, "DownPayPanel", 21, 140, 91, 17, "Payment ($):" },
    { ControlKind::Field, "LoanPrinEnter", 138, 6, 131, 30, "",
        "Enter amount of principal for loan.", "Principal", nullptr, 13 },
    { ControlKind::Field, "LoanAPREnter", 138, 50, 131, 30, "", "Enter annual % interest for loan.",
        "Annual interest rate in percent", nullptr, 6 },
    { ControlKind::Field, "LoanPayEnter", 138, 84, 131, 30, "",
        "Enter amount of periodic payments.", "Payment", nullptr, 13 },
    { ControlKind::Field, "DownPayEnter", 138, 126, 131, 30, "",
        "Enter amount of down payment, if any.", "Down payment", nullptr, 13, false },
    { ControlKind::Label, "LoanPayPerLabel", 6, 164, 119, 23, "Payment Period:" },
    { ControlKind::PeriodList, "LoanDropDownBox", 138, 162, 141, 24, "", "Select payment period.",
        "Payment period" },
    { ControlKind::Label, "LoanNoPeriodLabel", 5, 192, 155, 21, "Number of Periods:" },
    { .kind = ControlKind::SpinEdit,
        .name = "NoPerSpin",
        .x = 170,
        .y = 190,
        .w = 75,
        .h = 26,
        .accessibleName = "Number of payments",
        .minimum = kLoanMinPeriods,
        .maximum = kLoanMaxPeriods },
    { ControlKind::Box, "BalanceGroup", kBx, kBy, 277, 163, "Loan Balance Information" },
    { ControlKind::Label, "LoanBalanceLabel", kBx + 10, kBy + 18, 120, 19, "Principal Balance:" },
    { ControlKind::Field, "LoanBalanceShow", kBx + 138, kBy + 16, 131, 25, "",
        "Show principal balance after entered\rnumber of payments.",
        "Principal balance after that payment", nullptr, 0, true, true },
    { ControlKind::Label, "AccruedInterestLabel", kBx + 10, kBy + 44, 120, 19,
        "Accrued Interest:" },
    { ControlKind::Field, "AccruedInterestShow", kBx + 138, kBy + 44, 131, 25, "",
        "Show amount of interest paid as of payment\rnumber entered.",
        "Interest paid up to that payment", nullptr, 0, true, true },
    { ControlKind::Label, "IntinPayLabel", kBx + 10, kBy + 74, 120, 19, "Interest in Pmt:" },
    { ControlKind::Field, "IntInPmtShow", kBx + 138, kBy + 72, 131, 25, "",
        "Show amount of interest in payment shown.", "Interest in that payment", nullptr, 0, true,
        true },
    { ControlKind::Label, "PrinInPayLabel", kBx + 10, kBy + 104, 120, 19, "Principal in Pmt:" },
    { ControlKind::Field, "PrinInPayShow", kBx + 138, kBy + 100, 131, 25, "",
        "Show amount of principal in payment number\rshown.", "Principal in that payment", nullptr,
        0, true, true },
    { ControlKind::Label, "AfterPaymentLabel", kBx + 8, kBy + 136, 160, 19,
        "After Payment Number: " },
    { .kind = ControlKind::SpinEdit,
        .name = "AfterPayNoSpin",
        .x = kBx + 170,
        .y = kBy + 132,
        .w = 75,
        .h = 26,
        .accessibleName = "Balance after payment number",
        .minimum = kLoanMinAfterPayment,
        .maximum = kLoanMaxAfterPayment },
    { ControlKind::SolveButton, "LoanSolveButton", 38, 394, 75, 26, "&Solve",
        "Solve for selected amounts given amounts\rentered." },
    { ControlKind::CloseButton, "LoanCloseButton", 120, 394, 75, 26, "", "Return to calculator." },
    { ControlKind::HelpButton, "HelpButton", 202, 394, 75, 26, "", "Get help..." },
    { ControlKind::Radio, "NoPaymentsRadio", 6, 426, 220, 22, "&Number of Payments",
        "Calculate the number of payments and the last payment,\rgiven the other values.",
        "Solve for the number of payments" },
    { ControlKind::Label, "LastPayLabel", 12, 456, 120, 19, "Last Payment:" },
    { ControlKind::Field, "LastPayShow", 138, 452, 131, 25, "", "Show amount of last payment.",
        "Last payment", nullptr, 0, true, true },
    { ControlKind::Button, "LoanScheduleButton", 38, 484, 239, 26, "Sch&edule", kScheduleHint,
        "Show the payment schedule" },
};

} // namespace

const DialogSpec &TLoanForm::Spec() { return kLoanSpec; }

// Sets up the look, the starting choices and the signals, in that order. Two things are tracked
// afterwards: the terms of the last solved loan and whether the fields still match them.
// LoanSolveButtonClick stores the terms, LoanChanged notices edits, and UpdateScheduleButton turns
// both into the state of the Schedule button.
TLoanForm::TLoanForm(DialogHost &host, QWidget *owner)
    : DialogForm(host, owner, kLoanSpec, kLoanControls)
{
    setFont(SystemFont(13, true));

    NoPerSpin = Spin("NoPerSpin");
    AfterPayNoSpin = Spin("AfterPayNoSpin");

    QGroupBox *balance = Box("BalanceGroup");
    QPalette pal = balance->palette();
    pal.setColor(QPalette::Window, kSilver);
    pal.setColor(QPalette::WindowText, kTeal);
    balance->setPalette(pal);
    // The silver window colour is painted only when the widget fills its own background.
    balance->setAutoFillBackground(true);
    balance->setFont(SystemFont(13, true));

    AfterPayNoSpin->setFont(SystemFont(13, true));
    // Starts again from the spin box's own palette, so the silver and teal of the panel are not
    // carried over.
    pal = AfterPayNoSpin->palette();
    pal.setColor(QPalette::Text, Qt::black);
    AfterPayNoSpin->setPalette(pal);

    for (const char *name : { "LoanBalanceLabel", "AccruedInterestLabel", "IntinPayLabel",
             "PrinInPayLabel", "AfterPaymentLabel" }) {
        QLabel *label = Label(name);
        // These labels lie over the panel as its siblings, so they must not paint a background of
        // their own, or the silver would be broken by patches.
        label->setAutoFillBackground(false);
        label->setAttribute(Qt::WA_TranslucentBackground);
    }

    Field("DownPayEnter")->SetWholeText("0");
    // Needed for DownPayEnterExit: the filter is how the form learns that the user has left this
    // field.
    Field("DownPayEnter")->installEventFilter(this);
    Group("LoanGroup")->Select(static_cast<int>(LoanItem::Payment));

    // Appended after the periods already in the list, so the existing positions keep their meaning
    // for periodIndex.
    for (const char *item : kLoanExtraPeriodItems)
        List("LoanDropDownBox")->addItem(QString::fromLatin1(item));

    // The radio below the group is its fifth item: one choice among the five.
    solveChoice = new QButtonGroup(this);
    // The ids equal the positions in the group, 0 to 3 for its four captions, and the separate
    // radio takes the value of LoanItem::NumberOfPayments. The button group makes all of them
    // exclusive even though they are not in the same box.
    SelectionGroup *group = Group("LoanGroup");
    for (int item = 0; item < group->Count(); ++item)
        solveChoice->addButton(group->Item(item), item);
    solveChoice->addButton(Radio("NoPaymentsRadio"), static_cast<int>(LoanItem::NumberOfPayments));
    connect(solveChoice, &QButtonGroup::idClicked, this, &TLoanForm::LoanGroupClick);

    // Any change to what the loan is made of leaves the schedule behind until the next Solve.
    for (const char *name : { "LoanPrinEnter", "LoanAPREnter", "LoanPayEnter", "DownPayEnter" })
        connect(Field(name), &QPlainTextEdit::textChanged, this, &TLoanForm::LoanChanged);
    connect(
        List("LoanDropDownBox"), &QComboBox::currentIndexChanged, this, &TLoanForm::LoanChanged);
    // AfterPayNoSpin is left out of these connections on purpose of meaning: it picks the payment
    // whose balance is shown and does not alter the loan.
    connect(NoPerSpin, &QSpinBox::textChanged, this, &TLoanForm::LoanChanged);
    // A change of choice toggles two buttons, so LoanChanged may run twice for one click. That
    // does no harm, as it only sets a flag and refreshes the button.
    connect(solveChoice, &QButtonGroup::idToggled, this, &TLoanForm::LoanChanged);

    connect(
        Button("LoanSolveButton"), &QPushButton::clicked, this, &TLoanForm::LoanSolveButtonClick);
    connect(Button("LoanScheduleButton"), &QPushButton::clicked, this,
        &TLoanForm::LoanScheduleButtonClick);
    // Nothing is solved yet, so this greys the button and gives it the hint to press Solve first.
    UpdateScheduleButton();
    connect(NoPerSpin, &SpinEdit::Entered, this, &TLoanForm::NoPerSpinEnter);
    connect(AfterPayNoSpin, &SpinEdit::Entered, this, &TLoanForm::AfterPayNoSpinEnter);

    SetTabOrder({ "LoanGroup", "LoanPrinEnter", "LoanAPREnter", "LoanPayEnter", "DownPayEnter",
        "LoanDropDownBox", "NoPerSpin", "AfterPayNoSpin", "LoanSolveButton", "LoanCloseButton",
        "HelpButton", "NoPaymentsRadio", "LastPayShow", "LoanScheduleButton" });
    SetStartFocus(Group("LoanGroup")->Item(static_cast<int>(LoanItem::Payment)));
    FormCreate();
}

// The list is already connected to LoanChanged at this point, but that returns at once while there
// is no solved loan.
void TLoanForm::FormCreate() { List("LoanDropDownBox")->setCurrentIndex(0); }

void TLoanForm::FormActivate()
{
    // Brings back the designed height and leaves the width as it is. The test avoids a resize when
    // nothing has changed.
    if (height() != kDesignedHeight)
        resize(width(), kDesignedHeight);
}

// The window is activated again each time the user comes back to it, for example from the
// schedule, so FormActivate can run many times and must not reset what the user entered.
bool TLoanForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return DialogForm::event(event);
}

void TLoanForm::NoPerSpinEnter() { NoPerSpin->selectAll(); }

void TLoanForm::AfterPayNoSpinEnter() { AfterPayNoSpin->selectAll(); }

// DownPayExit gets the principal as well as the down payment and answers with the text the field
// should hold and, where needed, a message.
void TLoanForm::DownPayEnterExit()
{
    NumberField *down = Field("DownPayEnter");
    const DownPayExitResult result =
        DownPayExit(Field("LoanPrinEnter")->FirstLine(), down->FirstLine(), Host().DecimalChar());
    // Writes only a text that differs, so leaving an unchanged field does not raise another
    // textChanged. The correction comes before the message, so the field already shows the new
    // text when the error appears.
    if (result.downText != down->FirstLine())
        down->SetFirstLine(result.downText);
    if (result.message.box == DialogMessage::Box::Standard)
        ShowStandardError(this, result.message.text);
}

// The group knows only its own four items and gives a negative index when none is on. As the
// button group keeps one of the five choices on, that can only mean the separate radio.
LoanItem TLoanForm::SelectedItem() const
{
    const int item = Group("LoanGroup")->Selected();
    return item >= 0 ? static_cast<LoanItem>(item) : LoanItem::NumberOfPayments;
}

void TLoanForm::LoanGroupClick()
{
    // A last payment belongs to the solution for the number of payments, so choosing another item
    // clears the old figure.
    if (SelectedItem() != LoanItem::NumberOfPayments)
        Field("LastPayShow")->SetWholeText("");
}

// Solving, remembering the solved loan and looking for edits all read the form through here, so
// the inputs that SameLoan compares were gathered in the same way.
LoanInput TLoanForm::ReadInput() const
{
    LoanInput in;
    in.principal = Field("LoanPrinEnter")->FirstLine();
    in.rate = Field("LoanAPREnter")->FirstLine();
    in.payment = Field("LoanPayEnter")->FirstLine();
    in.down = Field("DownPayEnter")->FirstLine();
    in.periodIndex = List("LoanDropDownBox")->currentIndex();
    in.periods = NoPerSpin->TextValue();
    in.afterPayment = AfterPayNoSpin->TextValue();
    in.selected = SelectedItem();
    in.decimalChar = Host().DecimalChar();
    return in;
}

// Leaves out afterPayment and decimalChar, which do not make it a different loan. The amounts are
// compared as text, so "1000" and "1000.00" count as different.
bool TLoanForm::SameLoan(const LoanInput &a, const LoanInput &b)
{
    return a.principal == b.principal && a.rate == b.rate && a.payment == b.payment
        && a.down == b.down && a.periodIndex == b.periodIndex && a.periods == b.periods
        && a.selected == b.selected;
}

// Solves, writes the results and then takes a second reading of the form. The second reading is
// the one to remember: with the payment as the unknown, the first may hold an empty payment while
// the second holds the solved one, and comparing with the first would make the result look like an
// edit.
void TLoanForm::LoanSolveButtonClick()
{
    const LoanInput in = ReadInput();
    const LoanOutcome out = SolveLoan(in);
    // Writing the results raises the same signals as typing. The flag keeps LoanChanged from
    // comparing a half-filled form, so it has to stay set until ApplyOutcome has returned.
    applying = true;
    // Qt limits the value to the range of the spin box, so the field may show less than a number
    // beyond the maximum.
    NoPerSpin->setValue(out.periods);
    AfterPayNoSpin->setValue(out.afterPayment);
    // Clears the old figure before the outcome is applied, so that whatever the outcome writes
    // comes last.
    if (in.selected != LoanItem::NumberOfPayments)
        Field("LastPayShow")->SetWholeText("");
    ApplyOutcome(out.dialog);
    applying = false;
    // Replaced by each Solve, also by one that yields no terms. An older loan can then no longer
    // be opened as a schedule.
    solved = out.terms;
    // The loan as the fields now show it is the one solved.
    solvedInput = ReadInput();
    changedSinceSolve = false;
    UpdateScheduleButton();
}

void TLoanForm::LoanChanged()
{
    // A change that leaves the loan as solved (a signal without a new value) is no edit; any
    // other holds until the next Solve, even if typed back.
    if (applying || !solved || SameLoan(ReadInput(), solvedInput))
        return;
    // Stays set until the next Solve. If a principal of 1000 is edited to 1001, the flag goes up;
    // typing 1000 again makes the loans equal and returns above, without taking it down.
    changedSinceSolve = true;
    UpdateScheduleButton();
}

void TLoanForm::UpdateScheduleButton()
{
    QPushButton *button = Button("LoanScheduleButton");
    // The button needs both solved terms and untouched fields. When it is off, the hint depends on
    // which is lacking: no terms asks for a first Solve, changed fields ask for another.
    const bool current = solved && !changedSinceSolve;
    button->setEnabled(current);
    // Shown on the greyed button too, and read out by a screen reader.
    button->setToolTip(HintText(current ? kScheduleHint
            : solved                    ? kScheduleStaleHint
                                        : kScheduleBeforeSolveHint));
    button->setAccessibleDescription(button->toolTip());
}

void TLoanForm::LoanScheduleButtonClick()
{
    // The button is disabled without terms, but the function may be called in another way, and the
    // terms are dereferenced below.
    if (!solved)
        return;
    // Works from the stored terms and not from the fields, so the schedule is that of the loan
    // last solved.
    ScheduleResult result = MakeLoanSchedule(*solved);
    // Without a schedule the fault text is shown, and neither a tape line nor a window follows.
    if (!result.schedule) {
        ShowStandardError(this, result.fault);
        return;
    }
    // Has to come before the schedule window is made, because the schedule is moved into that
    // window and is not to be read here afterwards.
    WriteDialogTape(
        Host().Tape(), ScheduleTapeLine(*result.schedule, Host().DecimalChar()), "", "", "", "");
    // The window lives on the stack, so it is destroyed when exec returns, and it takes its own
    // hold of the schedule through the move.
    TScheduleForm schedule(Host(), *solved, std::move(*result.schedule), this);
    schedule.exec();
}

bool TLoanForm::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the down payment alone, since other watched controls may send the same kind of
    // event. The event still goes on to the base class afterwards.
    if (IsControlExit(event) && watched == Field("DownPayEnter"))
        DownPayEnterExit();
    return DialogForm::eventFilter(watched, event);
}
