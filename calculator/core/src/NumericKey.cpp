// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NumericKey.h"

#include "core/GroupedNumber.h"

// Accepts digits, editing and navigation keys whatever the line holds, but separator keys, space
// and apostrophe only while CouldBeGroupedNumber accepts the line.
bool AcceptNumericKey(int key, std::string_view line)
{
    const bool mark = key == Vk::Decimal || key == Vk::Period || key == Vk::Comma
        || key == Vk::Space || key == Vk::Apostrophe;
    if (mark)
        return CouldBeGroupedNumber(line);
    return key == Vk::Back || key == Vk::Tab || (key >= Vk::Prior && key <= Vk::Down)
        || key == Vk::Insert || key == Vk::Delete || (key >= Vk::Digit0 && key <= Vk::Digit0 + 9)
        || (key >= Vk::Numpad0 && key <= Vk::Numpad0 + 9);
}
