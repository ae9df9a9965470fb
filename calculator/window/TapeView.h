// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// The read-only tape: one block per line. Appending goes through a cursor at the end of the
// document, so its cost does not grow with the tape. The view scrolls to the new last line
// once control returns to the event loop.
class TapeView : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int kCapacity = 100000; // lines

    explicit TapeView(QWidget *parent = nullptr);

    int LineCount() const;
    // False, adding nothing, when the tape already holds kCapacity lines.
    bool AppendLine(const QString &line);
    void RemoveLastLine();
    void ClearLines();

    bool HasSelection() const;
    QString SelectedText() const; // line breaks as "\n"
    QStringList AllLines() const;

private:
    void ScrollToEndSoon();

    bool scrollPending = false;
    // Kept by hand: an empty document cannot tell no line from one empty line.
    int lineCount = 0;
};
