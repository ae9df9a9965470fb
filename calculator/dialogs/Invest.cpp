// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Invest.h"

#include "core/InvestSolve.h"
#include "widgets/DialogHost.h"
#include "widgets/QtText.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Describes and runs the investment dialog, which solves for a starting amount, a target amount or
// a periodic amount. The first two choices are items of a group and the third is a radio button
// outside it, so the form itself keeps the two sides from being on together. Solve reads every
// field as text, adds the period, the years and the state of both sides, and passes them to
// SolveInvest. Some rate and amount fields are also watched, so that they never stay empty once
// left.
const DialogSpec kInvestSpec { "TInvestForm", "Investments", 312, 439, false, "Investment" };

// One line for each item: index 0 is the starting amount and index 1 the target, and that index is
// what SolveInvest receives as startGroupIndex.
constexpr char kStartItems[] = "Starting amount ($):\nTarget amount ($):";

// The periodic group's controls stand at the group's place (0, 214) plus their own, as
// children of the dialog so that the shared lookups find them.
constexpr int kPx = 0;
// Changing this moves the whole periodic block. AmountEnter, for example, is placed at kPy + 22 =
// 236 in the dialog.
constexpr int kPy = 214;

// Row order matters where controls overlap. PeriodicRadio covers y from 232 to 253 and
// PeriodicLabel starts at 250, so the radio has to come after the label to lie on top. The spin
// box row names its members so that it can set the limits without filling in those it does not
// use; C++ wants such names in the order of declaration.
const ControlSpec kInvestControls[] = {
    { ControlKind::Group, "InvestStartGroup", 2, 0, 301, 99, "Starting Investment",
        "Select  \"Starting Amount\" if target amount and\r% return are known. Select \"Target "
        "Amount\"\rif starting amount and % return are known.",
        "Value to solve for\nSolve for the starting amount\nSolve for the target amount",
        kStartItems },
    { ControlKind::Field, "StartEnter", 162, 24, 130, 30, "",
        "Enter starting amount of investment.", "Starting amount", nullptr, 0, false },
    { ControlKind::Field, "TargetEnter", 162, 62, 130, 30, "", "Enter target amount of investment.",
        "Target amount" },
    { ControlKind::Label, "FutureLabel", 14, 108, 133, 19, "Future value:" },
    { ControlKind::Field, "FutureShow", 162, 104, 130, 30, "",
        "Future value of investment adjusted for rate\rof inflation.",
        "Future value adjusted for inflation", nullptr, 0, true, true },
    { ControlKind::Label, "NumberYearslabel", 14, 142, 129, 21, "Number of Years:" },
    { .kind = ControlKind::SpinEdit,
        .name = "NumberYearsSpin",
        .x = 162,
        .y = 140,
        .w = 59,
        .h = 26,
        .hint = "Enter number of years for investment.",
        .accessibleName = "Number of years",
        .minimum = 1,
        .maximum = 100 },
    { ControlKind::Label, "ReturnLabel", 12, 172, 153, 37,
        "% Annual return on Investment (expected):" },
    { ControlKind::Field, "ReturnEnter", 184, 176, 100, 30, "",
        "Enter expected annual rate of return on\rinvestment.",
        "Annual rate of return in percent" },
    { ControlKind::Box, "PeriodicGroup", kPx, kPy, 303, 89, "Periodic Investment",
        "Select  to calculate periodic investment\r amount required when starting amount, "
        "\rtarget amount, and % return are known." },
    { ControlKind::Label, "PeriodicLabel", kPx + 30, kPy + 36, 72, 16, "Amount ($):" },
    // Above the label it overlaps.
    { ControlKind::Radio, "PeriodicRadio", kPx + 12, kPy + 18, 99, 21, "Investment ", nullptr,
        "Solve for the periodic investment" },
    { ControlKind::Field, "AmountEnter", kPx + 138, kPy + 22, 130, 30, "",
        "Enter amount of periodic investment.", "Periodic investment" },
    { ControlKind::Label, "HowOftenLabel", kPx + 30, kPy + 60, 91, 21, "How Often?:" },
    { ControlKind::PeriodList, "PeriodDropDownBox", kPx + 138, kPy + 58, 131, 24, "",
        "Select period of investment (how often amounts\rare added to investment).",
        "Investment period" },
    { ControlKind::Label, "TaxLabel", 28, 312, 85, 19, "Tax rate (%):" },
    { ControlKind::Field, "TaxEnter", 152, 306, 100, 30, "",
        "Enter % tax rate. Calculations are adjusted\rfor the tax rate shown.",
        "Tax rate in percent" },
    { ControlKind::Label, "InflationLabel", 30, 346, 111, 21, "Inflation rate (%):" },
    { ControlKind::Field, "InflationEnter", 152, 342, 100, 30, "",
        "Enter anticipated % rate of inflation.  Future\rValue of investment is adjusted.",
        "Inflation rate in percent" },
    { ControlKind::SolveButton, "SolveButton", 58, 382, 75, 26, "&Solve",
        "Solve for selected investment amounts using\ramounts entered." },
    { ControlKind::CloseButton, "BitBtn2", 140, 382, 75, 26, "", "Return to calculator." },
    { ControlKind::HelpButton, "BitBtn1", 222, 382, 75, 26, "", "Get help..." },
};

// The fields that open with 0 and return to 0 when emptied. The starting and target amounts are
// not among them and may stay blank.
constexpr const char *kZeroFields[] = { "ReturnEnter", "AmountEnter", "TaxEnter",
    "InflationEnter" };

} // namespace

const DialogSpec &TInvestForm::Spec() { return kInvestSpec; }

