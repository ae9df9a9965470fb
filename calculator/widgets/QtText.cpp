// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/QtText.h"

#include "core/Cp1252.h"

// Converts between Windows-1252 bytes and QString, going through UTF-8 in both directions.
QString ToQString(const std::string &cp1252)
{
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

std::string FromQString(const QString &text) { return Utf8ToCp1252(text.toStdString()); }
