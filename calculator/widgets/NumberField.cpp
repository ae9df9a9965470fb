// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/NumberField.h"

#include "core/NumericKey.h"
#include "widgets/Fonts.h"
#include "widgets/QtText.h"
#include "widgets/VirtualKey.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

bool IsControlExit(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

NumberField::NumberField(QWidget *parent)
    : QPlainTextEdit(parent)
    , keyHandler_(&AcceptNumericKey)
{
    setFont(SystemFont(13, true));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, QColor(0, 255, 0));
    setPalette(pal);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight);
    option.setWrapMode(QTextOption::NoWrap);
    document()->setDefaultTextOption(option);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
}

std::string NumberField::Text() const { return FromQString(toPlainText()); }

std::string NumberField::FirstLine() const { return FromQString(document()->firstBlock().text()); }

void NumberField::SetFirstLine(const std::string &text)
{
    QTextCursor cursor(document()->firstBlock());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(ToQString(text));
    cursor.movePosition(QTextCursor::EndOfBlock);
    setTextCursor(cursor);
}

void NumberField::SetWholeText(const std::string &text)
{
    setPlainText(ToQString(text));
    moveCursor(QTextCursor::End);
}

QString NumberField::LineWith(const QString &text) const
{
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const int blockStart = block.position();
    const int from = qMax(cursor.selectionStart(), blockStart) - blockStart;
    const int to = qMin(cursor.selectionEnd(), blockStart + block.length() - 1) - blockStart;
    QString line = block.text();
    line.replace(from, qMax(0, to - from), text);
    return line;
}

QString NumberField::Admissible(const QString &text) const
{
    const QString rest = LineWith(QString());
    // A full stop may enter only when the line (without the selection) has none yet.
    bool stopAllowed = !rest.contains('.');
    QString kept;
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() < 128) {
            kept += c;
        } else if (c == '.' && stopAllowed) {
            kept += c;
            stopAllowed = false;
        }
    }
    if (maxLength_ > 0) {
        const qsizetype room = maxLength_ - rest.size();
        kept.truncate(qMax<qsizetype>(0, room));
    }
    return kept;
}

void NumberField::keyPressEvent(QKeyEvent *event)
{
    static constexpr QKeySequence::StandardKey kPassed[] = { QKeySequence::Paste,
        QKeySequence::Copy, QKeySequence::Cut, QKeySequence::SelectAll, QKeySequence::Undo,
        QKeySequence::Redo };
    for (QKeySequence::StandardKey key : kPassed) {
        if (event->matches(key)) {
            QPlainTextEdit::keyPressEvent(event);
            return;
        }
    }
    if (IsModifierKey(event->key())) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const int vk = VirtualKeyFromQt(event->key(), event->modifiers());
    const QString typed = event->text();
    const bool isCharacter = !typed.isEmpty() && typed.at(0).isPrint();
    if (isCharacter) {
        if (isReadOnly())
            return QPlainTextEdit::keyPressEvent(event);
        const QString line = LineWith(typed);
        const bool fits = maxLength_ <= 0 || line.size() <= maxLength_;
        // The decision reads the character as the line's last one, so "already holds a full
        // stop" is what refuses a decimal point, wherever the caret stands.
        const QString asLast = LineWith(QString()) + typed;
        if (fits && keyHandler_(vk, FromQString(asLast)))
            QPlainTextEdit::keyPressEvent(event);
        else
            event->accept();
        return;
    }
    if (keyHandler_(vk, FromQString(textCursor().block().text()))) {
        QPlainTextEdit::keyPressEvent(event);
    } else if (vk == Vk::Escape) {
        event->ignore(); // the dialog closes on Escape
    } else {
        event->accept(); // Enter and the like never reach the box
    }
}

void NumberField::inputMethodEvent(QInputMethodEvent *event)
{
    if (event->commitString().isEmpty() || isReadOnly()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(
        Admissible(event->commitString()), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtered);
}

bool NumberField::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText() && !isReadOnly();
}

void NumberField::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source->hasText())
        return;
    const QString kept = Admissible(source->text());
    if (!kept.isEmpty())
        textCursor().insertText(kept);
}
