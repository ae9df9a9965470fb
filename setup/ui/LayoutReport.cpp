// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutReport.h"

// Walks all descendants of each window, skips unnamed widgets and Qt's own "qt_" helpers, and
// turns the flush result into the exit code.
int PrintLayoutReport(std::FILE *out, std::initializer_list<const QWidget *> windows)
{
    for (const QWidget *window : windows) {
        const QByteArray name = window->objectName().toUtf8();
        for (const QWidget *w : window->findChildren<QWidget *>()) {
            const QString control = w->objectName();
            if (control.isEmpty() || control.startsWith(QLatin1String("qt_")))
                continue;
            // Nested widgets need mapping: a child at 3,2 inside a control at 28,44 prints as 31
            // 46.
            const QPoint at = w->mapTo(window, QPoint(0, 0));
            std::fprintf(out, "place %s %s %d %d %d %d\n", name.constData(),
                control.toUtf8().constData(), at.x(), at.y(), w->width(), w->height());
        }
    }
    return std::fflush(out) == 0 ? 0 : 1;
}
