// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Interest.h"

#include "core/InterestSolve.h"
#include "core/NumericKey.h"
#include "widgets/DialogHost.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Describes and runs a dialog that turns a nominal rate into an actual rate, or back, for a chosen
// compounding period. The sizes given are those of the outer window, so the frame's share is taken
// off to get the client area in which the controls are placed. The constructor sets the starting
// choices, and Solve sends both rates, the period and the selected item to SolveInterest and shows
// the outcome through ApplyOutcome.
constexpr DialogSpec kForm { "TInterestForm", "Interest", 285 - kFrameExtraWidth,
    249 - kFrameExtraHeight, false, "Interest" };

// The two captions must keep the order of InterestItem, since the selected index is cast to it.
// The group starts at x = -4, which puts its left edge outside the client area.
const ControlSpec kControls[] = {
    { ControlKind::Group, "InterestGroup", -4, 0, 281, 105, "",
        "Select \"Nominal Rate\" or \"Actual Rate\" given\rcompounding period and opposite value.",
        "Rate to solve for\nSolve for the nominal rate\nSolve for the actual rate",
        "Nominal Rate (%):\nActual Rate (%):" },
    { ControlKind::Field, "NominalRateEnter", 150, 28, 115, 25, "", nullptr,
        "Nominal rate in percent", nullptr, 0, true, false, &TInterestForm::NominalRateEnterKeyUp },
    { ControlKind::Field, "ActualRateEnter", 150, 70, 115, 25, "", nullptr,
        "Actual rate in percent", nullptr, 0, true, false, &TInterestForm::ActualRateEnterKeyUp },
    { ControlKind::Label, "PeriodLabel", 10, 110, 101, 31, kInterestPeriodLabel },
    { ControlKind::PeriodList, "PeriodDropDown", 122, 112, 145, 24, "",
        "Select compounding period.", "Compounding period" },
    { ControlKind::SolveButton, "InterestSolveButton", 32, 190, 0, 0, "",
        "Solve for value selected." },
    { ControlKind::CloseButton, "CloseInterestButton", 114, 190, 0, 0 },
    { ControlKind::HelpButton, "InterestHelpButton", 196, 190, 0, 0 },
};

} // namespace

const DialogSpec &TInterestForm::Spec() { return kForm; }

TInterestForm::TInterestForm(DialogHost &host, QWidget *owner)
    : DialogForm(host, owner, kForm, kControls)
{
    // With the actual rate as the unknown, the first thing to enter is a nominal rate.
    Group("InterestGroup")->Select(static_cast<int>(InterestItem::Actual));
    // Set once on opening: coming back from the help window keeps the user's period.
    List("PeriodDropDown")->setCurrentIndex(0);
    // The entry fields come last: from the group, Tab passes the three buttons and the period list
    // before it reaches a rate.
    SetTabOrder({ "InterestGroup", "InterestHelpButton", "CloseInterestButton",
        "InterestSolveButton", "PeriodDropDown", "NominalRateEnter", "ActualRateEnter" });
    // Asks the group which item is selected, so this has to come after the Select call above.
    SetStartFocus(Group("InterestGroup")->Item(Group("InterestGroup")->Selected()));
    connect(Button("InterestSolveButton"), &QPushButton::clicked, this,
        &TInterestForm::InterestSolveButtonClick);
}

// Both rates are read whichever is wanted; the selected item tells SolveInterest which one is
// given and which is to be replaced.
void TInterestForm::InterestSolveButtonClick()
{
    InterestInput in;
    in.nominal = Field("NominalRateEnter")->Text();
    in.actual = Field("ActualRateEnter")->Text();
    in.periodIndex = List("PeriodDropDown")->currentIndex();
    in.selected = static_cast<InterestItem>(Group("InterestGroup")->Selected());
    in.decimalChar = Host().DecimalChar();
    ApplyOutcome(SolveInterest(in));
}

// Both rate handlers are static, so the control table can name them as plain functions, and they
// share the key rule of AcceptNumericKey.
bool TInterestForm::NominalRateEnterKeyUp(int key, std::string_view line)
{
    return AcceptNumericKey(key, line);
}

bool TInterestForm::ActualRateEnterKeyUp(int key, std::string_view line)
{
    return AcceptNumericKey(key, line);
}
