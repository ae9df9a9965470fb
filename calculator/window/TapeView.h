// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TapeJournal.h"

#include <QList>
#include <QPlainTextEdit>
#include <QStringList>

class QAction;

// The read-only tape: one block per line. Appending goes through a cursor at the end of the
// document, so its cost does not grow with the tape. The view scrolls to the new last line
// once control returns to the event loop.
class TapeView : public QPlainTextEdit
{
    Q_OBJECT
public:
    // Room for a full kept tape and as many lines again in the session, so a kept tape never
    // starts full.
    static constexpr int kCapacity = 2 * static_cast<int>(kKeptTapeLines); // lines

    explicit TapeView(QWidget *parent = nullptr);

    int LineCount() const;
    // False, adding nothing, when the tape already holds kCapacity lines.
    bool AppendLine(const QString &line);
    // Many lines in one change, as a restored tape comes back; those beyond kCapacity are
    // left out. The number added.
    int AppendLines(const QStringList &lines);
    void RemoveLastLine();
    void ClearLines();

    bool HasSelection() const;
    QString SelectedText() const; // line breaks as "\n"
    QStringList AllLines() const;

    // Shown below the standard entries of the tape's context menu.
    void SetMenuActions(QList<QAction *> actions) { menuActions = std::move(actions); }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void ScrollToEndSoon();

    QList<QAction *> menuActions;
    bool scrollPending = false;
    // Kept by hand: an empty document cannot tell no line from one empty line.
    int lineCount = 0;
};
