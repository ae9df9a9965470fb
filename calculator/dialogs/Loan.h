// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LoanSchedule.h"
#include "core/LoanSolve.h"
#include "widgets/DialogForm.h"

#include <optional>

// The Loan dialog: principal, annual rate, payment or down payment from the others, and the
// balance after a chosen payment.
class QButtonGroup;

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
    // A choice in the group or the number-of-payments radio: LastPayShow empties unless that
    // radio is on.
    void LoanGroupClick();
    void NoPerSpinEnter();
    void AfterPayNoSpinEnter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void FormCreate();
    void FormActivate();
    LoanItem SelectedItem() const;
    LoanInput ReadInput() const;
    static bool SameLoan(const LoanInput &a, const LoanInput &b);
    // Schedule is enabled from a successful Solve until the loan's fields or choices change.
    void LoanChanged();
    void UpdateScheduleButton();

    SpinEdit *NoPerSpin = nullptr;
    SpinEdit *AfterPayNoSpin = nullptr;
    QButtonGroup *solveChoice = nullptr;
    std::optional<LoanTerms> solved;
    LoanInput solvedInput;
    bool changedSinceSolve = false;
    bool applying = false;
};
