// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstallFiles.h"

#include <algorithm>

// Integer arithmetic behind the copy gauges: the sum of sizes and allowances is meant as the
// divisor for OverallPercent, while FilePercent needs just one file's own counts.
std::int64_t InstallationSize(const FileSizes &sizes)
{
    std::int64_t total = 0;
    for (std::size_t i = 0; i < kInstallFiles.size(); ++i)
        total += sizes[i] + kInstallFiles[i].allowance;
    return total;
}

int FilePercent(std::int64_t copied, std::int64_t size)
{
    if (size <= 0)
        return 100;
    // Multiplying before dividing keeps the fraction: 1 of 3 bytes gives 33, where 1 / 3 first
    // would give 0.
    return static_cast<int>(std::clamp<std::int64_t>(copied * 100 / size, 0, 100));
}

int OverallPercent(std::int64_t runningTotal, std::int64_t installationSize)
{
    if (installationSize <= 0)
        return 100;
    return static_cast<int>(
        std::clamp<std::int64_t>(runningTotal * 100 / installationSize, 0, 100));
}

std::string AreaMessage(const char *text) { return std::string(128, ' ') + text; }
