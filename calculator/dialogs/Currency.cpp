// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Currency.h"

#include "core/CurrencySolve.h"
#include "core/Settings.h"
#include "widgets/DialogHost.h"
#include "widgets/ErrorBox.h"
#include "widgets/QtText.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Converts an amount between a chosen foreign currency and US dollars, using a factor table that
// belongs to the host. The list index is also the index into that table, so both must keep the
// same order. Picking a currency shows its factor; a typed factor goes back into the table through
// TakeTypedFactor when the field is left and before Solve or Save. Solve gives the table and the
// field texts to SolveCurrency, stores the factors it returns and applies its outcome.
const DialogSpec kCurrencySpec { "TCurrencyForm", "Currency Conversion", 438, 232, false,
    "Currency" };

// The order of the group's two choices matters: SolveButtonClick reads item 1 as converting from
// dollars, and anything else as converting from the foreign currency.
const ControlSpec kCurrencyControls[] = {
    { ControlKind::Group, "CurrencyGroup", 0, -20, 429, 183, "", "Select currency to convert to...",
        "Direction of conversion\nConvert from the foreign currency\n"
        "Convert from United States dollars",
        "Convert From\nConvert From United States $" },
    { ControlKind::PeriodList, "CurFromDropDown", 118, 26, 179, 24, "", "Select foreign currency.",
        "Foreign currency" },
    { ControlKind::Field, "CurFromEnter", 302, 24, 120, 30, "", "Enter foreign currency amount.",
        "Foreign currency amount" },
    { ControlKind::Label, "FactorLabel", 56, 68, 131, 27, "Conversion Factor:" },
    { ControlKind::Field, "CurFactor", 302, 64, 120, 30, "",
        "Enter factor for conversion \rto United States dollars.",
        "Conversion factor to United States dollars" },
    { ControlKind::Field, "CurToEnter", 302, 104, 120, 30, "", "Enter US dollars.",
        "United States dollar amount" },
    { ControlKind::SolveButton, "SaveButton", 96, 174, 75, 26, "S&ave", "Save conversion factor.",
        "Save the conversion factor" },
    { ControlKind::SolveButton, "SolveButton", 180, 174, 75, 26, "&Solve", "Perform conversion." },
    { ControlKind::CloseButton, "CloseButton", 264, 174, 75, 26, "", "Return to calculator" },
    { ControlKind::HelpButton, "HelpButton", 348, 174, 75, 26, "", "Get help..." },
};

// Factor text precision when the dialog opens, and when the user picks or solves.
constexpr int kOpeningPrecision = 8;
constexpr int kPickPrecision = 10;

} // namespace

const DialogSpec &TCurrencyForm::Spec() { return kCurrencySpec; }

TCurrencyForm::TCurrencyForm(DialogHost &host, QWidget *owner)
    : DialogForm(host, owner, kCurrencySpec, kCurrencyControls)
{
    QComboBox *list = List("CurFromDropDown");
    // Filled afresh in the order of kCurrencyNames, so that a list position can serve directly as
    // a factor index.
    list->clear();
    for (std::string_view name : kCurrencyNames)
        list->addItem(ToQString(std::string(name)));
    list->setCurrentIndex(0);

    Label("FactorLabel")->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lets eventFilter below see when the factor field is left.
    Field("CurFactor")->installEventFilter(this);

    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // FormShow has to write the first factor itself.
    connect(list, &QComboBox::activated, this, &TCurrencyForm::CurFromDropDownChange);
    connect(Button("SolveButton"), &QPushButton::clicked, this, &TCurrencyForm::SolveButtonClick);
    connect(Button("SaveButton"), &QPushButton::clicked, this, &TCurrencyForm::SaveButtonClick);

    SetTabOrder({ "CurrencyGroup", "CurFromDropDown", "CurFromEnter", "CurFactor", "CurToEnter",
        "SaveButton", "SolveButton", "CloseButton", "HelpButton" });
    SetStartFocus(Group("CurrencyGroup")->Item(0));
}

void TCurrencyForm::showEvent(QShowEvent *event)
{
    // A window can receive several show events. The flag lets the setup run on the first one only,
    // before the base class handles the event.
    if (!formShown) {
        formShown = true;
        FormShow();
    }
    DialogForm::showEvent(event);
}

