// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/RecordingTape.h"
#include "widgets/DialogHost.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <array>
#include <memory>
#include <string>
#include <vector>

// What a financial dialog is given in place of the calculator window: a recording tape, the
// help topics asked for, and settings a test sets.
class RecordingHost : public DialogHost
{
public:
    TapeSink &Tape() override { return tape; }
    void ShowButtonHelp(const std::string &topic) override
    {
        helpTopics.push_back(topic);
        if (!modalHelp)
            return;
        // Stands in for the help window: a modal window that takes the focus and closes.
        QDialog help(QApplication::activeWindow());
        help.setObjectName("HelpStandIn");
        help.resize(200, 100);
        QTimer::singleShot(50, &help, &QDialog::accept);
        help.exec();
    }
    char DecimalChar() const override { return decimalChar; }
    CurrencyFactorTable &CurrencyFactors() override { return factors; }
    std::string ProgramDir() const override { return programDir; }
    // Decided at each call, for the programDir the test has set by then.
    Settings &SettingsFile() override
    {
        settings = std::make_shared<Settings>(programDir);
        return *settings;
    }
    std::string TapeFilePath() const override { return tapeFilePath; }
    bool PrintLinesToTapeFile(const std::vector<std::string> &lines) override
    {
        tapeFilePrints.push_back(lines);
        return true;
    }

    RecordingTape tape;
    std::vector<std::string> helpTopics;
    bool modalHelp = false; // ShowButtonHelp opens and closes a modal window
    char decimalChar = '.';
    CurrencyFactorTable factors = [] {
        CurrencyFactorTable ones;
        ones.fill(1);
        return ones;
    }();
    std::string programDir = ".";
    std::shared_ptr<Settings> settings;
    std::string tapeFilePath = "/nowhere/CALCULAT.TXT";
    std::vector<std::vector<std::string>> tapeFilePrints; // what was appended, print by print
};
