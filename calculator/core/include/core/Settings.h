// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ProfileFile.h"
#include "core/ShortText.h"

#include <array>
#include <cstddef>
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

struct SettingsWrite {
    enum class Result { Written, NotANumber, Unwritable };
    Result result = Result::Written;
    // Without the full stop, which the error box adds: "Unable to write to <path>" or the
    // conversion error of the refused text, in Windows-1252 like every shown text. Empty when
    // written.
    std::string message;
    bool Ok() const { return result == Result::Written; }
};

// The calculator's settings file CUSTOM.INI, in the folder SettingsFolder picks for the
// program's directory: ten memory texts, the hints switch and the thirteen currency factors.
class Settings
{
public:
    explicit Settings(const std::string &programDir);
    const std::string &Path() const { return file.Path(); }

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
    SettingsWrite Unwritable() const;

    ProfileFile file;
};

std::string SettingsPath(const std::string &programDir);
std::string MemoryKey(std::size_t location);
