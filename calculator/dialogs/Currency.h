// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/DialogForm.h"

// The Currency conversion dialog: foreign amounts to dollars and back with the program-wide
// factor table, and the chosen factor saved to CUSTOM.INI.
class TCurrencyForm : public DialogForm
{
    Q_OBJECT
public:
    // The window's name, caption, size and help topic, for the dialog registry.
    static const DialogSpec &Spec();
    TCurrencyForm(DialogHost &host, QWidget *owner);

    void SolveButtonClick();
    void SaveButtonClick();
    void CurFromDropDownChange(int index);
    void CurFactorExit();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    // Takes a factor typed into CurFactor into the table; false (after the conversion error)
    // when the text is not a number.
    bool TakeTypedFactor();

    bool formShown = false;
};
