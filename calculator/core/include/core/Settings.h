// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FileLocations.h"
#include "core/ProfileFile.h"
#include "core/ShortText.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kCurrencyCount = 13;

// List order: the index into CurrencyFactors and the order of the Currency dialog's list;
// each name is also the currency's key in the settings file.
inline constexpr std::array<std::string_view, kCurrencyCount> kCurrencyNames = { "Belgian Franc",
    "British Pound", "Canadian $", "French Franc", "German Mark", "Italian Lire", "Israeli Shekel",
    "Japanese Yen", "Mexican Peso", "Nigerian Naira", "Saudi Riyal", "Swiss Franc",
    "United States $" };

using CurrencyFactorTable = std::array<double, kCurrencyCount>;

struct CurrencyFactorLoad {
    CurrencyFactorTable factors {};
    // The first factor text that is not a number (or is beyond a double), to be reported once
    // with ConversionErrorText; every such currency gets 1.
    std::optional<std::string> badText;
};

// The tape line of a calculator that saves nothing because another holds its settings file.
inline constexpr char kSettingsInUseLine[] = "Settings not saved: another Quantora uses them";

struct SettingsWrite {
    enum class Result { Written, NotANumber, Unwritable, InUse };
    Result result = Result::Written;
    // Without the full stop, which the error box adds: "Unable to write to <path>", the
    // conversion error of the refused text, or InUseText; in Windows-1252 like every shown
    // text. Empty when written.
    std::string message;
    bool Ok() const { return result == Result::Written; }
};

// The calculator's settings file CUSTOM.INI, in the place SettingsLocation picks for the
// program's directory and the user running it, decided when the object is made: ten memory
// texts, the hints switch and the thirteen currency factors. A key the file lacks is read
// from the shared defaults file, when there is one.
class Settings
{
public:
    explicit Settings(const std::string &programDir);
    ~Settings();
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    const std::string &Path() const { return file.Path(); }
    const std::string &DefaultsPath() const { return defaults.Path(); }

    // Two calculators sharing one settings file would each write their own memories over the
    // other's at Off. The first takes the file's lock (a lock on its folder, which stays while
    // the file is replaced by rename) and holds it while this object lives; where another
    // process holds it, every later save is refused with InUse. Objects of one process share
    // the process's lock. Unavailable: the folder
    // cannot be opened, so there is nothing to share and saves go ahead.
    enum class Lock { Held, InUse, Unavailable };
    Lock TakeLock();
    // "Another Quantora calculator is using <path>: ...", without the full stop.
    std::string InUseText() const;

    // At start: removes temporary settings files that earlier runs, killed while saving, left.
    void RemoveLeftovers() const { file.RemoveLeftovers(); }

    // Missing keys give "0"; each text is cut to its first 80 characters. A positive memory
    // form comes back with the leading blank the file's reader drops.
    MemoryTexts LoadMemoryLocations() const;
    // On unless "HintOn" holds an integer that is 0.
    bool LoadHintsOn() const;
    // Missing keys give 1; texts are read with the text-to-number rule, "." and "," both
    // standing for decimalChar.
    CurrencyFactorLoad LoadCurrencyFactors(char decimalChar) const;

    // Whether the tape is kept between sessions: on unless "KeepBetweenSessions" of section
    // "Tape" holds an integer that is 0.
    bool LoadKeepTape() const;
    // Written at once when the user switches it.
    SettingsWrite SaveKeepTape(bool keep) const;

    // The closing save: the ten memory keys, then "HintOn", in one atomic rewrite.
    SettingsWrite SaveOnClose(const MemoryTexts &memory, bool hintsOn) const;
    // The Currency dialog's save: the factor text as typed under the currency's name. A text
    // that is not a number is refused and nothing is written.
    SettingsWrite SaveCurrencyFactor(
        std::size_t currency, const std::string &factorText, char decimalChar) const;

private:
    explicit Settings(const SettingsPlace &place);
    SettingsWrite Unwritable() const;
    std::string Read(std::string_view section, std::string_view key, std::string_view dflt) const;

    ProfileFile file;
    ProfileFile defaults;
    std::shared_ptr<void> lock;
    bool inUse = false;
};

std::string SettingsPath(const std::string &programDir);
std::string MemoryKey(std::size_t location);
