// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

class QWidget;

inline constexpr char kProgramTitle[] = "Quantora";

// The program's standard error box: caption "Quantora", stop icon, OK, the message with a
// full stop added.
void ShowStandardError(QWidget *parent, const std::string &message);

// A dialog's missing-input box: caption "ERROR!", stop icon, OK.
void ShowDialogError(QWidget *parent, const std::string &message);
