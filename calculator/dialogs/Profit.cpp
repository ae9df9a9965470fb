// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Profit.h"

#include "core/NumericKey.h"
#include "core/PricingSolve.h"
#include "widgets/DialogHost.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// Lays the pricing window out from a static table of controls and hands its three figures to the
// solver. Pressing the solve button copies the field texts and the chosen item, unparsed, into a
// PricingInput; SolvePricing works on that and ApplyOutcome takes the result back to the form.
// Typed keys in the three fields go through one shared numeric check.
constexpr DialogSpec kForm { "TPricingForm", "Pricing and Profit", 311 - kFrameExtraWidth,
    211 - kFrameExtraHeight, false, "Profit" };

// The constructor and SolveButtonClick look controls up by these names, so a renamed row must be
// renamed there too. The group's choices are used by index as PricingItem values, so their order
// must match that enumeration.
const ControlSpec kControls[] = {
    { ControlKind::Group, "ProfitGroup", 0, 0, 303, 145, "Profit/Loss",
        "Select one to calculate after other two.",
        "Value to solve for\nSolve for the cost\nSolve for the selling price\n"
        "Solve for the profit margin",
        "Cost ($):\nSelling Price ($):\nProfit Margin (%):" },
    { ControlKind::Field, "CostEnter", 152, 24, 130, 30, "", "Enter/Show Cost of item.", "Cost",
        nullptr, 0, true, false, &TPricingForm::CostEnterKeyUp },
    { ControlKind::Field, "SellEnter", 152, 64, 130, 30, "", "Enter/Show selling price of item.",
        "Selling price", nullptr, 0, true, false, &TPricingForm::SellEnterKeyUp },
    { ControlKind::Field, "ProfitEnter", 152, 104, 130, 30, "",
        "Enter/Show % gross profit margin (GPM).", "Profit margin in percent", nullptr, 0, true,
        false, &TPricingForm::ProfitEnterKeyUp },
    { ControlKind::SolveButton, "SolveButton", 54, 154, 0, 0, "",
        "Calculate selected item given other two." },
    { ControlKind::CloseButton, "CloseButton", 138, 154, 0, 0 },
    { ControlKind::HelpButton, "HelpButton", 222, 154, 0, 0 },
};

} // namespace

const DialogSpec &TPricingForm::Spec() { return kForm; }

TPricingForm::TPricingForm(DialogHost &host, QWidget *owner)
    : DialogForm(host, owner, kForm, kControls)
{
    Group("ProfitGroup")->Select(static_cast<int>(PricingItem::Cost));
    SetTabOrder({ "ProfitGroup", "HelpButton", "CloseButton", "SolveButton", "CostEnter",
        "SellEnter", "ProfitEnter" });
    // Focus goes to the item selected at this moment, so this has to follow the Select call above.
    SetStartFocus(Group("ProfitGroup")->Item(Group("ProfitGroup")->Selected()));
    connect(Button("SolveButton"), &QPushButton::clicked, this, &TPricingForm::SolveButtonClick);
}

void TPricingForm::SolveButtonClick()
{
    PricingInput in;
    in.cost = Field("CostEnter")->Text();
    in.sell = Field("SellEnter")->Text();
    in.margin = Field("ProfitEnter")->Text();
    in.selected = static_cast<PricingItem>(Group("ProfitGroup")->Selected());
    in.decimalChar = Host().DecimalChar();
    ApplyOutcome(SolvePricing(in));
}

bool TPricingForm::CostEnterKeyUp(int key, std::string_view line)
{
    // The handler is static because the table stores its plain address; it sees the key and the
    // line, never the form.
    return AcceptNumericKey(key, line);
}

bool TPricingForm::SellEnterKeyUp(int key, std::string_view line)
{
    return AcceptNumericKey(key, line);
}

bool TPricingForm::ProfitEnterKeyUp(int key, std::string_view line)
{
    return AcceptNumericKey(key, line);
}
