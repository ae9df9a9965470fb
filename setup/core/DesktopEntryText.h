// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Texts as the Desktop Entry format holds them. Group names and descriptions are data: they
// are checked, escaped, and turned into file names by an encoding that cannot form a path.

// Whether a value can hold the text at all: valid UTF-8 without control characters other than
// tab, newline and CR (which have escapes).
bool MenuCanHold(const std::string &text);

// Empty when text can be a group name or item description; otherwise the message to show.
std::string CheckMenuText(const std::string &text, const std::string &what);

// A value of type string/localestring: "\\", newline, tab, CR and a leading space escaped.
std::string DesktopString(const std::string &text);
// The inverse of DesktopString.
std::string UnescapeDesktopString(const std::string &value);
// A list value (Keywords, Categories): each item escaped, ";" in an item as "\;", each ended
// by ";".
std::string DesktopList(const std::vector<std::string> &items);
// An Exec value: each argument quoted where the format reserves a character in it, "%"
// doubled, then escaped as a string value. A program whose path holds "%" is run through
// /bin/sh, as GLib refuses such an entry otherwise.
std::string DesktopExec(const std::vector<std::string> &argv);

// File-name part for a name: ASCII letters and digits kept, every other byte as "_XX";
// very long names are shortened and keep a hash of the whole name.
std::string NameSlug(const std::string &name);
