// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// The face names the controls ask for, mapped to what Debian ships: "MS Sans Serif", "System"
// and "Arial" to Liberation Sans (DejaVu Sans as fallback). Sizes are pixel heights.
QFont SansFont(int pixelSize, bool bold = false);
QFont SystemFont(int pixelSize, bool bold = true);
