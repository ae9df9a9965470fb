// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/KeyMap.h"

class DialogHost;
class QWidget;

// Creates the dialog on the stack, runs it modally and destroys it when it closes.
void OpenFinancialDialog(FinancialDialog which, DialogHost &host, QWidget *owner);
