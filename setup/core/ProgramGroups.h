// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

// Program groups as freedesktop menu files: a group is a ".directory" file, a merged ".menu"
// file that makes it a submenu of the applications menu, and one ".desktop" file per item.
// Group names and descriptions are data: file names are derived from them by an encoding
// that cannot form a path, and values are escaped as the Desktop Entry format requires.

struct MenuDirs {
    std::string dataHome; // XDG_DATA_HOME
    std::string configHome; // XDG_CONFIG_HOME
    std::string menuPrefix; // XDG_MENU_PREFIX, e.g. "gnome-"

    std::string Applications() const;
    std::string Directories() const;
    std::string MergedMenus() const;
};

// From the environment: XDG_DATA_HOME and XDG_CONFIG_HOME when set to absolute paths, else
// $HOME/.local/share and $HOME/.config.
MenuDirs MenuDirsFromEnvironment();

// Empty when text can be a group name or item description; otherwise the message to show.
std::string CheckMenuText(const std::string &text, const std::string &what);

// A value of type string/localestring: "\\", newline, tab, CR and a leading space escaped.
std::string DesktopString(const std::string &text);
// The inverse of DesktopString.
std::string UnescapeDesktopString(const std::string &value);
// An Exec value: each argument quoted where the format reserves a character in it, "%"
// doubled, then escaped as a string value.
std::string DesktopExec(const std::vector<std::string> &argv);

// File-name part for a name: ASCII letters and digits kept, every other byte as "_XX";
// very long names are shortened and keep a hash of the whole name.
std::string NameSlug(const std::string &name);

// The first text viewer found in the PATH list (xdg-open first), or nothing.
std::optional<std::string> FindTextViewer(const std::string &pathList);
// The read-me item's command: the viewer and the document, or the document alone.
std::vector<std::string> ReadMeCommand(
    const std::optional<std::string> &viewer, const std::string &readMePath);
// The program in the PATH list, as a full path, when it is there and executable.
std::optional<std::string> FindProgram(const std::string &name, const std::string &pathList);

class ProgramGroups
{
public:
    explicit ProgramGroups(MenuDirs dirs);

    // Whether the menu directories exist or can be created and can be written. Changes
    // nothing on disk.
    bool Connect() const;

    // Names of the groups made through this interface, ordered by name.
    std::vector<std::string> Groups() const;

    // Creates the group or makes the existing group of that name current (its items stay).
    // Returns an empty text, or the reason the group cannot be made.
    std::string CreateGroup(const std::string &name, const std::string &icon);

    // Adds an item to the current group. An item of the same description left by an earlier
    // installation is replaced; two items added through this object are both kept.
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
