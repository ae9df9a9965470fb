// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/DialogForm.h"

#include <QString>

#include <functional>
#include <string_view>

class CashFlowTable;

// "Cash Flow": an initial flow and rows of repeated flows; Solve gives their net present and
// future value at the rate, every internal rate of return, the modified rate and the simple
// and discounted payback. The flows are pasted, typed, opened from and saved to CSV files.
class TCashFlowForm : public DialogForm
{
    Q_OBJECT
public:
    static const DialogSpec &Spec();
    TCashFlowForm(DialogHost &host, QWidget *owner);

    void CFSolveButtonClick();
    void CFOpenButtonClick();
    void CFSaveButtonClick();
    // Ctrl+V in the table: the clipboard's text from the current row on.
    void CFTablePaste();
    // The same for a given text, for the clipboard and for tests.
    void PasteFlows(const QString &text);

    CashFlowTable *Table() const { return table; }

    // Rate fields take a leading minus sign too: rates may fall.
    static bool RateEnterKeyUp(int key, std::string_view line);

    // Tests answer the file dialogs here; empty: the user cancelled.
    std::function<QString()> ChooseOpenFile;
    std::function<QString()> ChooseSaveFile;

private:
    void ShowFileError(const QString &text);

    CashFlowTable *table = nullptr;
};
