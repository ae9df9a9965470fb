// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileLocations.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef QUANTORA_SHARE_FROM_BIN
#error "QUANTORA_SHARE_FROM_BIN: the data folder relative to the program's, from the build"
#endif

namespace {

std::string Join(const std::string &folder, const std::string &name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

bool Exists(const std::string &path)
{
    struct stat st {
    };
    return ::lstat(path.c_str(), &st) == 0;
}

bool OwnedBy(const std::string &path, unsigned user, bool followLink)
{
    struct stat st {
    };
    const int status = followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    return status == 0 && st.st_uid == user;
}

bool PathResolves(const std::string &path)
{
    struct stat st {
    };
    return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string &path)
{
    struct stat st {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The program is where a system installation puts it when the help file is not beside it
// but in the share folder. Root may write to /usr/bin, and even so keeps no settings there.
bool IsSystemBinFolder(const std::string &programDir)
{
    return !Exists(Join(programDir, "CALC.ELP"))
        && Exists(Join(Join(programDir, QUANTORA_SHARE_FROM_BIN), "CALC.ELP"));
}

// The folders a system keeps its commands in: whoever may write there (root does), no settings
// file belongs there. Compared by the folder itself, so /bin is /usr/bin where one links the
// other.
bool IsSystemProgramFolder(const std::string &programDir)
{
    static constexpr const char *kFolders[] = { "/bin", "/sbin", "/usr/bin", "/usr/sbin",
        "/usr/local/bin", "/usr/local/sbin", "/usr/games", "/usr/local/games" };
    struct stat dir {
    };
    if (::stat(programDir.c_str(), &dir) != 0)
        return false;
    for (const char *folder : kFolders) {
        struct stat st {
        };
        if (::stat(folder, &st) == 0 && st.st_dev == dir.st_dev && st.st_ino == dir.st_ino)
            return true;
    }
    return IsSystemBinFolder(programDir);
}

} // namespace

std::string UserHome()
{
    if (const char *value = std::getenv("HOME"); value && value[0] != '\0')
        return value;
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_dir;
    return {};
}

std::string UserConfigHome()
{
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return config;
    return Join(UserHome(), ".config");
}

SettingsPlace SettingsLocation(
    const std::string &programDir, const std::string &configHome, unsigned user)
{
    const std::string beside = Join(programDir, "CUSTOM.INI");
    // A folder that is not there refuses nothing yet: the write then fails naming the path
    // beside the program, where the user looks for it.
    if (!IsDirectory(programDir))
        return { programDir, {} };
    const SettingsPlace own { UserSettingsFolder(configHome), {} };
    if (IsSystemProgramFolder(programDir))
        return Exists(beside) ? SettingsPlace { own.folder, beside } : own;
    // A file is the user's by its owner, a link by the file it names; a link that names
    // nothing yet by the folder it stands in. Another user's file is never written, even in
    // the user's own folder: it is read as defaults.
    if (Exists(beside)) {
        const bool users =
            PathResolves(beside) ? OwnedBy(beside, user, true) : OwnedBy(programDir, user, true);
        return users ? SettingsPlace { programDir, {} } : SettingsPlace { own.folder, beside };
    }
    if (OwnedBy(programDir, user, true) && ::access(programDir.c_str(), W_OK | X_OK) == 0)
        return { programDir, {} };
    return own;
}

std::string SettingsFolder(const std::string &programDir, const std::string &configHome)
{
    return SettingsLocation(programDir, configHome, ::geteuid()).folder;
}

std::string UserSettingsFolder(const std::string &configHome)
{
    return Join(configHome, "quantora");
}

std::string HelpFolder(const std::string &programDir)
{
    if (IsSystemBinFolder(programDir))
        return Join(programDir, QUANTORA_SHARE_FROM_BIN);
    return programDir;
}

bool MakeUserFolder(const std::string &folder)
{
    if (folder.empty() || IsDirectory(folder))
        return !folder.empty();
    const std::size_t slash = folder.find_last_of('/', folder.size() - 2);
    if (slash != std::string::npos && slash > 0 && !MakeUserFolder(folder.substr(0, slash)))
        return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && IsDirectory(folder));
}
