// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled with the core's include path only: its own headers are reachable.
#include "core/CalcEngine.h"

int CoreBoundaryProbe() { return 0; }
