// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/OpenDialog.h"

#include "dialogs/Currency.h"
#include "dialogs/Dividend.h"
#include "dialogs/Financal.h"
#include "dialogs/Interest.h"
#include "dialogs/Invest.h"
#include "dialogs/Loan.h"
#include "dialogs/Profit.h"
#include "widgets/DialogHost.h"

namespace {

// Maps a dialog choice to its form class and runs that form modally. The template builds the form
// on the stack, and exec blocks until it closes, so the form and its entries are gone when the
// caller regains control.
template <class Form> void RunModal(DialogHost &host, QWidget *owner)
{
    Form dlg(host, owner);
    dlg.exec();
}

} // namespace

void OpenFinancialDialog(FinancialDialog which, DialogHost &host, QWidget *owner)
{
    // There is no default case, so compilers that check enum switches can point out a newly added
    // dialog.
    switch (which) {
    case FinancialDialog::Dividend:
        return RunModal<TDividendForm>(host, owner);
    case FinancialDialog::Interest:
        return RunModal<TInterestForm>(host, owner);
    case FinancialDialog::Financial:
        return RunModal<TFinancialForm>(host, owner);
    case FinancialDialog::Profit:
        return RunModal<TPricingForm>(host, owner);
    case FinancialDialog::Loan:
        return RunModal<TLoanForm>(host, owner);
    case FinancialDialog::Investment:
        return RunModal<TInvestForm>(host, owner);
    case FinancialDialog::Currency:
        return RunModal<TCurrencyForm>(host, owner);
    }
}
