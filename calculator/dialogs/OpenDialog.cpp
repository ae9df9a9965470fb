// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/OpenDialog.h"

#include "DialogHost.h"
#include "dialogs/Currency.h"
#include "dialogs/Dividend.h"
#include "dialogs/Financal.h"
#include "dialogs/Interest.h"
#include "dialogs/Invest.h"
#include "dialogs/Loan.h"
#include "dialogs/Profit.h"

void OpenFinancialDialog(FinancialDialog which, DialogHost &host, QWidget *owner)
{
    switch (which) {
    case FinancialDialog::Dividend: {
        TDividendForm dlg(host, owner);
        dlg.exec();
        break;
    }
    case FinancialDialog::Interest: {
        TInterestForm dlg(host, owner);
        dlg.exec();
        break;
    }
    case FinancialDialog::Financial: {
        TFinancialForm dlg(host, owner);
        dlg.exec();
        break;
    }
    case FinancialDialog::Profit: {
        TPricingForm dlg(host, owner);
        dlg.exec();
        break;
    }
    case FinancialDialog::Loan: {
        TLoanForm dlg(host, owner);
        dlg.exec();
        break;
    }
    case FinancialDialog::Investment: {
        TInvestForm dlg(host, owner);
        dlg.exec();
        break;
    }
    case FinancialDialog::Currency: {
        TCurrencyForm dlg(host, owner);
        dlg.exec();
        break;
    }
    }
    (void)host;
    (void)owner;
}
