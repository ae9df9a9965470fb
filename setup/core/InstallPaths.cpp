// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstallPaths.h"

// Splits, joins and expands paths purely as text, without touching the disk, so "..", links and
// repeated slashes stay unresolved. ExpandHome and DefaultTarget both build on JoinPath.
std::optional<std::string> ParentDirectory(const std::string &path)
{
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    std::string::size_type end = path.size();
    // A trailing "/" is not the one that separates the last component.
    if (end > 1 && path[end - 1] == '/')
        --end;
    // For "/opt/app/" end is 8, the slash is found at 4 and the parent is "/opt". For "/opt" it is
    // found at 0, which the next test turns into "/".
    const auto slash = path.rfind('/', end - 1);
    if (slash == 0)
        return std::string(1, '/');
    return path.substr(0, slash);
}

bool IsRootPath(const std::string &path)
{
    return !path.empty() && path.find_first_not_of('/') == std::string::npos;
}

std::string ExpandHome(const std::string &text, const std::string &home)
{
    if (text == "~")
        return home;
    if (text.size() >= 2 && text[0] == '~' && text[1] == '/')
        return JoinPath(home, text.substr(2));
    return text;
}

std::string JoinPath(const std::string &dir, const std::string &name)
{
    if (!dir.empty() && dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

std::string DefaultTarget(const std::string &home) { return JoinPath(home, "QUANTORA"); }
