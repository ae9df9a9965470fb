// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/NumberField.h"

#include "core/GroupedNumber.h"
#include "core/NumberFormat.h"
#include "core/NumericKey.h"
#include "widgets/ErrorBox.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"
#include "widgets/QtText.h"
#include "widgets/VirtualKey.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace {

// A field without a maximum length still holds a short text.
constexpr qsizetype kShortTextMax = 255;

} // namespace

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
    , keyHandler(&AcceptNumericKey)
{
    setFont(SystemFont(13, true));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, kLime);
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
    connect(this, &QPlainTextEdit::textChanged, this, &NumberField::ShowWholeTextWhereCut);
}

bool NumberField::FirstLineFits() const
{
    const QString line = document()->firstBlock().text();
    const qreal width =
        QFontMetricsF(font()).horizontalAdvance(line) + 2 * document()->documentMargin() + 1;
    return width <= contentsRect().width();
}

void NumberField::ShowWholeTextWhereCut()
{
    const bool fits = FirstLineFits();
    // A right-aligned line wider than the field starts left of it, where no scrolling
    // reaches: it is laid out from the left instead, so its start can be shown.
    QTextOption option = document()->defaultTextOption();
    const Qt::Alignment alignment = fits ? Qt::AlignRight : Qt::AlignLeft;
    if (option.alignment() != alignment) {
        option.setAlignment(alignment);
        document()->setDefaultTextOption(option);
    }
    if (!fits) {
        if (!showingWholeText) {
            hint = toolTip();
            description = accessibleDescription();
            // Wrapped, the rest of the number would peek in below its start.
            wrapMode = lineWrapMode();
            setLineWrapMode(QPlainTextEdit::NoWrap);
            showingWholeText = true;
        }
        const QString line = document()->firstBlock().text();
        setToolTip(line);
        setAccessibleDescription(line);
    } else if (showingWholeText) {
        showingWholeText = false;
        setLineWrapMode(wrapMode);
        setToolTip(hint);
        setAccessibleDescription(description);
    }
}

void NumberField::ShowFromStart()
{
    setTextCursor(QTextCursor(document()));
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

std::string NumberField::Text() const { return FromQString(toPlainText()); }

std::string NumberField::FirstLine() const { return FromQString(document()->firstBlock().text()); }

void NumberField::SetFirstLine(const std::string &text)
{
    QTextCursor cursor(document()->firstBlock());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(ToQString(text));
    ShowFromStart();
    SetTyped(false);
}

void NumberField::SetWholeText(const std::string &text)
{
    setPlainText(ToQString(text));
    ShowFromStart();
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

bool NumberField::Admits(const QString &entered, int vk) const
{
    const QString line = LineWith(entered);
    if (maxLength > 0 && line.size() > maxLength)
        return false;
    return keyHandler(vk, FromQString(line));
}

int NumberField::KeyOfCharacter(QChar c)
{
    if (c.isDigit() && c.unicode() < 128)
        return Vk::Digit0 + (c.unicode() - '0');
    switch (c.unicode()) {
    case '.':
        return Vk::Period;
    case ',':
        return Vk::Comma;
    case ' ':
        return Vk::Space;
    case '\'':
        return Vk::Apostrophe;
    default:
        return 0;
    }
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
    int vk = VirtualKeyFromQt(event->key(), event->modifiers());
    const QString typed = event->text();
    const bool isCharacter = !typed.isEmpty() && typed.at(0).isPrint();
    if (isCharacter) {
        if (isReadOnly())
            return QPlainTextEdit::keyPressEvent(event);
        // The keypad's decimal key is the decimal mark whatever it types; the marks of the
        // main keyboard enter as typed, since either may be grouping.
        const bool keypadMark = event->modifiers().testFlag(Qt::KeypadModifier) && typed.size() == 1
            && (typed == QLatin1String(".") || typed == QLatin1String(","));
        const QString entered = keypadMark ? QString(QLatin1Char(decimalChar)) : typed;
        if (keypadMark)
            vk = Vk::Decimal;
        if (!Admits(entered, vk)) {
            event->accept();
        } else if (keypadMark) {
            QKeyEvent asSeparator(event->type(), event->key(), event->modifiers(), entered,
                event->isAutoRepeat(), static_cast<ushort>(event->count()));
            QPlainTextEdit::keyPressEvent(&asSeparator);
        } else {
            QPlainTextEdit::keyPressEvent(event);
        }
        return;
    }
    if (keyHandler(vk, FromQString(textCursor().block().text()))) {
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
    // A committed text enters as its characters would when typed one after another, or not at
    // all.
    const QString commit = event->commitString();
    bool admitted = true;
    for (qsizetype i = 1; admitted && i <= commit.size(); ++i) {
        const int vk = KeyOfCharacter(commit.at(i - 1));
        admitted = vk != 0 && Admits(commit.left(i), vk);
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(
        admitted ? commit : QString(), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtered);
}

void NumberField::focusOutEvent(QFocusEvent *event)
{
    // A typed number, once left, shows as it was read ("29.99" as 29,99 where the comma is the
    // mark, "1.234,56" as 1234,56), so the field and the tape never show a mark that means the
    // other thing here.
    if (IsControlExit(event) && !isReadOnly() && Typed()) {
        const std::string line = FirstLine();
        const qsizetype limit = maxLength > 0 ? maxLength : kShortTextMax;
        const std::optional<std::string> normal =
            NormalNumberText(line, decimalChar, static_cast<std::size_t>(limit));
        if (normal && *normal != line) {
            SetFirstLine(*normal);
            SetTyped(true);
        }
    }
    QPlainTextEdit::focusOutEvent(event);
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
    const std::string pasted = NumberTextFromUtf8(source->text().toStdString());
    if (pasted.find_first_not_of(" \t\r\n") == std::string::npos)
        return;
    // The number in the form typing gives it, in the room the field has left, and the line
    // it makes still a number; otherwise nothing enters and the box says why.
    const QString rest = LineWith(QString());
    const qsizetype limit = maxLength > 0 ? maxLength : kShortTextMax;
    const std::optional<std::string> normal = NormalNumberText(
        pasted, decimalChar, static_cast<std::size_t>(std::max<qsizetype>(0, limit - rest.size())));
    if (normal && ReadGroupedNumber(FromQString(LineWith(ToQString(*normal))), decimalChar)) {
        textCursor().insertText(ToQString(*normal));
        return;
    }
    ShowStandardError(this, ConversionErrorText(pasted));
}