TInvestForm::TInvestForm(DialogHost &host, QWidget *owner)
    : DialogForm(host, owner, kInvestSpec, kInvestControls)
{
    // Kept because several handlers need them. They are looked up here and must not be deleted by
    // this class, as the dialog owns its controls.
    PeriodicRadio = Radio("PeriodicRadio");
    NumberYearsSpin = Spin("NumberYearsSpin");

    // One-line labels size themselves to their text so that none is cut; only the
    // return label is given two lines.
    for (const char *name : { "FutureLabel", "NumberYearslabel", "PeriodicLabel", "HowOftenLabel",
             "TaxLabel", "InflationLabel" }) {
        QLabel *label = Label(name);
        // Must come before the size hint is read, so that the hint is the width of the text on a
        // single line.
        label->setWordWrap(false);
        // The label can grow but not shrink: a designed width of 133 becomes 150 if the text needs
        // 150, and stays 133 if it needs only 120. The height is kept.
        label->resize(qMax(label->width(), label->sizeHint().width()), label->height());
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    Label("ReturnLabel")->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (const char *name : kZeroFields) {
        Field(name)->SetWholeText("0");
        // Without the filter, eventFilter below would not see the focus events of these fields.
        Field(name)->installEventFilter(this);
    }

    QComboBox *periods = List("PeriodDropDownBox");
    // Drops whatever the list already holds, so that an index in it counts in kInvestPeriodNames
    // alone. That index is what Solve passes on as the period.
    periods->clear();
    for (const char *name : kInvestPeriodNames)
        periods->addItem(ToQString(name));

    SelectionGroup *group = Group("InvestStartGroup");
    // The group and the periodic radio clear each other through these connections, since no common
    // button group joins them.
    for (int i = 0; i < group->Count(); ++i)
        connect(group->Item(i), &QRadioButton::clicked, this, &TInvestForm::InvestStartGroupClick);
    connect(PeriodicRadio, &QRadioButton::clicked, this, &TInvestForm::PeriodicRadioClick);
    connect(NumberYearsSpin, &SpinEdit::Entered, this, &TInvestForm::NumberYearsSpinEnter);
    connect(Button("SolveButton"), &QPushButton::clicked, this, &TInvestForm::SolveButtonClick);

    SetTabOrder({ "InvestStartGroup", "StartEnter", "TargetEnter", "FutureShow", "NumberYearsSpin",
        "ReturnEnter", "PeriodicRadio", "AmountEnter", "PeriodDropDownBox", "TaxEnter",
        "InflationEnter", "SolveButton", "BitBtn2", "BitBtn1" });
    SetStartFocus(group->Item(0));
    FormActivate();
}

void TInvestForm::FormActivate()
{
    // Once, when the dialog opens: coming back from the help window keeps the user's period.
    List("PeriodDropDownBox")->setCurrentIndex(0);
}

// Selects the number on entry, so that typing replaces it.
void TInvestForm::NumberYearsSpinEnter() { NumberYearsSpin->selectAll(); }

// Qt ignores an attempt to uncheck the checked button of an auto-exclusive set of several buttons.
// This call therefore needs PeriodicRadio to be the only such radio button under its parent.
void TInvestForm::InvestStartGroupClick() { PeriodicRadio->setChecked(false); }

void TInvestForm::PeriodicRadioClick()
{
    // A radio group cannot be emptied by clicking, so exclusivity is lifted for the moment.
    SelectionGroup *group = Group("InvestStartGroup");
    for (int i = 0; i < group->Count(); ++i) {
        QRadioButton *item = group->Item(i);
        // The three steps depend on their order. While the button is exclusive, Qt would ignore
        // the request to uncheck it, and without the last step the group's items could afterwards
        // be on together. Unchecking in code does not emit clicked, so InvestStartGroupClick does
        // not run and clear the radio that was just chosen.
        item->setAutoExclusive(false);
        item->setChecked(false);
        item->setAutoExclusive(true);
    }
}

// Takes one picture of the form, with numbers still as text. FutureShow is passed in as well,
// although it is a field that displays a result.
void TInvestForm::SolveButtonClick()
{
    InvestInput in;
    in.start = Field("StartEnter")->FirstLine();
    in.target = Field("TargetEnter")->FirstLine();
    in.future = Field("FutureShow")->FirstLine();
    in.annualReturn = Field("ReturnEnter")->FirstLine();
    in.amount = Field("AmountEnter")->FirstLine();
    in.tax = Field("TaxEnter")->FirstLine();
    in.inflation = Field("InflationEnter")->FirstLine();
    in.years = NumberYearsSpin->TextValue();
    in.period = List("PeriodDropDownBox")->currentIndex();
    // After a click on the periodic radio no item of the group is selected, so this index must be
    // read together with periodicOn.
    in.startGroupIndex = Group("InvestStartGroup")->Selected();
    in.periodicOn = PeriodicRadio->isChecked();
    in.decimalChar = Host().DecimalChar();
    ApplyOutcome(SolveInvest(in));
}

// Handles the entry and exit of the fields in kZeroFields and then lets the event go on. The cast
// gives null for a watched object that is not a number field, and such an object is left alone.
bool TInvestForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // The Enter handlers: the whole text is selected.
        if (auto *field = qobject_cast<NumberField *>(watched))
            field->selectAll();
    } else if (IsControlExit(event)) {
        // The Exit handlers: an emptied field reads 0 again.
        auto *field = qobject_cast<NumberField *>(watched);
        // Only an empty first line is replaced. A field holding "5" or a single space keeps its
        // text.
        if (field && field->FirstLine().empty())
            field->SetFirstLine("0");
    }
    // The base class gets the event in either case, so its own filtering still works.
    return DialogForm::eventFilter(watched, event);
}
