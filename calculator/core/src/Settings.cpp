// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"

#include "core/Cp1252.h"
#include "core/FileLocations.h"
#include "core/MemoryForm.h"
#include "core/NumberFormat.h"

#include <cerrno>
#include <cfloat>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Loads and saves the calculator's memories, hints, tape switch and currency factors in one
// CUSTOM.INI. A load looks in the user's file first, then in the defaults file if there is one,
// then takes a built-in value; a save goes to the user's file alone. TakeLock comes before the
// saves: when another process holds the folder it sets inUse, and the save methods then return
// InUse without writing. The lock belongs to the process, so several Settings objects on one
// folder share it.
constexpr char kMemorySection[] = "Calculator Memory";
constexpr char kHintsSection[] = "Hints";
constexpr char kHintsKey[] = "HintOn";
constexpr char kCurrencySection[] = "Currency Factors";
constexpr char kTapeSection[] = "Tape";
constexpr char kKeepTapeKey[] = "KeepBetweenSessions";

// The factor is held as a double: a text within the Extended range but beyond a double's
// would become an infinity, so it is treated like any other text that is not a number.
std::optional<double> FactorFromText(const std::string &text, char decimalChar)
{
    // Saved under one locale and read under another: either mark is the decimal mark.
    const std::optional<Extended> value = TextToNumberEitherMark(text, decimalChar);
    if (!value || *value > static_cast<Extended>(DBL_MAX)
        || *value < -static_cast<Extended>(DBL_MAX))
        return std::nullopt;
    return static_cast<double>(*value);
}

// The settings folder in the user's configuration folder is made at the first save; a
// program folder is never made.
void MakeFolderOf(const std::string &path)
{
    // "/a/b/CUSTOM.INI" gives "/a/b"; SettingsPath puts a slash before the file name, so there is
    // one to find.
    const std::string folder = path.substr(0, path.rfind('/'));
    if (folder == UserSettingsFolder(UserConfigHome()))
        MakeUserFolder(folder);
}

} // namespace

std::string SettingsPath(const std::string &programDir)
{
    // "/opt/calc" and "/opt/calc/" give the same path. The empty test comes first because back()
    // on an empty string is undefined.
    if (!programDir.empty() && programDir.back() == '/')
        return programDir + "CUSTOM.INI";
    return programDir + "/CUSTOM.INI";
}

// Location 0 gives "Memory Loc. 0". Load and save both build their keys here; a change of wording
// would leave memories already saved unread.
std::string MemoryKey(std::size_t location) { return "Memory Loc. " + std::to_string(location); }

namespace {

SettingsPlace PlaceFor(const std::string &programDir)
{
    return SettingsLocation(programDir, UserConfigHome(), ::geteuid());
}

} // namespace

Settings::Settings(const std::string &programDir)
    : Settings(PlaceFor(programDir))
{
}

Settings::Settings(const SettingsPlace &place)
    : file(SettingsPath(place.folder))
    , defaults(place.defaultsFile)
{
}

// Dropping the shared lock pointer is the whole release: when the last Settings on the folder
// goes, FolderLock closes its descriptor and the flock ends with it.
Settings::~Settings() = default;

namespace {

// flock excludes every other open of the folder, in this process too; the lock is the
// process's, shared by every Settings object on that folder while one lives.
struct FolderLock {
    // Owned by this object, and filled in only after flock has succeeded on it.
    int fd = -1;
    ~FolderLock() { ::close(fd); }
};

// Keyed by device and inode, so two spellings of one folder, such as a symbolic link and its
// target, meet in one entry. The pointers are weak so that the map does not keep a lock alive; an
// expired entry stays and is filled again by the next TakeLock.
std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FolderLock>> &LocksHeld()
{
    static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FolderLock>> locks;
    return locks;
}

} // namespace

// Held covers both a lock taken now and one that another Settings of this process already has.
// Unavailable, for a folder that cannot be opened or locked at all, does not set inUse, so saves
// are still tried.
Settings::Lock Settings::TakeLock()
{
    if (lock)
        return Lock::Held;
    const std::string folder = file.Path().substr(0, file.Path().rfind('/'));
    if (folder == UserSettingsFolder(UserConfigHome()))
        MakeUserFolder(folder);
    // A folder can be locked through a read-only descriptor. O_CLOEXEC keeps a started program
    // from inheriting it and holding the lock after this process ends.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {
    };
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        return Lock::Unavailable;
    }
    // Looked up before flock is tried: a second open in this process would be refused by its own
    // lock and look like another calculator.
    std::weak_ptr<FolderLock> &held = LocksHeld()[{ st.st_dev, st.st_ino }];
    // Closing the new descriptor leaves the lock alone, since flock belongs to the open that took
    // it.
    if ((lock = held.lock())) {
        ::close(fd);
        return Lock::Held;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        auto taken = std::make_shared<FolderLock>();
        taken->fd = fd;
        held = taken;
        lock = std::move(taken);
        // A later call can succeed after an InUse result, and saving is then allowed again.
        inUse = false;
        return Lock::Held;
    }
    // Kept before close, which may change errno.
    const int error = errno;
    ::close(fd);
    if (error != EWOULDBLOCK)
        return Lock::Unavailable;
    inUse = true;
    return Lock::InUse;
}

