// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramGroups.h"

#include "InstallPaths.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

std::string Env(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool ValidUtf8(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= text.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (cc & 0x3F);
        }
        static constexpr std::uint32_t kMin[] = { 0, 0x80, 0x800, 0x10000 };
        if (code < kMin[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Characters a value cannot hold even escaped; tab, newline and CR have escapes.
bool HasForbiddenControl(const std::string &text)
{
    return std::any_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
    });
}

bool IsBlank(const std::string &text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::uint64_t Fnv1a(const std::string &text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Writes the whole text to a temporary file beside path and renames it over path, so a
// reader never sees half a menu file.
bool WriteFileAtomically(const std::string &path, const std::string &text)
{
    std::string pattern = path + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0644) == 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        ok = put > 0;
        if (ok)
            done += static_cast<std::size_t>(put);
    }
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(pattern.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(pattern.c_str());
    return ok;
}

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
    while (!fs::exists(p, error)) {
        if (!p.has_parent_path() || p.parent_path() == p)
            return false;
        p = p.parent_path();
    }
    return fs::is_directory(p, error) && ::access(p.c_str(), W_OK | X_OK) == 0;
}

std::string ReadDirectoryName(const fs::path &file)
{
    std::ifstream in(file);
    std::string line;
    bool inEntry = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[')
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.rfind("Name=", 0) == 0)
            return UnescapeDesktopString(line.substr(5));
    }
    return {};
}

constexpr const char *kPathRefused =
    "The installation path contains a character that the desktop menu cannot hold.";

} // namespace

std::string MenuDirs::Applications() const { return JoinPath(dataHome, "applications"); }

std::string MenuDirs::Directories() const { return JoinPath(dataHome, "desktop-directories"); }

std::string MenuDirs::MergedMenus() const
{
    return JoinPath(JoinPath(configHome, "menus"), menuPrefix + "applications-merged");
}

MenuDirs MenuDirsFromEnvironment()
{
    const std::string home = Env("HOME");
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

std::string CheckMenuText(const std::string &text, const std::string &what)
{
    if (IsBlank(text))
        return "Please enter the " + what + ".";
    if (!ValidUtf8(text) || HasForbiddenControl(text))
        return "The " + what + " contains a character that the desktop menu cannot hold.";
    return {};
}

std::string DesktopString(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            // Space after "=" is dropped by readers.
            out += i == 0 ? "\\s" : " ";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string UnescapeDesktopString(const std::string &value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        switch (next) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            out += next;
        }
    }
    return out;
}

std::string DesktopExec(const std::vector<std::string> &argv)
{
    static const std::string kReserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string line;
    for (const std::string &arg : argv) {
        if (!line.empty())
            line += ' ';
        const bool quote = arg.empty() || arg.find_first_of(kReserved) != std::string::npos;
        if (quote)
            line += '"';
        for (const char c : arg) {
            if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
                line += '\\';
            if (c == '%')
                line += '%';
            line += c;
        }
        if (quote)
            line += '"';
    }
    return DesktopString(line);
}

std::string NameSlug(const std::string &name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr std::size_t kLongest = 96;
    auto encode = [](unsigned char c) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            return std::string(1, static_cast<char>(c));
        return std::string { '_', kHex[c >> 4], kHex[c & 15] };
    };
    std::string slug;
    for (unsigned char c : name)
        slug += encode(c);
    if (slug.size() <= kLongest)
        return slug;
    // "__" never occurs in a full encoding (every "_" is followed by two hex digits), so a
    // shortened slug cannot equal the slug of another name.
    std::string shortened;
    for (unsigned char c : name) {
        const std::string piece = encode(c);
        if (shortened.size() + piece.size() > 60)
            break;
        shortened += piece;
    }
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(name)));
    return shortened + "__" + hash;
}

std::optional<std::string> FindProgram(const std::string &name, const std::string &pathList)
{
    std::stringstream dirs(pathList);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty or relative entry would run whatever lies in the current directory.
        if (dir.empty() || dir.front() != '/')
            continue;
        const std::string candidate = JoinPath(dir, name);
        struct stat st {
        };
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)
            && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> FindTextViewer(const std::string &pathList)
{
    static constexpr const char *kViewers[] = { "xdg-open", "gnome-text-editor", "gedit", "kate",
        "kwrite", "mousepad", "pluma", "xed", "featherpad", "leafpad", "xedit" };
    for (const char *viewer : kViewers)
        if (auto found = FindProgram(viewer, pathList))
            return found;
    return std::nullopt;
}

std::vector<std::string> ReadMeCommand(
    const std::optional<std::string> &viewer, const std::string &readMePath)
{
    if (viewer)
        return { *viewer, readMePath };
    return { readMePath };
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
    for (fs::directory_iterator it(dirs.Directories(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string file = it->path().filename().string();
        if (file.rfind(kPrefix, 0) != 0 || it->path().extension() != ".directory")
            continue;
        const std::string name = ReadDirectoryName(it->path());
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
    currentSlug = slug;
    return {};
}

std::string ProgramGroups::AddItem(const std::vector<std::string> &command,
    const std::string &description, const std::string &icon, const std::string &workingDir)
{
    if (currentSlug.empty())
        return "No program group has been selected.";
    if (std::string refusal = CheckMenuText(description, "item description"); !refusal.empty())
        return refusal;
    if (command.empty())
        return "The item has no command line.";
    std::vector<std::string> paths = command;
    paths.push_back(icon);
    paths.push_back(workingDir);
    for (const std::string &path : paths)
        if (!ValidUtf8(path) || HasForbiddenControl(path))
            return kPathRefused;
    if (!EnsureDirectory(dirs.Applications()))
        return kMenuUnreachable;

    const std::string group = kPrefix + currentSlug;
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\nName="
        + DesktopString(description) + "\nExec=" + DesktopExec(command) + "\n";
    if (!workingDir.empty())
        text += "Path=" + DesktopString(workingDir) + "\n";
    if (!icon.empty())
        text += "Icon=" + DesktopString(icon) + "\n";
    text += "Terminal=false\nCategories=X-" + group + ";\n";
    // A slug holds no "-", so a numbered name cannot be another description's.
    const std::string base = group + "-" + NameSlug(description);
    std::string id = base;
    for (int n = 2; itemFiles.count(id) != 0; ++n)
        id = base + "-" + std::to_string(n);
    if (!WriteFileAtomically(JoinPath(dirs.Applications(), id + ".desktop"), text))
        return kMenuUnreachable;
    itemFiles.insert(id);
    return {};
}

void ProgramGroups::ShowGroup(const std::string &pathList) const
{
    const std::vector<std::vector<std::string>> commands {
        { "update-desktop-database", "-q", dirs.Applications() },
        { "xdg-desktop-menu", "forceupdate" },
    };
    for (const auto &command : commands) {
        const auto program = FindProgram(command.front(), pathList);
        if (!program)
            continue;
        std::vector<std::string> args = command;
        args.front() = *program;
        std::vector<char *> argv;
        for (std::string &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawn(&pid, program->c_str(), nullptr, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
        }
    }
}
