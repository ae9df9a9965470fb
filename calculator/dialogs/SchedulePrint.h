// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

#include <string>
#include <vector>

class QPrinter;

// The font a schedule is printed in: fixed pitch, so the blank-padded columns stay aligned.
QFont SchedulePrintFont();

// How many lines of font fit on one page of printer.
int LinesPerPage(QPrinter &printer, const QFont &font);

// Prints each page's lines (Windows-1252) from the top left of the printable area, one
// printer page per page. The document is ended even when a page fails. False with the reason
// when the printer could not be used.
bool PrintPages(QPrinter &printer, const std::vector<std::vector<std::string>> &pages,
    const QFont &font, QString *error);
