// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/TapeView.h"

#include "widgets/Palette.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>

TapeView::TapeView(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::ClickFocus);
    // The tape is paper, whatever the desktop's theme.
    SetFieldColours(this, Qt::white, Qt::black);
}

int TapeView::LineCount() const { return lineCount; }

namespace {

// A line break inside a line would split it into two tape lines.
QString OneLine(const QString &line)
{
    QString text = line;
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
}

} // namespace

int TapeView::AppendLines(const QStringList &lines)
{
    const int count = std::min<int>(static_cast<int>(lines.size()), kCapacity - lineCount);
    if (count <= 0)
        return 0;
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0 || lineCount > 0)
            text += QLatin1Char('\n');
        text += OneLine(lines[i]);
    }
    QTextCursor end(document());
    end.beginEditBlock();
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    end.endEditBlock();
    lineCount += count;
    ScrollToEndSoon();
    return count;
}

void TapeView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    menu->setObjectName("TapeMenu");
    menu->addSeparator();
    menu->addActions(menuActions);
    menu->exec(event->globalPos());
    delete menu;
}

bool TapeView::AppendLine(const QString &line)
{
    if (lineCount >= kCapacity)
        return false;
    const QString text = OneLine(line);
    QTextCursor end(document());
    // Inside an edit block the cursor skips laying out the last line to find its x, and the
    // layout hears of the change once.
    end.beginEditBlock();
    end.movePosition(QTextCursor::End);
    if (lineCount > 0)
        end.insertBlock();
    end.insertText(text);
    end.endEditBlock();
    ++lineCount;
    ScrollToEndSoon();
    return true;
}

void TapeView::ScrollToEndSoon()
{
    // One scroll after the handler that appends, however many lines it wrote: scrolling
    // on every line would blit the viewport each time.
    if (scrollPending)
        return;
    scrollPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            scrollPending = false;
            QScrollBar *bar = verticalScrollBar();
            bar->setValue(bar->maximum());
        },
        Qt::QueuedConnection);
}

void TapeView::RemoveLastLine()
{
    if (lineCount == 0)
        return;
    QTextDocument *doc = document();
    QTextCursor cursor(doc);
    QTextBlock last = doc->lastBlock();
    if (last.previous().isValid()) {
        QTextBlock before = last.previous();
        cursor.setPosition(before.position() + before.length() - 1);
    } else {
        cursor.setPosition(0);
    }
    // One change for the layout to hear of, as in AppendLine.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    --lineCount;
}

void TapeView::ClearLines()
{
    clear();
    lineCount = 0;
}

bool TapeView::HasSelection() const { return textCursor().hasSelection(); }

QString TapeView::SelectedText() const
{
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

QStringList TapeView::AllLines() const
{
    QStringList lines;
    if (lineCount == 0)
        return lines;
    lines.reserve(lineCount);
    for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}
