// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Moves a top-level window, frame included, to the centre of the work area of its owner's
// screen (the primary screen when it has no owner). Called once the frame is known: at the
// first show.
void CentreOnScreen(QWidget *window);
