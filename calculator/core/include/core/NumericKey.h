// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Virtual-key codes the numeric fields care about.
namespace Vk {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Menu = 18;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Prior = 33;
inline constexpr int Next = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48;
inline constexpr int KeyA = 65;
inline constexpr int Numpad0 = 96;
inline constexpr int Multiply = 106;
inline constexpr int Add = 107;
inline constexpr int Subtract = 109;
inline constexpr int Decimal = 110;
inline constexpr int Divide = 111;
inline constexpr int Comma = 188;
inline constexpr int Minus = 189;
inline constexpr int Period = 190;
inline constexpr int Apostrophe = 222;
} // namespace Vk

// The numeric fields' key decision. key is a virtual-key code; line is the field's line as it
// is with the key's character in it. Digits, navigation and editing keys pass; a key of a mark
// the grouping rule reads (decimal point, full stop, comma, blank, apostrophe) passes while
// the line is a number or the start of one by that rule, so "1.234,56" can be typed and
// "12.5." cannot. Every other key is refused.
bool AcceptNumericKey(int key, std::string_view line);
