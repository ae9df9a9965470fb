// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>

class QWidget;

// What "QUANTORA --layout" prints, so that scripts driving the real program take the
// controls' places and the tab order from the program rather than from a copy. One line per
// named control of every window the calculator opens:
//   place <window> <control> <x> <y> <width> <height>
// in the window's client coordinates, then one line per window with its tab order:
//   tab <window> <control> <control> ...
// and one line per registered financial dialog, with the key that opens it:
//   dialog <key> <form> <caption>
// Windows are named by their objectName ("calculator1", "TLoanForm", ...). The windows are
// made with a scratch program folder and never shown. Returns the exit code.
int PrintLayoutReport(std::FILE *out);
