// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Runs the program (a full path) with the arguments, in this process's environment, and waits
// for it to end. No shell is involved, so no argument is ever read as a command. The exit
// code, or -1 when it could not be started or did not exit normally.
int RunAndWait(const std::string &program, const std::vector<std::string> &args);
