// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProgramGroups.h"

#include <string>

// The calculator's application id, from the build: the name of its icon in the icon theme and
// the class and app id of its window.
inline constexpr const char *kCalculatorAppId = QUANTORA_APP_ID;
// The size of the installation folder's icon.
inline constexpr int kIconSize = 48;

// The calculator item of the group: its window tied to it by the app id, shown in the group
// only, its comment naming the folder.
MenuItem CalculatorItem(const std::string &programPath, const std::string &description,
    const std::string &targetDir, const std::string &icon);

// The read-me item: the document opened with the desktop's handler for plain text.
MenuItem ReadMeItem(const std::string &readMePath, const std::string &targetDir);

// The installation's group: the icon from the installation folder into the user's icon theme
// (when the folder has it), the group, then the calculator item and the read-me item. Returns
// an empty text, or the reason it stopped.
std::string CreateQuantoraGroup(ProgramGroups &groups, const std::string &groupName,
    const std::string &description, const std::string &programPath, const std::string &targetDir);
