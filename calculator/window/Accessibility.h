// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every key, field and button of every window (the calculator window, the dialogs, the help
// window, the About box) gets the accessible name that says what it does, found by its
// objectName, as the widget is first polished; a hook installed when the application object
// is built sees to it. The keys whose caption switches (Trig/Hyp) follow their caption.

// The name the table gives a control with this objectName and caption (the caption matters
// only for the keys that switch); empty when the table has none.
const char *AccessibleNameFor(const char *objectName, const char *caption);
