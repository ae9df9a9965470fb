// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"

#include "core/Cp1252.h"
#include "core/FileLocations.h"
#include "core/MemoryForm.h"
#include "core/NumberFormat.h"

#include <cfloat>
#include <vector>

namespace {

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
    const std::string folder = path.substr(0, path.rfind('/'));
    if (folder == UserSettingsFolder(UserConfigHome()))
        MakeUserFolder(folder);
}

} // namespace

std::string SettingsPath(const std::string &programDir)
{
    if (!programDir.empty() && programDir.back() == '/')
        return programDir + "CUSTOM.INI";
    return programDir + "/CUSTOM.INI";
}

std::string MemoryKey(std::size_t location) { return "Memory Loc. " + std::to_string(location); }

Settings::Settings(const std::string &programDir)
    : file(SettingsPath(SettingsFolder(programDir, UserConfigHome())))
{
}

MemoryTexts Settings::LoadMemoryLocations() const
{
    MemoryTexts memory;
    for (std::size_t i = 0; i < kMemoryCount; ++i) {
        memory[i] = RestoreMemoryForm(file.ReadString(kMemorySection, MemoryKey(i), "0"));
        if (memory[i].size() > kMemoryTextLength)
            memory[i].resize(kMemoryTextLength);
    }
    return memory;
}

bool Settings::LoadHintsOn() const { return file.ReadInteger(kHintsSection, kHintsKey, 1) != 0; }

bool Settings::LoadKeepTape() const { return file.ReadInteger(kTapeSection, kKeepTapeKey, 1) != 0; }

SettingsWrite Settings::SaveKeepTape(bool keep) const
{
    MakeFolderOf(file.Path());
    return file.WriteBool(kTapeSection, kKeepTapeKey, keep) ? SettingsWrite {} : Unwritable();
}

CurrencyFactorLoad Settings::LoadCurrencyFactors(char decimalChar) const
{
    CurrencyFactorLoad load;
    for (std::size_t i = 0; i < kCurrencyCount; ++i) {
        const std::string text = file.ReadString(kCurrencySection, kCurrencyNames[i], "1");
        const std::optional<double> factor = FactorFromText(text, decimalChar);
        load.factors[i] = factor.value_or(1.0);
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
    MakeFolderOf(file.Path());
    return file.WriteStrings(entries) ? SettingsWrite {} : Unwritable();
}

SettingsWrite Settings::SaveCurrencyFactor(
    std::size_t currency, const std::string &factorText, char decimalChar) const
{
    if (currency >= kCurrencyCount)
        return Unwritable();
    if (!FactorFromText(factorText, decimalChar))
        return { SettingsWrite::Result::NotANumber, ConversionErrorText(factorText) };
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
