// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuItems.h"

#include "InstallFiles.h"
#include "InstallPaths.h"

#include <sys/stat.h>

MenuItem CalculatorItem(const std::string &programPath, const std::string &description,
    const std::string &targetDir, const std::string &icon)
{
    MenuItem item;
    item.command = { programPath };
    item.description = description;
    item.icon = icon;
    item.workingDir = targetDir;
    item.genericName = "Financial Calculator";
    // The folder tells this installation from another one, or from the system's package.
    item.comment =
        "Financial and scientific calculator with a paper tape, installed in " + targetDir;
    item.keywords = { "calculator", "financial", "scientific", "loan", "interest", "investment",
        "currency", "tape" };
    // Only in its group: the desktop's own categories would show it a second time (GNOME's
    // Accessories, KDE's Utilities), beside the package's entry.
    item.categories = {};
    item.startupWMClass = kCalculatorAppId;
    return item;
}

MenuItem ReadMeItem(const std::string &readMePath, const std::string &targetDir)
{
    MenuItem item;
    // xdg-open hands the file to the desktop's own choice for its type.
    item.command = { "xdg-open", readMePath };
    item.tryExec = "xdg-open";
    item.description = "README.1ST";
    item.icon = "text-x-generic";
    item.workingDir = targetDir;
    item.genericName = "Read-me";
    item.comment = "Notes on the Quantora installation in " + targetDir;
    item.keywords = { "readme", "notes", "quantora" };
    item.categories = {};
    return item;
}

std::string CreateQuantoraGroup(ProgramGroups &groups, const std::string &groupName,
    const std::string &description, const std::string &programPath, const std::string &targetDir)
{
    const std::string iconPath = JoinPath(targetDir, kIconFile);
    struct stat st {
    };
    // The icon is optional: if the file is absent, is not a regular file or cannot be installed,
    // the group is still made, only without an icon. The order of the tests keeps InstallIcon from
    // running when there is no file.
    const bool haveIcon = ::stat(iconPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)
        && groups.InstallIcon(iconPath, kIconSize, kCalculatorAppId).empty();
    const std::string icon = haveIcon ? kCalculatorAppId : "";
    std::string error = groups.CreateGroup(groupName, icon);
    if (error.empty())
        error = groups.AddItem(CalculatorItem(programPath, description, targetDir, icon));
    if (error.empty())
        error = groups.AddItem(ReadMeItem(JoinPath(targetDir, "README.1ST"), targetDir));
    return error;
}
