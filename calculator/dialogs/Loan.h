// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LoanSchedule.h"
#include "widgets/DialogForm.h"

#include <optional>

// The Loan dialog: principal, annual rate, payment or down payment from the others, and the
// balance after a chosen payment.
class TLoanForm : public DialogForm
{
    Q_OBJECT
public:
    // The window's name, caption, size and help topic, for the dialog registry.
    static const DialogSpec &Spec();
    TLoanForm(DialogHost &host, QWidget *owner);

    void LoanSolveButtonClick();
    // The amortization schedule of the loan as the last successful Solve left it.
    void LoanScheduleButtonClick();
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
    std::optional<LoanTerms> solved_;
};
