// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every financial dialog of the calculator, once: the key that names it, its form (and
// through the form's spec its class name, caption and help topic) and how to make it. The
// window opens dialogs from here, and the tests walk it, so a dialog is added by adding its
// form and one row.

#include "core/KeyMap.h"
#include "widgets/DialogForm.h"

#include <memory>
#include <span>
#include <string_view>

class DialogHost;
class QWidget;

struct FinancialDialogRow {
    FinancialDialog key;
    const DialogSpec &(*spec)();
    std::unique_ptr<DialogForm> (*make)(DialogHost &host, QWidget *owner);

    std::string_view FormName() const;
    std::string_view Caption() const;
    std::string_view HelpTopic() const;
};

// In the order of the keys in the Financial group.
std::span<const FinancialDialogRow> FinancialDialogs();

// The row of a key's dialog; nullptr when no row names it.
const FinancialDialogRow *FinancialDialogFor(FinancialDialog key);

// Creates the dialog on the stack, runs it modally and destroys it when it closes. False,
// with nothing shown, when no row names the key.
bool OpenFinancialDialog(FinancialDialog which, DialogHost &host, QWidget *owner);
