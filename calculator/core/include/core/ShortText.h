// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>

// The ten memory locations, numbered 0 to 9, and the length every one of them and the entry
// text are held to: the engine, the settings file and the tests all take them from here.
inline constexpr std::size_t kMemoryCount = 10;
inline constexpr std::size_t kMemoryTextLength = 80;

using MemoryTexts = std::array<std::string, kMemoryCount>;
