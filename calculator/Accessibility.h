// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Gives every key, field and button of a window (the calculator window, a dialog, the help
// window, the About box) the accessible name that says what it does, found by its
// objectName. The keys whose caption switches (Trig/Hyp) follow their caption. Call once,
// at the end of the window's constructor.
void ApplyAccessibleNames(QWidget *window);

// The name the table gives a control with this objectName and caption (the caption matters
// only for the keys that switch); empty when the table has none.
const char *AccessibleNameFor(const char *objectName, const char *caption);
