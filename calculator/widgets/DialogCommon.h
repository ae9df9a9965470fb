// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every financial dialog is built from:
//  NumberField       the entry field: black, lime, right-aligned multi-line box used as a
//                    one-line number field (its first line is the value). Keys are filtered on
//                    entry through AcceptNumericKey, paste keeps the digits and the first full
//                    stop; MaxLength, read-only; texts in Windows-1252. Each field's key
//                    handler (the dialog's XxxEnterKeyUp) comes from its table row.
//  SelectionGroup    radio group whose items stand level with the fields beside them.
//  VirtualKeyFromQt  a Qt key (with the keypad modifier) as the virtual-key code it stands for.
//  HintText          a hint as the tool-tip shows it: up to the first "|", CR starting a line.
//  CollapseHeights   the outer heights of the closing collapse (5h .. 0).
//  IsControlExit     a focus-out that is a field's Exit; SpinEditValue a spin edit's value.
//  ControlSpec       one row of a dialog's static control table; DialogSpec the window itself.
//  DialogForm        QDialog base: builds the table at exact client positions, centres itself,
//                    tab order, starting focus, the help topic, the closing collapse on every
//                    close path, and ApplyOutcome (writes, tape lines via host.Tape(), the box).
// A dialog is then its two tables, its handlers by their given names, and one solver call.

#include "core/DialogSolve.h"

#include <QDialog>
#include <QGroupBox>
#include <QPlainTextEdit>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class DialogHost;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);

QString HintText(const char *hint);

// 378 gives 375, 300, 225, 150, 75, 0.
std::vector<int> CollapseHeights(int outerHeight);

// A field's Exit: focus moving to another control, not the window losing it to a box, a popup
// or the help window.
bool IsControlExit(const QEvent *event);

// The integer a spin edit's text holds, within its range; its minimum when the text is none.
int SpinEditValue(const QSpinBox &spin);

// A field's key handler: the virtual-key code and the caret's line as it would read with the
// key's character in it; false keeps the character out.
using NumericKeyHandler = bool (*)(int key, std::string_view line);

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

    std::string Text() const; // all lines, joined by "\n"
    std::string FirstLine() const;
    void SetFirstLine(const std::string &text); // keeps the lines after the first
    void SetWholeText(const std::string &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // The caret's line as it would read with text in place of the selection.
    QString LineWith(const QString &text) const;
    // text reduced to what may enter at the caret: digits, one full stop, within MaxLength.
    QString Admissible(const QString &text) const;

    int maxLength_ = 0;
    NumericKeyHandler keyHandler_;
};

class SelectionGroup : public QGroupBox
{
    Q_OBJECT
public:
    // items are laid out over the group's height; call after setGeometry.
    SelectionGroup(const QString &caption, const QStringList &items, QWidget *parent);

    int Selected() const;
    void Select(int index);
    int Count() const { return static_cast<int>(items_.size()); }
    QRadioButton *Item(int index) const { return items_[static_cast<size_t>(index)]; }
    std::string ItemText(int index) const;
    std::string Caption() const;
    void LayOut();

private:
    std::vector<QRadioButton *> items_;
};

enum class ControlKind { Group, Field, Label, PeriodList, SolveButton, CloseButton, HelpButton };

struct ControlSpec {
    ControlKind kind;
    const char *name;
    int x, y, w, h; // buttons: 0 x 0 means the standard 75 x 26
    const char *caption = ""; // group caption, label text, button caption (buttons: default)
    const char *hint = nullptr; // nullptr: none (Close and Help buttons: their standard hint)
    const char *items = nullptr; // group items, separated by "\n"
    int maxLength = 0;
    bool bold = true;
    bool readOnly = false;
    NumericKeyHandler keyUp = nullptr; // fields: the dialog's handler (default AcceptNumericKey)
};

struct DialogSpec {
    const char *name;
    const char *caption;
    int clientWidth, clientHeight;
    bool fixedDialogFrame; // fixed frame, stays on top; otherwise an ordinary frame
    const char *helpTopic;
};

// What an ordinary resizable frame adds around the client area.
inline constexpr int kFrameExtraWidth = 8;
inline constexpr int kFrameExtraHeight = 27;

class DialogForm : public QDialog
{
    Q_OBJECT
public:
    DialogForm(DialogHost &host, QWidget *owner, const DialogSpec &spec,
        std::span<const ControlSpec> controls);

    DialogHost &Host() const { return host_; }
    NumberField *Field(const char *name) const;
    SelectionGroup *Group(const char *name) const;
    QComboBox *List(const char *name) const;
    QPushButton *Button(const char *name) const;
    QLabel *Label(const char *name) const;

    // Writes into fields, then the tape lines through Host().Tape() (stopping at one that
    // fails), then the box the outcome names.
    void ApplyOutcome(const DialogOutcome &outcome);

    // Help button: the dialog's topic through the host.
    void ShowHelpTopic();

    void done(int result) override;

protected:
    // Controls by name; a group stands for its items.
    void SetTabOrder(std::initializer_list<const char *> names);
    void SetStartFocus(QWidget *widget) { startFocus_ = widget; }
    void showEvent(QShowEvent *event) override;
    // Enter presses only a focused button: the dialogs have no default button.
    void keyPressEvent(QKeyEvent *event) override;
    // The closing collapse; runs once, before the dialog disappears.
    void FormClose();

private:
    void Build(const ControlSpec &row);

    DialogHost &host_;
    std::string helpTopic_;
    QWidget *startFocus_ = nullptr;
    bool shown_ = false;
    bool collapsed_ = false;
};
