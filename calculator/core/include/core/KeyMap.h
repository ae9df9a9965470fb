// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

// What a typed character does on the calculator window.
enum class KeyAction {
    None,
    Digit,
    DecimalPoint,
    Plus,
    Minus,
    Multiply,
    Divide,
    Clear,
    Percent,
    Factorial,
    Root,
    Hypot,
    Perm,
    Comb,
    XtoY,
    Log,
    Ln,
    Store,
    Recall,
    Backspace
};

// Letters in either case; backspace is character code 8. "=" maps to nothing: the "=" key
// keeps the focus, so Enter presses it.
KeyAction KeyActionFor(char ch);

// The help topic of the key a mapped character presses, when that key is help-aware;
// digits, the separator, backspace and + - * / act even in help mode.
std::optional<std::string_view> KeyHelpTopic(KeyAction action);
