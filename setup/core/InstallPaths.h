// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// Paths are UTF-8 text with "/" as separator; only absolute paths name a place to install to.

// The text up to, not including, its last "/" that is not the final character; an empty
// result is the root "/". A path that does not start with "/" has no parent.
std::optional<std::string> ParentDirectory(const std::string &path);

// "/" (or a run of slashes): the root directory.
bool IsRootPath(const std::string &path);

// "~" and "~/..." are taken from the home directory; any other text is returned unchanged.
std::string ExpandHome(const std::string &text, const std::string &home);

// dir, a "/" unless dir already ends with one, and name.
std::string JoinPath(const std::string &dir, const std::string &name);

// The default installation directory: the home directory followed by "/QUANTORA".
std::string DefaultTarget(const std::string &home);
