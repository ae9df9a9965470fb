// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// The program in the PATH list, as a full path, when it is there and executable. Empty and
// relative entries are skipped: they would run whatever lies in the current directory.
std::optional<std::string> FindProgram(const std::string &name, const std::string &pathList);
