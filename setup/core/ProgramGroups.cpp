// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramGroups.h"

#include "AtomicFile.h"
#include "DesktopEntryText.h"
#include "InstallPaths.h"
#include "ProcessRun.h"
#include "ProgramSearch.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Keeps program groups in the desktop menu as files under the user's data and config folders: a
// .directory file names a group, a .menu file merges it into the applications menu, and each item
// is a .desktop file carrying the group's category. CreateGroup has to succeed before AddItem,
// since it sets currentSlug, from which AddItem builds that category and the file names; itemFiles
// remembers the names this object has written. Creating a group, adding an item and installing an
// icon return an empty text on success, otherwise the reason to show.
std::string Env(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The answer comes from looking at the path afterwards: create_directories also returns false when
// the directory was there already, which is a success here.
bool EnsureDirectory(const std::string &path)
{
    std::error_code error;
    fs::create_directories(path, error);
    return fs::is_directory(path, error);
}

// A directory that does not exist yet can be made when its nearest existing ancestor is a
// directory we may write to.
bool CanWriteDirectory(const std::string &path)
{
    fs::path p(path);
    std::error_code error;
    // Climbs to the nearest path that exists. With only /home/a present,
    // /home/a/.local/share/applications takes three steps and /home/a is the one tested; nothing
    // is created on the way.
    while (!fs::exists(p, error)) {
        // A relative path that runs out of parents, or a root that is its own parent, would
        // otherwise loop forever.
        if (!p.has_parent_path() || p.parent_path() == p)
            return false;
        p = p.parent_path();
    }
    // Making an entry in a directory takes both write and search permission on it.
    return fs::is_directory(p, error) && ::access(p.c_str(), W_OK | X_OK) == 0;
}

// The value of a key of the file's [Desktop Entry] group; empty when missing.
std::string ReadEntryValue(const fs::path &file, const std::string &key)
{
    std::ifstream in(file);
    std::string line;
    bool inEntry = false;
    while (std::getline(in, line)) {
        // Each header line switches the flag, so a key of the same name in another group of the
        // file is passed over. The "=" in the match below keeps a translated key such as Name[de]
        // from being taken for Name.
        if (!line.empty() && line.front() == '[')
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.rfind(key + "=", 0) == 0)
            return UnescapeDesktopString(line.substr(key.size() + 1));
    }
    return {};
}

constexpr const char *kPathRefused =
    "The installation path contains a character that the desktop menu cannot hold.";

} // namespace

std::string MenuDirs::Applications() const { return JoinPath(dataHome, "applications"); }

std::string MenuDirs::Directories() const { return JoinPath(dataHome, "desktop-directories"); }

std::string MenuDirs::Icons(int size) const
{
    // Size 48 gives the folder icons/hicolor/48x48/apps under the data folder.
    const std::string sizes = std::to_string(size) + "x" + std::to_string(size);
    return JoinPath(JoinPath(JoinPath(JoinPath(dataHome, "icons"), "hicolor"), sizes), "apps");
}

std::string MenuDirs::MergedMenus() const
{
    // The prefix goes straight before the folder name: "gnome-" gives gnome-applications-merged,
    // an empty one applications-merged.
    return JoinPath(JoinPath(configHome, "menus"), menuPrefix + "applications-merged");
}

MenuDirs MenuDirsFromEnvironment()
{
    const std::string home = Env("HOME");
    // A variable that is unset, empty or not an absolute path counts as missing, and the folder
    // under the home directory is used.
    auto pick = [&home](const char *name, const char *fallback) {
        const std::string value = Env(name);
        return !value.empty() && value.front() == '/' ? value : JoinPath(home, fallback);
    };
    std::string prefix = Env("XDG_MENU_PREFIX");
    // The prefix becomes part of a directory name.
    if (prefix.find('/') != std::string::npos || prefix == "." || prefix == "..")
        prefix.clear();
    return { pick("XDG_DATA_HOME", ".local/share"), pick("XDG_CONFIG_HOME", ".config"), prefix };
}

