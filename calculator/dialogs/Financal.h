// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/DialogForm.h"

// The time value of money dialog: compound interest, ordinary annuity and annuity due over
// one year of the chosen compounding period.
class TFinancialForm : public DialogForm
{
    Q_OBJECT
public:
    // The window's name, caption, size and help topic, for the dialog registry.
    static const DialogSpec &Spec();
    TFinancialForm(DialogHost &host, QWidget *owner);

    void FinSolveButtonClick();
    void AnnuityGroupClick();

private:
    void FormActivate();
};
