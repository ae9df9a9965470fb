// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/DialogCommon.h"

class QGroupBox;
class QRadioButton;
class QSpinBox;

// The Investment dialog: starting amount, target or periodic amount from the others.
class TInvestForm : public DialogForm
{
    Q_OBJECT
public:
    TInvestForm(DialogHost &host, QWidget *owner);

    void SolveButtonClick();
    void InvestStartGroupClick();
    void PeriodicRadioClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();

    QGroupBox *PeriodicGroup = nullptr;
    QRadioButton *PeriodicRadio = nullptr;
    QSpinBox *NumberYearsSpin = nullptr;
};