void TCurrencyForm::FormShow()
{
    // The currency and its factor are set once, when the dialog opens; later repaints, the
    // help window or an error box never change the user's choice.
    NormaliseCurrencyFactors(Host().CurrencyFactors());
    List("CurFromDropDown")->setCurrentIndex(0);
    Field("CurFactor")
        ->SetFirstLine(CurrencyFactorText(
            Host().CurrencyFactors()[0], kOpeningPrecision, Host().DecimalChar()));
}

// Shows the picked currency's stored factor and leaves the table alone. An index outside the
// table, such as -1 for no selection, is ignored.
void TCurrencyForm::CurFromDropDownChange(int index)
{
    if (index < 0 || index >= static_cast<int>(kCurrencyCount))
        return;
    NumberField *factor = Field("CurFactor");
    factor->SetFirstLine(
        CurrencyFactorText(Host().CurrencyFactors()[static_cast<std::size_t>(index)],
            kPickPrecision, Host().DecimalChar()));
    // Draws the field at once instead of waiting for the next pass of the event loop.
    factor->repaint();
}

void TCurrencyForm::CurFactorExit() { TakeTypedFactor(); }

// True means that the caller may go on, also when there was nothing to take; false means that an
// error has been shown and the table is unchanged.
bool TCurrencyForm::TakeTypedFactor()
{
    // A factor only shown, never typed, is the table's own: reading it back from its text
    // would round it.
    NumberField *field = Field("CurFactor");
    const int index = List("CurFromDropDown")->currentIndex();
    if (!field->Typed() || index < 0 || index >= static_cast<int>(kCurrencyCount))
        return true;
    const TypedFactor typed = ReadTypedFactor(field->FirstLine(), Host().DecimalChar());
    if (!typed.factor) {
        ShowStandardError(this, typed.message.text);
        return false;
    }
    Host().CurrencyFactors()[static_cast<std::size_t>(index)] = *typed.factor;
    // Clearing the mark stops the next call from reading the same text again. After a failed
    // reading the mark stays set, so Solve or Save checks the text once more.
    field->SetTyped(false);
    return true;
}

void TCurrencyForm::SolveButtonClick()
{
    // Solve by its mnemonic leaves the caret where it was: a factor typed and not yet left is
    // the one meant.
    if (!TakeTypedFactor())
        return;
    CurrencyInput in;
    in.factors = Host().CurrencyFactors();
    in.currency = List("CurFromDropDown")->currentIndex();
    in.currencyName = FromQString(List("CurFromDropDown")->currentText());
    in.direction = Group("CurrencyGroup")->Selected() == 1 ? CurrencyDirection::FromDollars
                                                           : CurrencyDirection::FromForeign;
    in.fromText = Field("CurFromEnter")->FirstLine();
    in.toText = Field("CurToEnter")->FirstLine();
    in.decimalChar = Host().DecimalChar();
    const CurrencyOutcome out = SolveCurrency(in);
    // The whole table is replaced by the one returned, so factors set by the solver are there for
    // the next pick or solve.
    Host().CurrencyFactors() = out.factors;
    SelectionGroup *group = Group("CurrencyGroup");
    // The group is hidden only while the outcome is applied. The show() below runs either way, and
    // does nothing to a group that is already visible.
    if (out.hideGroupDuringBox)
        group->hide();
    ApplyOutcome(out.dialog);
    group->show();
}

void TCurrencyForm::SaveButtonClick()
{
    // A typed factor must read as a number before anything is written; if it does not, the
    // settings file is left alone.
    if (!TakeTypedFactor())
        return;
    const int index = List("CurFromDropDown")->currentIndex();
    if (index < 0 || index >= static_cast<int>(kCurrencyCount))
        return;
    // What gets saved is the text in the field, with the digits shown there, and not the table's
    // own value.
    const SettingsWrite written = Host().SettingsFile().SaveCurrencyFactor(
        static_cast<std::size_t>(index), Field("CurFactor")->FirstLine(), Host().DecimalChar());
    if (!written.Ok())
        ShowStandardError(this, written.message);
}

bool TCurrencyForm::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the field stores the typed factor, or reports the error, but does not hold the focus
    // back: the event goes on to the base class in either case.
    if (IsControlExit(event) && watched == Field("CurFactor"))
        CurFactorExit();
    return DialogForm::eventFilter(watched, event);
}
