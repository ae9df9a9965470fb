// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramSearch.h"

#include "InstallPaths.h"

#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

// Tries the directories of a colon-separated list from left to right and returns the first match,
// so earlier entries win.
std::optional<std::string> FindProgram(const std::string &name, const std::string &pathList)
{
    std::stringstream dirs(pathList);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty() || dir.front() != '/')
            continue;
        const std::string candidate = JoinPath(dir, name);
        struct stat st {
        };
        // The regular-file test is needed because X_OK on a directory means search permission and
        // would succeed.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)
            && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}
