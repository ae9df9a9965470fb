// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/LayoutReport.h"

#include "core/KeyMap.h"
#include "dialogs/DialogRegistry.h"
#include "help/Calabout.h"
#include "help/Showhelp.h"
#include "widgets/TapePrint.h"
#include "window/Calc.h"

#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <string>

namespace {

void PrintWindow(std::FILE *out, QWidget *window)
{
    const QByteArray name = window->objectName().toUtf8();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const QString control = w->objectName();
        // Unnamed widgets and Qt's own inner parts, whose names begin with "qt_", are left out.
        if (control.isEmpty() || control.startsWith(QLatin1String("qt_")))
            continue;
        // mapTo adds up the offsets of the parents between: a key at 5,5 in a panel at 10,20 is
        // printed as 15 25.
        const QPoint at = w->mapTo(window, QPoint(0, 0));
        std::fprintf(out, "place %s %s %d %d %d %d\n", name.constData(),
            control.toUtf8().constData(), at.x(), at.y(), w->width(), w->height());
    }
    // The chain Tab follows, from the window's first control back to it.
    std::string tab = "tab " + name.toStdString();
    // The focus chain is a ring. Remembering the first control inside the window ends the walk
    // after one round, even if it does not meet the window itself.
    QWidget *start = nullptr;
    for (QWidget *w = window->nextInFocusChain(); w && w != window && w != start;
         w = w->nextInFocusChain()) {
        if (!start && window->isAncestorOf(w))
            start = w;
        // isHidden is true only for widgets hidden explicitly. These windows are never shown, so a
        // test with isVisible would drop every control.
        if (window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->isHidden()
            && w->isEnabled() && !w->objectName().isEmpty()
            && !w->objectName().startsWith(QLatin1String("qt_")))
            tab += " " + w->objectName().toStdString();
    }
    std::fprintf(out, "%s\n", tab.c_str());
}

} // namespace

int PrintLayoutReport(std::FILE *out)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    // Declared after scratch, so it is destroyed before the folder is removed.
    Tcalculator1 calc(scratch.path().toStdString());
    PrintWindow(out, &calc);
    for (const FinancialDialogRow &row : FinancialDialogs()) {
        std::unique_ptr<QWidget> dialog = row.make(calc, &calc);
        PrintWindow(out, dialog.get());
        for (const KeyRow &key : Keys()) {
            // A dialog opened by two keys gets two lines, and one without a key gets none.
            if (key.action == KeyAction::Dialog && key.dialog == row.key)
                std::fprintf(out, "dialog %.*s %.*s %.*s\n", int(key.control.size()),
                    key.control.data(), int(row.FormName().size()), row.FormName().data(),
                    int(row.Caption().size()), row.Caption().data());
        }
    }
    THelpForm help(&calc);
    PrintWindow(out, &help);
    TAboutCal about(&calc);
    PrintWindow(out, &about);
    TPrintTapeDialog print(PrintTapeChoice(), &calc);
    PrintWindow(out, &print);
    // Flushing here brings out a write error still held back by buffering, which then gives exit
    // code 1.
    return std::fflush(out) == 0 ? 0 : 1;
}
