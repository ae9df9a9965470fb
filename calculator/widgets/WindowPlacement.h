// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where the client area of size client goes so that the window, frame included, sits in the
// middle of area.
QPoint CentredClientPosition(const QRect &area, const QSize &client, const QMargins &frame);

// Moves a top-level window, frame included, to the centre of the work area of its owner's
// screen (the primary screen when it has no owner). Called at the first show. A window
// manager frames a window only once it is mapped: until its own frame is known the last frame
// seen on a window of the program stands in, and the window is centred again when its frame
// turns out otherwise, unless it has been moved meanwhile.
void CentreOnScreen(QWidget *window);

// For a fixed-size main window that asks for a minimise button only: drops the window-menu
// hint Qt adds to that request (window managers that honour the hints then draw minimise
// alone), and undoes a maximised or full-screen state some other window manager imposes.
void KeepMinimiseOnly(QWidget *window);
