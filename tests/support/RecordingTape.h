// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TapeSink.h"

#include <QByteArray>
#include <QByteArrayList>

#include <string>
#include <vector>

// A tape that keeps its lines and can be made to refuse them, as a full tape does.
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
    // The lines joined by "|", for one comparison.
    QByteArray Joined() const
    {
        QByteArrayList out;
        for (const std::string &line : lines)
            out << QByteArray::fromStdString(line);
        return out.join('|');
    }

    std::vector<std::string> lines;
    int failAfter = -1; // >= 0: appending fails once this many lines are held (0: always)
};
