// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Financal.h"

#include "core/FinancialSolve.h"
#include "widgets/DialogHost.h"
#include "widgets/ErrorBox.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Describes and runs the dialog that solves for present value, future value, interest rate or
// payment under one of three calculation types. The constructor builds the controls from the
// tables, sets the starting choices and connects the signals. From then on two paths exist:
// picking a value to solve for is checked at once against the calculation type, and Solve collects
// the whole form for SolveFinancial. Both groups are read by index and cast to enums, so the order
// of their captions carries meaning.
const DialogSpec kFinancialSpec { "TFinancialForm", "Financial Calculations",
    283 - kFrameExtraWidth, 378 - kFrameExtraHeight, false, "Financial" };

// The captions of AnnuityGroup follow FinancialItem and those of FinSelectGroup follow
// FinancialType; moving a caption without its enum value would solve for the wrong thing. The
// spoken texts have one extra line in front, the name of the group, so their item lines are
// shifted by one.
const ControlSpec kFinancialControls[] = {
    { ControlKind::Group, "AnnuityGroup", 2, 0, 271, 171, "",
        "Select Present Value, Future Value, Interest\rRate or Payment to calculate, given "
        "the\rother "
        "amounts.",
        "Value to solve for\nSolve for the present value\nSolve for the future value\n"
        "Solve for the interest rate\nSolve for the payment",
        "Present Value ($):\nFuture Value ($):\nInterest Rate (%):\nPayment ($):" },
    { ControlKind::Field, "APVEnter", 146, 26, 115, 25, "", "Enter present value amount.",
        "Present value", nullptr, 13 },
    { ControlKind::Field, "AFVEnter", 146, 62, 115, 25, "", "Enter future value amount.",
        "Future value", nullptr, 13 },
    { ControlKind::Field, "AIREnter", 146, 98, 115, 25, "", "Enter interest rate.",
        "Interest rate in percent", nullptr, 13 },
    { ControlKind::Field, "APayEnter", 146, 134, 115, 25, "", "Enter amount of payment, if any.",
        "Payment", nullptr, 13 },
    { ControlKind::Label, "FinPeriodLabel", 6, 178, 105, 35, "Compounding Period:" },
    { ControlKind::PeriodList, "FinDropDownBox", 120, 182, 145, 24, "",
        "Select compounding period for calculations.", "Compounding period" },
    { ControlKind::Group, "FinSelectGroup", 52, 220, 169, 91, "Calculation Type",
        "Select type of calculation.",
        "Calculation type\nCompound interest\nOrdinary annuity\nAnnuity due",
        "Compound Interest\nOrdinary Annuity\nAnnuity Due" },
    { ControlKind::SolveButton, "FinSolveButton", 32, 318, 0, 0, "&Solve",
        "Solve for selected value given others." },
    { ControlKind::CloseButton, "FinCloseButton", 114, 318, 0, 0 },
    { ControlKind::HelpButton, "FinHelpButton", 196, 318, 0, 0 },
};

} // namespace

const DialogSpec &TFinancialForm::Spec() { return kFinancialSpec; }

TFinancialForm::TFinancialForm(DialogHost &host, QWidget *owner)
    : DialogForm(host, owner, kFinancialSpec, kFinancialControls)
{
    QLabel *periodLabel = Label("FinPeriodLabel");
    // The label is 35 pixels high but only 105 wide, so its caption may break onto a second line,
    // and centring keeps it in the middle of that space.
    periodLabel->setAlignment(Qt::AlignCenter);
    periodLabel->setWordWrap(true);

    // Wrapping happens at the width of the field and is visual only: a long amount stays in sight
    // without a line break being put into the text that Solve reads.
    for (const char *name : { "APVEnter", "AFVEnter", "AIREnter", "APayEnter" })
        Field(name)->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A payment is optional, so the field starts at 0 and the user need not fill it in for a sum
    // without payments.
    Field("APayEnter")->SetWholeText("0");

    SelectionGroup *annuity = Group("AnnuityGroup");
    annuity->Select(static_cast<int>(FinancialItem::FutureValue));
    Group("FinSelectGroup")->Select(static_cast<int>(FinancialType::OrdinaryAnnuity));
    // The clicked signal comes from the user's click and not from a checked state set in code, so
    // the choices made above do not run the check.
    for (int i = 0; i < annuity->Count(); ++i)
        connect(annuity->Item(i), &QRadioButton::clicked, this, &TFinancialForm::AnnuityGroupClick);
    connect(Button("FinSolveButton"), &QPushButton::clicked, this,
        &TFinancialForm::FinSolveButtonClick);

    SetTabOrder({ "AnnuityGroup", "APVEnter", "AFVEnter", "AIREnter", "APayEnter", "FinSelectGroup",
        "FinDropDownBox", "FinHelpButton", "FinCloseButton", "FinSolveButton" });
    // The focus goes to the item selected above, so the arrow keys start from the current choice.
    SetStartFocus(annuity->Item(static_cast<int>(FinancialItem::FutureValue)));
    FormActivate();
}

void TFinancialForm::FormActivate()
{
    // Once, when the dialog opens: coming back from the help window keeps the user's period.
    List("FinDropDownBox")->setCurrentIndex(0);
}

// Runs after the group has taken the new choice, and judges it together with the calculation type
// as it stands at that moment. AnnuityGroupCheck returns a message without a box when the pair is
// allowed, and then the choice stays.
void TFinancialForm::AnnuityGroupClick()
{
    const auto type = static_cast<FinancialType>(Group("FinSelectGroup")->Selected());
    const auto item = static_cast<FinancialItem>(Group("AnnuityGroup")->Selected());
    const DialogMessage message = AnnuityGroupCheck(type, item);
    if (message.box == DialogMessage::Box::None)
        return;
    ShowDialogError(this, message.text);
    // A refused choice falls back to the future value, the same item the dialog opens with, and
    // not to the item that was selected before the click.
    Group("AnnuityGroup")->Select(static_cast<int>(FinancialItem::FutureValue));
}

// All four amounts are passed as text, the unknown one too, and the selected item says which to
// solve for. The period goes as its position in the list, so the list order is part of what
// SolveFinancial relies on.
void TFinancialForm::FinSolveButtonClick()
{
    FinancialInput in;
    in.presentValue = Field("APVEnter")->FirstLine();
    in.futureValue = Field("AFVEnter")->FirstLine();
    in.rate = Field("AIREnter")->FirstLine();
    in.payment = Field("APayEnter")->FirstLine();
    in.periodIndex = List("FinDropDownBox")->currentIndex();
    in.type = static_cast<FinancialType>(Group("FinSelectGroup")->Selected());
    in.selected = static_cast<FinancialItem>(Group("AnnuityGroup")->Selected());
    in.decimalChar = Host().DecimalChar();
    ApplyOutcome(SolveFinancial(in));
}
