// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/KeyMap.h"

KeyAction KeyActionFor(char ch)
{
    if (ch >= '0' && ch <= '9')
        return KeyAction::Digit;
    switch (ch) {
    case '.':
    case ',':
        return KeyAction::DecimalPoint;
    case '+':
        return KeyAction::Plus;
    case '-':
        return KeyAction::Minus;
    case '*':
        return KeyAction::Multiply;
    case '/':
        return KeyAction::Divide;
    case 'a':
    case 'A':
    case 'c':
    case 'C':
        return KeyAction::Clear;
    case '%':
        return KeyAction::Percent;
    case 'f':
    case 'F':
        return KeyAction::Factorial;
    case 'o':
    case 'O':
        return KeyAction::Root;
    case 'h':
    case 'H':
        return KeyAction::Hypot;
    case 'p':
    case 'P':
        return KeyAction::Perm;
    case 'm':
    case 'M':
        return KeyAction::Comb;
    case 'x':
    case 'X':
        return KeyAction::XtoY;
    case 'l':
    case 'L':
        return KeyAction::Log;
    case 'n':
    case 'N':
        return KeyAction::Ln;
    // The plain letters are swapped against the mnemonics of "&Sto" and "&Rec".
    case 'r':
    case 'R':
        return KeyAction::Store;
    case 's':
    case 'S':
        return KeyAction::Recall;
    case '\b':
        return KeyAction::Backspace;
    default:
        return KeyAction::None;
    }
}

std::optional<std::string_view> KeyHelpTopic(KeyAction action)
{
    switch (action) {
    case KeyAction::Clear:
        return "CE/C";
    case KeyAction::Percent:
        return "%";
    case KeyAction::Factorial:
        return "n!";
    case KeyAction::Root:
        return "Root";
    case KeyAction::Hypot:
        return "Hypot";
    case KeyAction::Perm:
        return "Perm";
    case KeyAction::Comb:
        return "Comb";
    case KeyAction::XtoY:
        return "x^y";
    case KeyAction::Log:
        return "Log";
    case KeyAction::Ln:
        return "Ln";
    case KeyAction::Store:
        return "Sto";
    case KeyAction::Recall:
        return "Rec";
    default:
        return std::nullopt;
    }
}
