// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

class QString;
class QWidget;

// Saves bytes to path as a "Save as" command does: an existing file is replaced only after the
// user answers Yes (Enter alone answers No), and the file is written through
// ReplaceFileAtomically, so a failed save leaves the old file. A failure is shown in an error
// box naming the file and the system's reason. True when the file was written.
bool SaveFileAsking(QWidget *parent, const QString &path, std::string_view bytes);
