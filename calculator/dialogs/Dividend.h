// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/DialogForm.h"

#include <string_view>

// "Dividend Calculator": dividend per share, price per share and yield, one solved from the
// other two. The yield field takes typed entry like the other two.
class TDividendForm : public DialogForm
{
    Q_OBJECT
public:
    // The window's name, caption, size and help topic, for the dialog registry.
    static const DialogSpec &Spec();
    TDividendForm(DialogHost &host, QWidget *owner);

    void DivSolveButtonClick();

    static bool DivEnterKeyUp(int key, std::string_view line);
    static bool PriceEnterKeyUp(int key, std::string_view line);
    static bool YieldEnterKeyUp(int key, std::string_view line);
};
