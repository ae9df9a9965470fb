// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Where the calculator keeps CUSTOM.INI and finds CALC.ELP. A folder installation (SETUP's, or
// the build tree) holds both beside the program. A system installation puts the program in
// <prefix>/bin, read-only for its users, and the help file in <prefix>/share/quantora; each
// user's settings then live in their configuration folder.

// $HOME, or the user database's home when HOME is unset.
std::string UserHome();

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config (the user database's home
// when HOME is unset).
std::string UserConfigHome();

// The folder of CUSTOM.INI: programDir when the file is there (a link counts, even a dangling
// one), or the folder is writable and is not a system installation's bin folder, or it does
// not exist; otherwise configHome/quantora, which need not exist yet.
std::string SettingsFolder(const std::string &programDir, const std::string &configHome);

// configHome/quantora.
std::string UserSettingsFolder(const std::string &configHome);

// The folder of CALC.ELP: programDir, unless the file is missing there and present in the
// installation's share folder beside programDir ("../share/quantora").
std::string HelpFolder(const std::string &programDir);

// Creates the folder and its missing parents, each new one for the user alone (0700). True when
// the folder exists afterwards.
bool MakeUserFolder(const std::string &folder);