std::string Settings::InUseText() const
{
    return "Another Quantora calculator is using " + Utf8ToCp1252(file.Path())
        + ": the memories and settings of this one will not be saved";
}

std::string Settings::Read(
    std::string_view section, std::string_view key, std::string_view dflt) const
{
    if (defaults.Path().empty())
        return file.ReadString(section, key, dflt);
    // The defaults file's answer is passed as the fallback, so a key in the user's file wins over
    // it.
    return file.ReadString(section, key, defaults.ReadString(section, key, dflt));
}

MemoryTexts Settings::LoadMemoryLocations() const
{
    MemoryTexts memory;
    for (std::size_t i = 0; i < kMemoryCount; ++i) {
        memory[i] = RestoreMemoryForm(Read(kMemorySection, MemoryKey(i), "0"));
        // The limit is applied to the restored text, so an edited file cannot bring in a longer
        // one.
        if (memory[i].size() > kMemoryTextLength)
            memory[i].resize(kMemoryTextLength);
    }
    return memory;
}

bool Settings::LoadHintsOn() const
{
    const int shared =
        defaults.Path().empty() ? 1 : defaults.ReadInteger(kHintsSection, kHintsKey, 1);
    // Any number but 0 means on; with the key in neither file the result is 1, on.
    return file.ReadInteger(kHintsSection, kHintsKey, shared) != 0;
}

bool Settings::LoadKeepTape() const
{
    const int shared =
        defaults.Path().empty() ? 1 : defaults.ReadInteger(kTapeSection, kKeepTapeKey, 1);
    return file.ReadInteger(kTapeSection, kKeepTapeKey, shared) != 0;
}

SettingsWrite Settings::SaveKeepTape(bool keep) const
{
    // Tested before MakeFolderOf, so a refused save does not create a folder either.
    if (inUse)
        return { SettingsWrite::Result::InUse, InUseText() };
    MakeFolderOf(file.Path());
    return file.WriteBool(kTapeSection, kKeepTapeKey, keep) ? SettingsWrite {} : Unwritable();
}

CurrencyFactorLoad Settings::LoadCurrencyFactors(char decimalChar) const
{
    CurrencyFactorLoad load;
    for (std::size_t i = 0; i < kCurrencyCount; ++i) {
        const std::string text = Read(kCurrencySection, kCurrencyNames[i], "1");
        const std::optional<double> factor = FactorFromText(text, decimalChar);
        load.factors[i] = factor.value_or(1.0);
        // Only the first bad text is kept for the message, while each bad factor becomes 1. The
        // texts "2", "abc" and "x" give 2, 1 and 1, with badText "abc".
        if (!factor && !load.badText)
            load.badText = text;
    }
    return load;
}

SettingsWrite Settings::SaveOnClose(const MemoryTexts &memory, bool hintsOn) const
{
    std::vector<ProfileEntry> entries;
    for (std::size_t i = 0; i < kMemoryCount; ++i)
        entries.push_back({ kMemorySection, MemoryKey(i), memory[i] });
    entries.push_back({ kHintsSection, kHintsKey, hintsOn ? "1" : "0" });
    if (inUse)
        return { SettingsWrite::Result::InUse, InUseText() };
    MakeFolderOf(file.Path());
    // The memories and the hint switch go out in a single call, so one result covers them
    // together.
    return file.WriteStrings(entries) ? SettingsWrite {} : Unwritable();
}

SettingsWrite Settings::SaveCurrencyFactor(
    std::size_t currency, const std::string &factorText, char decimalChar) const
{
    if (currency >= kCurrencyCount)
        return Unwritable();
    // The text is checked before the lock, so a bad number is reported as such even while another
    // calculator holds the folder. What gets stored is the text as given, not the parsed value.
    if (!FactorFromText(factorText, decimalChar))
        return { SettingsWrite::Result::NotANumber, ConversionErrorText(factorText) };
    if (inUse)
        return { SettingsWrite::Result::InUse, InUseText() };
    MakeFolderOf(file.Path());
    if (!file.WriteString(kCurrencySection, kCurrencyNames[currency], factorText))
        return Unwritable();
    return {};
}

SettingsWrite Settings::Unwritable() const
{
    // The path is UTF-8; the message is shown as every other text, from Windows-1252.
    return { SettingsWrite::Result::Unwritable, "Unable to write to " + Utf8ToCp1252(file.Path()) };
}
