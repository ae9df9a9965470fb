// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// The colours the layouts name, once for every window.
inline const QColor kTeal(0, 128, 128);
inline const QColor kGray(128, 128, 128);
inline const QColor kSilver(192, 192, 192);
inline const QColor kYellow(255, 255, 0);
inline const QColor kLime(0, 255, 0);

// The program's colours are the layout's, not the desktop's: a dark or high-contrast theme
// would otherwise give the controls the layout leaves uncoloured its own ground and text, next
// to the colours the layout does give.

// The light palette the windows were laid out against, every role of every group set.
QPalette LayoutPalette();

// Ground (painted) and text of a panel, label or group box, in every colour group.
void SetColours(QWidget *widget, const QColor &ground, const QColor &text);
// Ground and text of a text box, in every colour group.
void SetFieldColours(QWidget *widget, const QColor &ground, const QColor &text);

// From now on every window of the program (dialogs, boxes, menus and pop-ups included) takes
// the layout palette under the colours it sets itself. Calling it again does nothing.
void KeepLayoutColours();
