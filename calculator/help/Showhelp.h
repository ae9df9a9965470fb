// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

// The help window: one topic's 51 lines in a read-only memo and an OK button. Created for
// one topic, shown modally, destroyed when closed.
class THelpForm : public QDialog
{
    Q_OBJECT
public:
    explicit THelpForm(QWidget *owner);

    // Replaces the memo's text with these lines (Windows-1252), scrolled to the top.
    void SetLines(const std::vector<std::string> &lines);
    // The header line and the topic's 50 lines from the help file.
    void LoadTopic(const std::string &helpFilePath, const std::string &topic);

    void HelpOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPlainTextEdit *HelpMemo = nullptr;
    QPushButton *HelpOK = nullptr;
    bool centred = false;
};

// Shows topic from CALC.ELP in programDir in a new help window owned by owner, modally;
// returns when the window has been closed and destroyed. A missing file or topic shows the
// header and empty lines.
void ShowHelpTopic(QWidget *owner, const std::string &programDir, const std::string &topic);
