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
// one-line number field, whose first line is the value. Keys are filtered as they go down,
// paste keeps the digits and one decimal mark; texts are Windows-1252. "." and "," are both
// the decimal mark, at most one per field, and enter as the system's separator.
class NumberField : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit NumberField(QWidget *parent = nullptr);

    // The decision is taken as the key goes down, so a refused character never enters.
    void SetKeyHandler(NumericKeyHandler handler) { keyHandler_ = handler; }

    // 0: no limit. Applies to typing and pasting; results are cut by the solver.
    void SetMaxLength(int maxLength) { maxLength_ = maxLength; }
    int MaxLength() const { return maxLength_; }

    void SetDecimalChar(char decimalChar) { decimalChar_ = decimalChar; }

    std::string Text() const; // all lines, joined by "\n"
    std::string FirstLine() const;
    void SetFirstLine(const std::string &text); // keeps the lines after the first
    void SetWholeText(const std::string &text);
    // The user changed the text since the program last wrote it.
    bool Typed() const { return document()->isModified(); }
    void SetTyped(bool typed) { document()->setModified(typed); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // The caret's line as it would read with text in place of the selection.
    QString LineWith(const QString &text) const;
    // text reduced to what may enter at the caret: digits, one decimal mark, within MaxLength.
    QString Admissible(const QString &text) const;
    bool IsDecimalMark(QChar c) const;
    // line as the key handler reads it: every decimal mark a full stop.
    QString KeyView(QString line) const;

    int maxLength_ = 0;
    char decimalChar_ = '.';
    NumericKeyHandler keyHandler_;
};
