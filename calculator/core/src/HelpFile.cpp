// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HelpFile.h"

#include "core/FileLocations.h"
#include "core/ProfileFile.h"

#include <charconv>

std::string HelpFilePath(const std::string &programDir)
{
    const std::string folder = HelpFolder(programDir);
    if (!folder.empty() && folder.back() == '/')
        return folder + "CALC.ELP";
    return folder + "/CALC.ELP";
}

std::vector<std::string> ReadHelpTopic(const std::string &helpFilePath, const std::string &topic)
{
    std::vector<std::string> lines(kHelpLineCount);
    // One read of the file for the whole topic; the first key of a number wins, as a lookup
    // key by key would find it.
    const auto entries = ProfileFile(helpFilePath).ReadSection(topic);
    std::vector<bool> seen(kHelpLineCount, false);
    for (const auto &[key, value] : entries) {
        // Keys are decimal without leading zeros: "01" is not line 1.
        if (key.empty() || key.size() > 2 || key.front() == '0')
            continue;
        std::size_t n = 0;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
        if (ec != std::errc() || end != key.data() + key.size() || n < 1 || n > kHelpLineCount)
            continue;
        if (!seen[n - 1]) {
            lines[n - 1] = value;
            seen[n - 1] = true;
        }
    }
    return lines;
}

std::vector<std::string> HelpWindowLines(const std::string &helpFilePath, const std::string &topic)
{
    std::vector<std::string> lines = ReadHelpTopic(helpFilePath, topic);
    lines.insert(lines.begin(), "*** " + topic + " ***");
    return lines;
}
