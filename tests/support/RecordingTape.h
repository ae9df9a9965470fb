// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TapeSink.h"

#include <string>
#include <vector>

// A tape that keeps its lines and can be made to refuse them, as a full tape does. Standard
// C++ only, so that the fuzz targets can use it too.
class RecordingTape : public TapeSink
{
public:
    bool AppendTapeLine(const std::string &line) override
    {
        if (failAfter >= 0 && static_cast<int>(lines.size()) >= failAfter)
            return false;
        lines.push_back(line);
        return true;
    }
    void RemoveLastTapeLine() override
    {
        if (!lines.empty())
            lines.pop_back();
    }
    std::vector<std::string> lines;
    int failAfter = -1; // >= 0: appending fails once this many lines are held (0: always)
};
