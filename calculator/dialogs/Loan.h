// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/DialogForm.h"

// The Loan dialog: principal, annual rate, payment or down payment from the others, and the
// balance after a chosen payment.
class TLoanForm : public DialogForm
{
    Q_OBJECT
public:
    TLoanForm(DialogHost &host, QWidget *owner);

    void LoanSolveButtonClick();
    void DownPayEnterExit();
    void NoPerSpinEnter();
    void AfterPayNoSpinEnter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void FormCreate();
    void FormActivate();

    SpinEdit *NoPerSpin = nullptr;
    SpinEdit *AfterPayNoSpin = nullptr;
};
