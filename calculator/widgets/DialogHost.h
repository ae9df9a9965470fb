// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Settings.h"
#include "core/TapeSink.h"

#include <array>
#include <string>
#include <vector>

// What a financial dialog needs from the calculator window that opened it. Tcalculator1
// implements it; dialog tests supply a recorder.
class DialogHost
{
public:
    virtual ~DialogHost() = default;
    virtual TapeSink &Tape() = 0;
    virtual void ShowButtonHelp(const std::string &topic) = 0;
    virtual char DecimalChar() const = 0;
    // The conversion factors in the order of kCurrencyNames, owned by the window.
    virtual CurrencyFactorTable &CurrencyFactors() = 0;
    // Directory of the running program, where CUSTOM.INI and CALC.ELP live.
    virtual std::string ProgramDir() const = 0;
    // The settings file the window decided on at start, with its lock.
    virtual Settings &SettingsFile() = 0;
    // The tape file's full path, as the print dialogs show it.
    virtual std::string TapeFilePath() const = 0;
    // Appends lines to the tape file by the calculator window's rule (restarted only when it
    // was already over its limit at the window's last activation); a failure is shown in a
    // box naming the file. False when nothing could be written.
    virtual bool PrintLinesToTapeFile(const std::vector<std::string> &lines) = 0;
};
