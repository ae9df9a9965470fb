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

// Where the settings of the user `user` are read and written.
struct SettingsPlace {
    std::string folder; // the folder of the CUSTOM.INI that is read and written
    // A CUSTOM.INI beside the program that belongs to someone else: read for the keys the
    // user's own file lacks, never written. Empty when there is none.
    std::string defaultsFile;
};

// The one rule, decided once at start. Settings are kept beside the program only when they are
// the user's own there: the folder belongs to the user, or an existing CUSTOM.INI there does
// (a link counts, even a dangling one, by its own owner or that of the file it names); where
// there is no file, the folder must also be writable. Never in a system program folder
// (/usr/bin, /usr/local/bin, /bin and the like, or a system installation's bin folder, which
// has the help file in its share folder), whoever owns it. A program folder that does not
// exist is kept too (nothing can be written there; the error names the path beside the
// program). In every other case configHome/quantora, which need not exist yet, with a
// CUSTOM.INI beside the program as its defaults.
SettingsPlace SettingsLocation(
    const std::string &programDir, const std::string &configHome, unsigned user);

// SettingsLocation(...).folder for the user running the program.
std::string SettingsFolder(const std::string &programDir, const std::string &configHome);

// configHome/quantora.
std::string UserSettingsFolder(const std::string &configHome);

// The folder of CALC.ELP: programDir, unless the file is missing there and present in the
// installation's share folder beside programDir ("../share/quantora").
std::string HelpFolder(const std::string &programDir);

// Creates the folder and its missing parents, each new one for the user alone (0700). True when
// the folder exists afterwards.
bool MakeUserFolder(const std::string &folder);
