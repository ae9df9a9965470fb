// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/DialogCommon.h"

#include <QSpinBox>

class QGroupBox;

// A spin edit whose typed text is held to a few characters while the arrows still reach the
// whole range (1 to 5000 needs four). Its value is the integer its text holds, or the minimum.
class LoanSpinEdit : public QSpinBox
{
    Q_OBJECT
public:
    LoanSpinEdit(int minimum, int maximum, int typedLength, QWidget *parent);

    int TextValue() const;
    QValidator::State validate(QString &input, int &pos) const override;

signals:
    void Entered();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    int typedLength_;
};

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

    QGroupBox *BalanceGroup = nullptr;
    LoanSpinEdit *NoPerSpin = nullptr;
    LoanSpinEdit *AfterPayNoSpin = nullptr;
};
