// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>

// The one conversion pair between the core's Windows-1252 bytes and Qt's text.
QString ToQString(const std::string &cp1252);
std::string FromQString(const QString &text);
