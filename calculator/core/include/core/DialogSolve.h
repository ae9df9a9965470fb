// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TapeSink.h"

#include <string>
#include <vector>

// What a dialog's Solve produced, applied by the form in order: field writes, then tape
// lines, then the message box (if any). A fault stops the solve where it happened, so the
// writes and lines before it are kept and nothing after it is present.
struct DialogMessage {
    enum class Box {
        None,
        Error, // missing input: caption "ERROR!", stop icon, OK
        Standard // conversion and arithmetic faults: the program's standard error box
    };
    Box box = Box::None;
    std::string text; // without the full stop the standard box adds
};

struct FieldWrite {
    std::string field; // the control's name
    std::string text; // whole: a field's maximum length holds typing only
    bool wholeText = false; // replace the whole text rather than the first line
};

struct DialogOutcome {
    std::vector<FieldWrite> writes;
    std::vector<std::string> tapeLines; // as WriteDialogTape/AppendTapeLine would add them
    DialogMessage message;
};

// Appends line1 always and each later line only when it is not empty. Returns false when a
// line could not be added.
bool WriteDialogTape(TapeSink &tape, const std::string &line1, const std::string &line2,
    const std::string &line3, const std::string &line4, const std::string &line5);
