// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <set>
#include <string>
#include <vector>

// Program groups as freedesktop menu files: a group is a ".directory" file, a merged ".menu"
// file that makes it a submenu of the applications menu, and one ".desktop" file per item.
// Names and texts are data (DesktopEntryText.h).

struct MenuDirs {
    std::string dataHome; // XDG_DATA_HOME
    std::string configHome; // XDG_CONFIG_HOME
    std::string menuPrefix; // XDG_MENU_PREFIX, e.g. "gnome-"

    std::string Applications() const;
    std::string Directories() const;
    std::string MergedMenus() const;
    // The user's hicolor icon theme folder for icons of size x size pixels.
    std::string Icons(int size) const;
};

// From the environment: XDG_DATA_HOME and XDG_CONFIG_HOME when set to absolute paths, else
// $HOME/.local/share and $HOME/.config.
MenuDirs MenuDirsFromEnvironment();

// One item of a group, as a desktop shows it: the description is its name; the categories
// place it in the desktop's own menus (the group's category is added to them).
struct MenuItem {
    std::vector<std::string> command;
    std::string description;
    std::string icon; // an icon name of the theme (InstallIcon) or empty
    std::string workingDir;
    std::string genericName;
    std::string comment;
    std::vector<std::string> keywords;
    std::vector<std::string> categories { "Utility" };
    std::string startupWMClass; // the window's class or app id, so docks tie it to the item
    std::string tryExec; // the item is hidden while this program cannot be found
};

class ProgramGroups
{
public:
    explicit ProgramGroups(MenuDirs dirs);

    // Whether the menu directories exist or can be created and can be written. Changes
    // nothing on disk.
    bool Connect() const;

    // Names of the groups made through this interface, ordered by name.
    std::vector<std::string> Groups() const;

    // Copies a PNG icon of size x size pixels into the user's icon theme under the name.
    // Returns an empty text, or the reason it could not be done.
    std::string InstallIcon(const std::string &pngPath, int size, const std::string &name);

    // Creates the group or makes the existing group of that name current (its items stay).
    // Returns an empty text, or the reason the group cannot be made.
    std::string CreateGroup(const std::string &name, const std::string &icon);

    // Adds an item to the current group. An item of the same description left by an earlier
    // installation into the same folder (the item's working folder) is replaced; one of another
    // folder, and two items added through this object, are all kept.
    std::string AddItem(const MenuItem &item);
    std::string AddItem(const std::vector<std::string> &command, const std::string &description,
        const std::string &icon, const std::string &workingDir);

    // Asks the desktop to reread its menus, with the commands the system has for it.
    void ShowGroup(const std::string &pathList) const;

    static constexpr const char *kPrefix = "quantora-group-";

private:
    MenuDirs dirs;
    std::string currentSlug;
    std::set<std::string> itemFiles; // written through this object
};

inline constexpr const char *kMenuUnreachable = "Unable to connect to the desktop menu.";
