// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

#include <string>
#include <string_view>

// A field's key handler: the virtual-key code and the caret's line as it would read with the
// key's character in it; false keeps the character out.
using NumericKeyHandler = bool (*)(int key, std::string_view line);

// A focus-out that is a field's Exit: focus moving to another control, not the window losing
// it to a box, a popup or the help window.
bool IsControlExit(const QEvent *event);

// The entry field of every dialog: a black, lime, right-aligned multi-line box used as a
// one-line number field, whose first line is the value. Keys are filtered as they go down:
// digits, and the marks the grouping rule reads while the line can still be a number by it
// (the keypad's decimal key enters as the system's separator, the other marks as typed). A
// paste enters as the number it reads as, in the form typing gives it ("1.234,56" is
// "1234,56", "1e5" "100000"), or is refused whole with the conversion error. Texts are
// Windows-1252.
class NumberField : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit NumberField(QWidget *parent = nullptr);

    // The decision is taken as the key goes down, so a refused character never enters.
    void SetKeyHandler(NumericKeyHandler handler) { keyHandler = handler; }

    // 0: no limit. Applies to typing and pasting; results are cut by the solver.
    void SetMaxLength(int length) { maxLength = length; }
    int MaxLength() const { return maxLength; }

    void SetDecimalChar(char separator) { decimalChar = separator; }

    std::string Text() const; // all lines, joined by "\n"
    std::string FirstLine() const;
    // A write of the program's: the field then shows the text from its start, the caret at
    // position 0, so a result wider than the field shows its leading digits.
    void SetFirstLine(const std::string &text); // keeps the lines after the first
    void SetWholeText(const std::string &text);
    // The user changed the text since the program last wrote it.
    bool Typed() const { return document()->isModified(); }
    void SetTyped(bool typed) { document()->setModified(typed); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // The caret's line as it would read with text in place of the selection.
    QString LineWith(const QString &text) const;
    // entered may enter at the caret: the line it makes fits and the key handler takes it.
    bool Admits(const QString &entered, int vk) const;
    // The virtual key of a character a field can take; 0 for any other.
    static int KeyOfCharacter(QChar c);

    bool FirstLineFits() const;
    // A first line wider than the field is its tool-tip and accessible description, so the
    // whole number can be read, and is laid out unwrapped from the left; the hint and the
    // layout return once the line fits again.
    void ShowWholeTextWhereCut();
    void ShowFromStart();

    QString hint;
    QString description;
    LineWrapMode wrapMode = NoWrap;
    bool showingWholeText = false;
    int maxLength = 0;
    char decimalChar = '.';
    NumericKeyHandler keyHandler;
};
