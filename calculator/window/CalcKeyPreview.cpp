// SPDX-License-Identifier: GPL-3.0-or-later
// Key preview: every character typed in the window reaches FormKeyPress first. The same
// application-wide filter notes which other windows of the program were active.
#include "window/Calc.h"

#include "core/KeyMap.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolTip>

void Tcalculator1::FormKeyPress(char ch)
{
    if (const KeyRow *key = KeyForCharacter(ch))
        KeyClick(*key, true);
}

bool Tcalculator1::eventFilter(QObject *watched, QEvent *e)
{
    switch (e->type()) {
    case QEvent::ToolTip:
        return !hintsOn;
    case QEvent::WindowActivate:
        if (watched != this && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow()) {
                otherFormSeen = true;
                otherFormMuted = w->property(kNoActivation).toBool()
                    || w->objectName() == QLatin1String("ErrorBox");
            }
        }
        break;
    case QEvent::Hide:
        // Closing a dialog or box of the program hands the focus back to this window, as
        // the described desktop does; without a window manager nothing else would.
        if (watched != this && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && w->windowType() == Qt::Dialog)
                QMetaObject::invokeMethod(this, &Tcalculator1::ReclaimFocus, Qt::QueuedConnection);
        }
        break;
    case QEvent::KeyPress: {
        if (!watched->isWidgetType())
            break;
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() != this)
            break;
        // The same event climbs to the parents when a child ignores it; it is seen once.
        if (e == lastKeyEvent && lastKeyReceiver
            && w->isAncestorOf(static_cast<QWidget *>(lastKeyReceiver))) {
            lastKeyReceiver = watched;
            break;
        }
        lastKeyEvent = e;
        lastKeyReceiver = watched;
        auto *key = static_cast<QKeyEvent *>(e);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            break;
        for (char c : FromQString(key->text()))
            FormKeyPress(c);
        break;
    }
    case QEvent::KeyRelease:
        lastKeyEvent = nullptr;
        lastKeyReceiver = nullptr;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}

void Tcalculator1::ReclaimFocus()
{
    if (isVisible() && !isMinimized() && !isActiveWindow() && !QApplication::activeModalWidget())
        activateWindow();
}
