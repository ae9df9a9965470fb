// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

// A Qt key (with the keypad modifier) as the virtual-key code the numeric key filter decides
// on; 0 for a key it has no code for.
int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);

// Shift, Ctrl, Alt and the other keys that only change what the next key types.
bool IsModifierKey(int qtKey);
