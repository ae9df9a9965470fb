// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NumericKey.h"

// Decides whether a key may act on a numeric field: editing keys, movement keys and digits pass
// outright, while a decimal key also depends on the text in line.
bool AcceptNumericKey(int key, std::string_view line)
{
    const bool accepted = key == Vk::Back || key == Vk::Tab || (key >= Vk::Prior && key <= Vk::Down)
        || key == Vk::Insert || key == Vk::Delete || (key >= Vk::Digit0 && key <= Vk::Digit0 + 9)
        || (key >= Vk::Numpad0 && key <= Vk::Numpad0 + 9) || key == Vk::Decimal
        || key == Vk::Period;
    if (!accepted)
        return false;
    if (key == Vk::Decimal || key == Vk::Period) {
        // The search leaves out the last character, so "1.5" refuses another point.
        if (line.size() > 1 && line.substr(0, line.size() - 1).find('.') != std::string_view::npos)
            return false;
    }
    return true;
}
