// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DialogSolve.h"

// Writes a dialog's lines in order and stops at the first refused one; an empty line1 is still
// written, later empty lines are skipped.
bool WriteDialogTape(TapeSink &tape, const std::string &line1, const std::string &line2,
    const std::string &line3, const std::string &line4, const std::string &line5)
{
    if (!tape.AppendTapeLine(line1))
        return false;
    for (const std::string *line : { &line2, &line3, &line4, &line5 }) {
        if (!line->empty() && !tape.AppendTapeLine(*line))
            return false;
    }
    return true;
}
