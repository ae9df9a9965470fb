// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Dividend.h"

#include "core/DividendSolve.h"
#include "core/NumericKey.h"
#include "widgets/DialogHost.h"

#include <QPushButton>

namespace {

// Describes and runs a dialog that finds dividend, price or yield from the other two. The two
// tables go to the DialogForm constructor, and the control names in them are the keys by which the
// code below looks the controls up. A click on Solve gathers the field texts, the chosen item and
// the decimal character into one input, passes it to SolveDividend and gives the outcome to
// ApplyOutcome. The arithmetic is therefore kept out of the form.
constexpr DialogSpec kForm { "TDividendForm", "Dividend Calculator", 292, 175, true, "Dividend" };

// The group's captions must stay in the order of DividendItem, because the form casts between the
// selected index and that enum. The same order is used for the spoken texts, whose first line
// names the group itself.
const ControlSpec kControls[] = {
    { ControlKind::Group, "DividendGroup", 2, 2, 291, 129, "Dividend",
        "Select one to calculate after entering other two.",
        "Value to solve for\nSolve for the dividend\nSolve for the price per share\n"
        "Solve for the yield",
        "Dividend ($):\nPrice per Share ($):\nYield (%):" },
    { ControlKind::Field, "DivEnter", 158, 22, 127, 27, "",
        "Enter/Show amount of dividend per share.", "Dividend per share", nullptr,
        kDividendMaxLength, false, false, &TDividendForm::DivEnterKeyUp },
    { ControlKind::Field, "PriceEnter", 158, 60, 127, 27, "", "Enter/Show price per share.",
        "Price per share", nullptr, kDividendMaxLength, true, false,
        &TDividendForm::PriceEnterKeyUp },
    { ControlKind::Field, "YieldEnter", 158, 96, 127, 29, "", "Enter/Show % yield per share.",
        "Yield in percent", nullptr, kDividendYieldMaxLength, true, false,
        &TDividendForm::YieldEnterKeyUp },
    { ControlKind::SolveButton, "DivSolveButton", 54, 144, 0, 0, "",
        "Solve for selected value given other amounts." },
    { ControlKind::CloseButton, "DivExitButton", 134, 144, 0, 0 },
    { ControlKind::HelpButton, "DivHelpButton", 214, 144, 0, 0 },
};

} // namespace

const DialogSpec &TDividendForm::Spec() { return kForm; }

TDividendForm::TDividendForm(DialogHost &host, QWidget *owner)
    : DialogForm(host, owner, kForm, kControls)
{
    // Starts with a selection, so that the cast in DivSolveButtonClick has an item to work on if
    // the user goes straight to the fields.
    Group("DividendGroup")->Select(static_cast<int>(DividendItem::Yield));
    SetTabOrder({ "DivExitButton", "DivHelpButton", "DivSolveButton", "DividendGroup", "DivEnter",
        "PriceEnter", "YieldEnter" });
    // Enter or Space at once closes the dialog.
    SetStartFocus(Button("DivExitButton"));
    connect(
        Button("DivSolveButton"), &QPushButton::clicked, this, &TDividendForm::DivSolveButtonClick);
}

// Passes the texts as typed, including the field that is to be solved; the selected item tells
// SolveDividend which of the three is the unknown.
void TDividendForm::DivSolveButtonClick()
{
    DividendInput in;
    in.dividend = Field("DivEnter")->Text();
    in.price = Field("PriceEnter")->Text();
    in.yield = Field("YieldEnter")->Text();
    in.selected = static_cast<DividendItem>(Group("DividendGroup")->Selected());
    in.decimalChar = Host().DecimalChar();
    ApplyOutcome(SolveDividend(in));
}

// The key handlers are static so that their addresses fit the control table as plain function
// pointers, with no form object needed. The answer of AcceptNumericKey is returned unchanged.
bool TDividendForm::DivEnterKeyUp(int key, std::string_view line)
{
    return AcceptNumericKey(key, line);
}

bool TDividendForm::PriceEnterKeyUp(int key, std::string_view line)
{
    return AcceptNumericKey(key, line);
}

bool TDividendForm::YieldEnterKeyUp(int key, std::string_view line)
{
    return AcceptNumericKey(key, line);
}
