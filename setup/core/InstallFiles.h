// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The files copied, in copy order. The allowance is added to a file's size both for the
// overall gauge and for the space the installation needs.
struct InstallFile {
    const char *name;
    std::int64_t allowance;
    const char *copyText;
};

inline constexpr std::array<InstallFile, 4> kInstallFiles { {
    { "README.1ST", 30000, "Copying file README.1ST . . ." },
    { "CALC.ELP", 10000, "Copying file CALC.ELP . . ." },
    { "SETUP", 0, "Copying file SETUP . . ." },
    { "QUANTORA", 0, "Copying file QUANTORA . . ." },
} };

// The program icon for the menu, copied after the listed files when the disk has it; it is not
// weighed in the gauges.
inline constexpr const char *kIconFile = "quantora.png";

// Sizes in bytes of the listed files, -1 for a file that is not found.
using FileSizes = std::array<std::int64_t, kInstallFiles.size()>;

// Sum of size plus allowance over the list: 100 % of the overall gauge.
std::int64_t InstallationSize(const FileSizes &sizes);

// Per-file gauge: copied * 100 / size, 100 for an empty file; held to 0..100.
int FilePercent(std::int64_t copied, std::int64_t size);

// Overall gauge: runningTotal * 100 / installationSize; held to 0..100.
int OverallPercent(std::int64_t runningTotal, std::int64_t installationSize);

// The text for the installation dialog's message area: 128 spaces, then the message.
std::string AreaMessage(const char *text);

inline constexpr std::array<const char *, 4> kCopyMessages {
    "SETUP is copying the Quantora files to your hard drive.  Please be patient . . .",
    "Quantora features integrated help!!!",
    "Quantora incorporates a calculator tape feature!",
    "Quantora features scientific and financial functions!",
};

// Opening text of the message area; the runs of spaces are part of it.
inline constexpr const char *kWelcomeText =
    "  Setup is about to install Quantora, the Scientific/Financial calculator on your       "
    "system. The default installation is shown above.  If this is not correct, make the   "
    "necessary changes before selecting 'OK'.";