ProgramGroups::ProgramGroups(MenuDirs menuDirs)
    : dirs(std::move(menuDirs))
{
}

bool ProgramGroups::Connect() const
{
    return CanWriteDirectory(dirs.Applications()) && CanWriteDirectory(dirs.Directories())
        && CanWriteDirectory(dirs.MergedMenus());
}

std::vector<std::string> ProgramGroups::Groups() const
{
    std::vector<std::pair<std::string, std::string>> found;
    std::error_code error;
    // The error code forms keep a missing or unreadable folder from throwing: the loop ends and
    // the groups found so far are returned.
    for (fs::directory_iterator it(dirs.Directories(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string file = it->path().filename().string();
        // Other programs keep their .directory files here too; only those starting with kPrefix
        // are listed.
        if (file.rfind(kPrefix, 0) != 0 || it->path().extension() != ".directory")
            continue;
        const std::string name = ReadEntryValue(it->path(), "Name");
        if (!name.empty())
            found.emplace_back(file, name);
    }
    std::sort(found.begin(), found.end(),
        [](const auto &a, const auto &b) { return a.second < b.second; });
    std::vector<std::string> names;
    for (auto &entry : found)
        names.push_back(std::move(entry.second));
    return names;
}

std::string ProgramGroups::CreateGroup(const std::string &name, const std::string &icon)
{
    if (std::string refusal = CheckMenuText(name, "program group name"); !refusal.empty())
        return refusal;
    if (!EnsureDirectory(dirs.Directories()) || !EnsureDirectory(dirs.MergedMenus())
        || !EnsureDirectory(dirs.Applications()))
        return kMenuUnreachable;

    const std::string slug = NameSlug(name);
    const std::string id = kPrefix + slug;
    const std::string directoryFile = JoinPath(dirs.Directories(), id + ".directory");
    std::error_code error;
    // An existing group keeps its .directory file, and so its name and icon; the .menu file below
    // is written again each time.
    if (!fs::exists(directoryFile, error)) {
        std::string text = "[Desktop Entry]\nType=Directory\nName=" + DesktopString(name) + "\n";
        if (!icon.empty())
            text += "Icon=" + DesktopString(icon) + "\n";
        if (!WriteFileAtomically(directoryFile, text))
            return kMenuUnreachable;
    }
    // Only the derived id goes into the XML, so nothing in it needs escaping.
    const std::string menu = "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
                             "<Menu>\n"
                             "  <Name>Applications</Name>\n"
                             "  <Menu>\n"
                             "    <Name>"
        + id + "</Name>\n    <Directory>" + id + ".directory</Directory>\n    <Include>\n"
        + "      <Category>X-" + id + "</Category>\n    </Include>\n  </Menu>\n</Menu>\n";
    if (!WriteFileAtomically(JoinPath(dirs.MergedMenus(), id + ".menu"), menu))
        return kMenuUnreachable;
    // Selected only once both files are in place, so a failed call leaves the earlier selection as
    // it was.
    currentSlug = slug;
    return {};
}

std::string ProgramGroups::InstallIcon(
    const std::string &pngPath, int size, const std::string &name)
{
    // The name becomes a file name: only what an application id can hold.
    if (name.empty()
        || name.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-")
            != std::string::npos
        || name.front() == '.')
        return "The icon name cannot be used.";
    std::ifstream in(pngPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that could not be opened leaves the stream failed; an empty one is caught by its
    // length.
    if (!in || bytes.str().empty())
        return "Unable to read the icon " + pngPath + ".";
    if (!EnsureDirectory(dirs.Icons(size))
        || !WriteFileAtomically(JoinPath(dirs.Icons(size), name + ".png"), bytes.str()))
        return kMenuUnreachable;
    return {};
}

std::string ProgramGroups::AddItem(const std::vector<std::string> &command,
    const std::string &description, const std::string &icon, const std::string &workingDir)
{
    MenuItem item;
    item.command = command;
    item.description = description;
    item.icon = icon;
    item.workingDir = workingDir;
    return AddItem(item);
}

std::string ProgramGroups::AddItem(const MenuItem &item)
{
    if (currentSlug.empty())
        return "No program group has been selected.";
    if (std::string refusal = CheckMenuText(item.description, "item description"); !refusal.empty())
        return refusal;
    // Exec="" is a menu item that starts nothing.
    if (item.command.empty() || item.command.front().empty())
        return "The item has no command line.";
    // Every other text that goes into the entry is gathered for one check, so a refusal comes
    // before anything is written. The description has passed its own check above.
    std::vector<std::string> texts = item.command;
    texts.insert(texts.end(),
        { item.icon, item.workingDir, item.genericName, item.comment, item.startupWMClass,
            item.tryExec });
    texts.insert(texts.end(), item.keywords.begin(), item.keywords.end());
    texts.insert(texts.end(), item.categories.begin(), item.categories.end());
    if (!std::all_of(texts.begin(), texts.end(), MenuCanHold))
        return kPathRefused;
    if (!EnsureDirectory(dirs.Applications()))
        return kMenuUnreachable;

    const std::string group = kPrefix + currentSlug;
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\nName="
        + DesktopString(item.description) + "\n";
    // An empty value leaves its key out of the entry altogether.
    const auto optional = [&text](const char *key, const std::string &value) {
        if (!value.empty())
            text += std::string(key) + "=" + DesktopString(value) + "\n";
    };
    optional("GenericName", item.genericName);
    optional("Comment", item.comment);
    if (!item.keywords.empty())
        text += "Keywords=" + DesktopList(item.keywords) + "\n";
    optional("TryExec", item.tryExec);
    text += "Exec=" + DesktopExec(item.command) + "\n";
    optional("Path", item.workingDir);
    optional("Icon", item.icon);
    text += "Terminal=false\n";
    std::vector<std::string> categories = item.categories;
    // The same category stands in the Include of the group's .menu file, and this is what puts the
    // item into the group.
    categories.push_back("X-" + group);
    text += "Categories=" + DesktopList(categories) + "\n";
    optional("StartupWMClass", item.startupWMClass);
    // A slug holds no "-", so a numbered name cannot be another description's. An item of
    // another installation folder (another Path) is kept: a second installation with the
    // same names gets files of its own.
    const std::string base = group + "-" + NameSlug(item.description);
    // A name is taken if this object has already written it, or if a file on disk has another
    // Path. A file with the same Path is free to be replaced, so installing again into one folder
    // renews its entry.
    const auto taken = [&](const std::string &candidate) {
        if (itemFiles.count(candidate) != 0)
            return true;
        const fs::path file = JoinPath(dirs.Applications(), candidate + ".desktop");
        std::error_code missing;
        return fs::exists(file, missing) && ReadEntryValue(file, "Path") != item.workingDir;
    };
    std::string id = base;
    // If base belongs to /opt/a, an item for /opt/b becomes base-2; a later run for /opt/b finds
    // its own Path in base-2 and uses that name again.
    for (int n = 2; taken(id); ++n)
        id = base + "-" + std::to_string(n);
    if (!WriteFileAtomically(JoinPath(dirs.Applications(), id + ".desktop"), text))
        return kMenuUnreachable;
    // Recorded only after the write, so an item that failed leaves its name free for another try.
    itemFiles.insert(id);
    return {};
}

void ProgramGroups::ShowGroup(const std::string &pathList) const
{
    const std::vector<std::vector<std::string>> commands {
        { "update-desktop-database", "-q", dirs.Applications() },
        { "xdg-desktop-menu", "forceupdate" },
        { "xdg-icon-resource", "forceupdate" },
    };
    for (const auto &command : commands) {
        // A tool that is not found is skipped and exit codes are not looked at: the entries are
        // already on disk, and this only asks the desktop to notice them.
        if (const auto program = FindProgram(command.front(), pathList))
            RunAndWait(*program, { command.begin() + 1, command.end() });
    }
}
