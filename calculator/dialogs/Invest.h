// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/DialogForm.h"

class QRadioButton;

// The Investment dialog: starting amount, target or periodic amount from the others.
class TInvestForm : public DialogForm
{
    Q_OBJECT
public:
    // The window's name, caption, size and help topic, for the dialog registry.
    static const DialogSpec &Spec();
    TInvestForm(DialogHost &host, QWidget *owner);

    void SolveButtonClick();
    void InvestStartGroupClick();
    void PeriodicRadioClick();
    void NumberYearsSpinEnter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();

    QRadioButton *PeriodicRadio = nullptr;
    SpinEdit *NumberYearsSpin = nullptr;
};
