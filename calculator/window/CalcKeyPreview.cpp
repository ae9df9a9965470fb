// SPDX-License-Identifier: GPL-3.0-or-later
// Key preview: every character typed in the window reaches FormKeyPress first, and copy and
// paste of the display are caught before it. The same application-wide filter notes which
// other windows of the program were active.
#include "window/Calc.h"

#include "core/GroupedNumber.h"
#include "core/KeyMap.h"
#include "widgets/QtText.h"
#include "window/TapeView.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

namespace {

bool IsCopy(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::ControlModifier && (key.key() == Qt::Key_C || key.key() == Qt::Key_Insert);
}

bool IsPaste(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    return (mods == Qt::ControlModifier && key.key() == Qt::Key_V)
        || (mods == Qt::ShiftModifier && key.key() == Qt::Key_Insert);
}

} // namespace

void Tcalculator1::FormKeyPress(char ch)
{
    if (const KeyRow *key = KeyForCharacter(ch))
        KeyClick(*key, true);
}

void Tcalculator1::CopyDisplay() { QGuiApplication::clipboard()->setText(display->text()); }

void Tcalculator1::PasteNumber()
{
    engine.PasteNumber(NumberTextFromUtf8(QGuiApplication::clipboard()->text().toStdString()));
    ShowDisplay();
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
        // Closing a dialog or box of the program hands the focus back to this window, as a
        // window manager would; without one nothing else does.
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
        // Copy and paste never reach the character map (Ctrl+C is not "C"). Lines selected
        // on the tape are the tape's to copy.
        if (IsCopy(*key) && !(w == TapeBox && TapeBox->HasSelection())) {
            CopyDisplay();
            return true;
        }
        if (IsPaste(*key)) {
            PasteNumber();
            return true;
        }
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
