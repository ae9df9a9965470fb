// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test doubles for the financial dialogs: a DialogHost that records tape lines and help
// topics, and a helper that answers the next message box and says what it showed.

#include "widgets/DialogHost.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    int failAfter = -1; // >= 0: appending fails once this many lines are held
};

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
    std::array<double, 13> &CurrencyFactors() override { return factors; }
    std::string ProgramDir() const override { return programDir; }

    RecordingTape tape;
    std::vector<std::string> helpTopics;
    bool modalHelp = false; // ShowButtonHelp opens and closes a modal window
    char decimalChar = '.';
    std::array<double, 13> factors { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
    std::string programDir = ".";
};

struct ShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
};

// Runs action; the first message box that appears meanwhile is recorded and closed with its
// first button. nullopt when no box appeared.
inline std::optional<ShownBox> AnswerBox(const std::function<void()> &action)
{
    std::optional<ShownBox> seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || seen)
            return;
        seen = ShownBox { box->windowTitle(), box->text(), box->icon(),
            static_cast<int>(box->buttons().size()) };
        if (!box->buttons().isEmpty())
            box->buttons().first()->click();
        else
            box->reject();
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}
