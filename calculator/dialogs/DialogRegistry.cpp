// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DialogRegistry.h"

#include "dialogs/CashFlow.h"
#include "dialogs/Currency.h"
#include "dialogs/Dividend.h"
#include "dialogs/Financal.h"
#include "dialogs/Interest.h"
#include "dialogs/Invest.h"
#include "dialogs/Loan.h"
#include "dialogs/Profit.h"
#include "widgets/DialogForm.h"

namespace {

using D = FinancialDialog;

// Builds a form of the given type and hands it back as its base class, so every row can hold the
// same kind of function pointer. The caller owns the result and frees it by letting the unique_ptr
// go.
template <class Form> std::unique_ptr<DialogForm> Make(DialogHost &host, QWidget *owner)
{
    return std::make_unique<Form>(host, owner);
}

// Takes the spec getter and the factory from the same Form, so a row cannot pair one dialog's
// caption with another's window. The row stores the address of Spec and calls it later, which lets
// the table be constexpr even for forms whose spec is only const.
template <class Form> constexpr FinancialDialogRow Row(FinancialDialog key)
{
    return { key, &Form::Spec, &Make<Form> };
}

// FinancialDialogs hands the rows out in this order, while the lookup goes by key and returns the
// first match.
constexpr FinancialDialogRow kDialogs[] = {
    Row<TDividendForm>(D::Dividend),
    Row<TInvestForm>(D::Investment),
    Row<TLoanForm>(D::Loan),
    Row<TInterestForm>(D::Interest),
    Row<TCurrencyForm>(D::Currency),
    Row<TFinancialForm>(D::Financial),
    Row<TPricingForm>(D::Profit),
    Row<TCashFlowForm>(D::CashFlow),
};

} // namespace

std::string_view FinancialDialogRow::FormName() const { return spec().name; }
std::string_view FinancialDialogRow::Caption() const { return spec().caption; }
std::string_view FinancialDialogRow::HelpTopic() const { return spec().helpTopic; }

// The span views the static table, so it stays valid and needs no copy.
std::span<const FinancialDialogRow> FinancialDialogs() { return kDialogs; }

const FinancialDialogRow *FinancialDialogFor(FinancialDialog key)
{
    for (const FinancialDialogRow &row : kDialogs) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

bool OpenFinancialDialog(FinancialDialog which, DialogHost &host, QWidget *owner)
{
    const FinancialDialogRow *row = FinancialDialogFor(which);
    if (!row)
        return false;
    // The dialog lives until this function returns, after exec has ended its modal loop. The
    // result of exec is dropped: true means the dialog was shown, not that something was solved.
    std::unique_ptr<DialogForm> dlg = row->make(host, owner);
    dlg->exec();
    return true;
}
