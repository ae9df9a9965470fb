// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/VirtualKey.h"

#include "core/NumericKey.h"

// Turns digits and letters into codes by their offset within a run, and looks the other keys up in
// a switch. The keypad modifier decides between two codes where the main keys and the keypad share
// a Qt key. IsModifierKey is a separate test on the same Qt key values, and neither function keeps
// state.
int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Relies on both digit runs being consecutive: 7 on the keypad gives Vk::Numpad0 + 7.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (keypad ? Vk::Numpad0 : Vk::Digit0) + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return Vk::KeyA + (qtKey - Qt::Key_A);
    switch (qtKey) {
    case Qt::Key_Period:
        return keypad ? Vk::Decimal : Vk::Period;
    case Qt::Key_Comma:
        // Some layouts give the keypad's decimal key as a comma.
        return keypad ? Vk::Decimal : Vk::Comma;
    case Qt::Key_Backspace:
        return Vk::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own.
    case Qt::Key_Backtab:
        return Vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Vk::Return;
    case Qt::Key_Shift:
        return Vk::Shift;
    case Qt::Key_Control:
        return Vk::Control;
    case Qt::Key_Alt:
        return Vk::Menu;
    case Qt::Key_Escape:
        return Vk::Escape;
    case Qt::Key_Space:
        return Vk::Space;
    case Qt::Key_Apostrophe:
        return Vk::Apostrophe;
    case Qt::Key_PageUp:
        return Vk::Prior;
    case Qt::Key_PageDown:
        return Vk::Next;
    case Qt::Key_End:
        return Vk::End;
    case Qt::Key_Home:
        return Vk::Home;
    case Qt::Key_Left:
        return Vk::Left;
    case Qt::Key_Up:
        return Vk::Up;
    case Qt::Key_Right:
        return Vk::Right;
    case Qt::Key_Down:
        return Vk::Down;
    case Qt::Key_Insert:
        return Vk::Insert;
    case Qt::Key_Delete:
        return Vk::Delete;
    // Asterisk, plus and slash give the same code with or without the keypad modifier; minus below
    // does not.
    case Qt::Key_Asterisk:
        return Vk::Multiply;
    case Qt::Key_Plus:
        return Vk::Add;
    case Qt::Key_Minus:
        return keypad ? Vk::Subtract : Vk::Minus;
    case Qt::Key_Slash:
        return Vk::Divide;
    default:
        return 0;
    }
}

// A code of 0 from VirtualKeyFromQt cannot replace this test: Shift, Ctrl and Alt have cases
// there, while AltGr and the lock keys fall to its default.
bool IsModifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}
