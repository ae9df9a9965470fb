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

#include <algorithm>

// Restricts what the user can enter in a number field, by whichever way it arrives. Typed
// characters are put to the key handler; pasted text and input-method commits are reduced by
// Admissible instead and never reach the handler. Both ways use LineWith to leave out the
// selection that is about to be replaced, and both turn either decimal mark into decimalChar_.
// Texts written by the program skip these filters and reset the modified flag that Typed reads.
bool IsControlExit(const QEvent *event)
{
    // The type check comes first because the cast below is valid only for a focus event.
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
    // setColor without a colour group covers all of them, so a disabled field keeps these colours
    // too.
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
    // Selects the first block's text without its separator, so insertText replaces that line and
    // leaves the later ones alone.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(ToQString(text));
    cursor.movePosition(QTextCursor::EndOfBlock);
    setTextCursor(cursor);
    // The insertion marks the document as modified, so the flag is cleared after it.
    SetTyped(false);
}

void NumberField::SetWholeText(const std::string &text)
{
    setPlainText(ToQString(text));
    moveCursor(QTextCursor::End);
    SetTyped(false);
}

QString NumberField::LineWith(const QString &text) const
{
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const int blockStart = block.position();
    // The selection may reach into other lines, so it is clipped to the caret's block; length()
    // counts the block separator, hence the - 1. With a block starting at 10, a selection from 8
    // to 13 and the caret at 13, from is 0 and to is 3.
    const int from = qMax(cursor.selectionStart(), blockStart) - blockStart;
    const int to = qMin(cursor.selectionEnd(), blockStart + block.length() - 1) - blockStart;
    QString line = block.text();
    line.replace(from, qMax(0, to - from), text);
    return line;
}

QString NumberField::Admissible(const QString &text) const
{
    // The line without its selection: a mark that is about to be overwritten does not block a new
    // one.
    const QString rest = LineWith(QString());
    // One decimal mark per field, typed either way. Where a pasted text holds both kinds, the
    // last one is the mark and the others group thousands ("1,234.56", "1.234,56").
    bool markAllowed = !rest.contains(QLatin1Char('.')) && !rest.contains(QLatin1Char(','))
        && !rest.contains(QLatin1Char(decimalChar_));
    const bool bothKinds = text.contains(QLatin1Char('.')) && text.contains(QLatin1Char(','));
    // With one kind of mark only, the first one is kept and later ones are dropped. With a full
    // stop as separator, "1,234.56" gives "1234.56" but "1,234" gives "1.234".
    const qsizetype lastMark = std::max(text.lastIndexOf('.'), text.lastIndexOf(','));
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // isDigit also accepts the digits of other scripts; the bound keeps to ASCII.
        if (c.isDigit() && c.unicode() < 128) {
            kept += c;
        } else if (IsDecimalMark(c) && markAllowed && (!bothKinds || i == lastMark)) {
            kept += QLatin1Char(decimalChar_);
            markAllowed = false;
        }
    }
    if (maxLength_ > 0) {
        // Negative when the program wrote a line longer than the limit; nothing is then admitted.
        const qsizetype room = maxLength_ - rest.size();
        kept.truncate(qMax<qsizetype>(0, room));
    }
    return kept;
}

bool NumberField::IsDecimalMark(QChar c) const
{
    return c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char(decimalChar_);
}

QString NumberField::KeyView(QString line) const
{
    // The key decision looks for the full stop: every mark reads as one to it.
    for (QChar &c : line) {
        if (IsDecimalMark(c))
            c = QLatin1Char('.');
    }
    return line;
}

void NumberField::keyPressEvent(QKeyEvent *event)
{
    // These shortcuts bypass the key handler; pasted text is still filtered in insertFromMimeData.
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
    int vk = VirtualKeyFromQt(event->key(), event->modifiers());
    const QString typed = event->text();
    const bool isCharacter = !typed.isEmpty() && typed.at(0).isPrint();
    if (isCharacter) {
        if (isReadOnly())
            return QPlainTextEdit::keyPressEvent(event);
        // Either mark, from either keyboard, is the decimal point key and enters as the
        // system's separator.
        const bool mark = typed.size() == 1 && IsDecimalMark(typed.at(0));
        const QString entered = mark ? QString(QLatin1Char(decimalChar_)) : typed;
        // The code follows the mark and not the key, so a comma also reaches the handler as
        // Period, or as Decimal from the keypad.
        if (mark)
            vk = event->modifiers().testFlag(Qt::KeypadModifier) ? Vk::Decimal : Vk::Period;
        const QString line = LineWith(entered);
        // Measured after the selection is replaced, so a full field can still be overtyped: with a
        // limit of 5 and "34" selected in "12345", typing 9 gives "1295", which fits.
        const bool fits = maxLength_ <= 0 || line.size() <= maxLength_;
        // The decision reads the character as the line's last one, so "already holds a
        // decimal mark" is what refuses one, wherever the caret stands.
        const QString asLast = LineWith(QString()) + entered;
        if (!fits || !keyHandler_(vk, FromQString(KeyView(asLast)))) {
            // Accepting without passing the key on drops the character and keeps the event from
            // travelling to the parent widget.
            event->accept();
        } else if (mark) {
            // The base class inserts the text the event carries, so a copy holding the separator
            // takes the place of the original.
            QKeyEvent asSeparator(event->type(), event->key(), event->modifiers(), entered,
                event->isAutoRepeat(), static_cast<ushort>(event->count()));
            QPlainTextEdit::keyPressEvent(&asSeparator);
        } else {
            QPlainTextEdit::keyPressEvent(event);
        }
        return;
    }
    // Keys without a printable character change no text by themselves, so the handler sees the
    // line as it stands.
    if (keyHandler_(vk, FromQString(KeyView(textCursor().block().text())))) {
        QPlainTextEdit::keyPressEvent(event);
    } else if (vk == Vk::Escape) {
        event->ignore(); // the dialog closes on Escape
    } else {
        event->accept(); // Enter and the like never reach the box
    }
}

void NumberField::inputMethodEvent(QInputMethodEvent *event)
{
    // Text still being composed passes unfiltered, because it joins the document only when it is
    // committed.
    if (event->commitString().isEmpty() || isReadOnly()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(
        Admissible(event->commitString()), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtered);
}

// The base class asks this for pasting and for dropped text alike.
bool NumberField::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText() && !isReadOnly();
}

void NumberField::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source->hasText())
        return;
    const QString kept = Admissible(source->text());
    // Inserting an empty string would still delete the selection, so a paste with nothing
    // admissible in it changes nothing.
    if (!kept.isEmpty())
        textCursor().insertText(kept);
}
