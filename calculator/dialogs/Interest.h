// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/DialogForm.h"

#include <string_view>

// "Interest": nominal annual rate and actual annual rate for a compounding period, either one
// from the other.
class TInterestForm : public DialogForm
{
    Q_OBJECT
public:
    // The window's name, caption, size and help topic, for the dialog registry.
    static const DialogSpec &Spec();
    TInterestForm(DialogHost &host, QWidget *owner);

    void InterestSolveButtonClick();

    static bool NominalRateEnterKeyUp(int key, std::string_view line);
    static bool ActualRateEnterKeyUp(int key, std::string_view line);
};
