// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/DialogForm.h"

#include <string_view>

// "Pricing and Profit": cost, selling price and gross profit margin, one solved from the
// other two.
class TPricingForm : public DialogForm
{
    Q_OBJECT
public:
    // The window's name, caption, size and help topic, for the dialog registry.
    static const DialogSpec &Spec();
    TPricingForm(DialogHost &host, QWidget *owner);

    void SolveButtonClick();

    static bool CostEnterKeyUp(int key, std::string_view line);
    static bool SellEnterKeyUp(int key, std::string_view line);
    static bool ProfitEnterKeyUp(int key, std::string_view line);
};
