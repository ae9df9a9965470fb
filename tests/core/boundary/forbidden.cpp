// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled with the core's include path only: a widget header must not be found.
#include "core/CalcEngine.h"
#include "widgets/DialogHost.h"

int CoreBoundaryProbe() { return 0; }
