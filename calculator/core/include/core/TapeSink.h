// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The only way anything writes to the tape. The calculator window implements it; tests
// replace it with a recorder. AppendTapeLine returns false when the line could not be added
// (the implementation has already told the user); the caller then ends its action.
class TapeSink
{
public:
    virtual ~TapeSink() = default;
    virtual bool AppendTapeLine(const std::string &line) = 0;
    virtual void RemoveLastTapeLine() = 0;
};
