// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t kHelpLineCount = 50;

// Beside the program, or in a system installation's share folder (HelpFolder).
std::string HelpFilePath(const std::string &programDir);

// The lines of keys "1" to "50" of the topic's section, in key order, always 50 of them: a
// missing key, topic or file (or one that cannot be read) gives empty lines.
std::vector<std::string> ReadHelpTopic(const std::string &helpFilePath, const std::string &topic);

// What the help window shows: "*** <topic> ***", then the 50 lines of ReadHelpTopic.
std::vector<std::string> HelpWindowLines(const std::string &helpFilePath, const std::string &topic);
