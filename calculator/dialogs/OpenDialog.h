// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class DialogHost;
class QWidget;

enum class FinancialDialog { Dividend, Interest, Financial, Profit, Loan, Investment, Currency };

// Creates the dialog on the stack, runs it modally and destroys it when it closes.
void OpenFinancialDialog(FinancialDialog which, DialogHost &host, QWidget *owner);
