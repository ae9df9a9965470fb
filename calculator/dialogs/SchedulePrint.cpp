// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/SchedulePrint.h"

#include "widgets/QtText.h"
#include "widgets/TapePrint.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

// Prints ready-made pages of text in a fixed-pitch font. LinesPerPage, given the same font and
// printer, tells a caller how many lines a page may hold, since PrintPages itself neither wraps
// nor splits.
QFont SchedulePrintFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(10);
    return font;
}

int LinesPerPage(QPrinter &printer, const QFont &font)
{
    const QFontMetrics metrics(font, &printer);
    const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    // The inner bound prevents a division by zero; the outer one keeps the result usable as a page
    // length.
    return std::max(1, pageHeight / std::max(1, metrics.lineSpacing()));
}

bool PrintPages(QPrinter &printer, const std::vector<std::vector<std::string>> &pages,
    const QFont &font, QString *error)
{
    QPainter painter;
    if (!BeginPrinting(painter, printer, error))
        return false;
    painter.setFont(font);
    const QFontMetrics metrics(font, &printer);
    bool ok = true;
    for (std::size_t p = 0; p < pages.size() && ok; ++p) {
        // The painter starts on the first page, so a new one is requested only from the second on.
        if (p > 0 && !printer.newPage()) {
            ok = false;
            break;
        }
        // drawText takes a baseline, so the first line sits one ascent below the top edge.
        int y = metrics.ascent();
        for (const std::string &line : pages[p]) {
            painter.drawText(0, y, ToQString(line));
            y += metrics.lineSpacing();
        }
    }
    // end() stands first in the test so that it runs even after a page has failed.
    if (!painter.end() && ok)
        ok = false;
    if (!ok && error)
        *error = QStringLiteral("Printing the schedule failed.");
    return ok;
}
