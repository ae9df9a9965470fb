// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The form every financial dialog is: its window and its controls from two static tables,
// its click handlers, and one solver call whose outcome ApplyOutcome writes.

#include "core/DialogSolve.h"
#include "widgets/NumberField.h"
#include "widgets/SelectionGroup.h"
#include "widgets/SpinEdit.h"

#include <QDialog>

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

class DialogHost;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

enum class ControlKind {
    Group, // a SelectionGroup
    Box, // a plain group box holding other rows' controls
    Field, // a NumberField
    Label,
    PeriodList,
    SpinEdit,
    Radio, // a lone radio button
    SolveButton,
    Button, // a push button of the dialog's own: caption, hint and name from its row
    CloseButton,
    HelpButton
};

// One row of a dialog's control table. Rows are written in order; a kind reads only the
// columns it needs, so most rows stop after the hint or the accessible name.
struct ControlSpec {
    ControlKind kind;
    const char *name;
    int x, y, w, h; // buttons: 0 x 0 means the standard 75 x 26
    const char *caption = ""; // group and box caption, label text, button caption (or default)
    const char *hint = nullptr; // nullptr: none (Close and Help buttons: their standard hint)
    // What a screen reader calls the control; buttons default to "Solve", "Close", "Help". A
    // group's holds its own name and then one line per item.
    const char *accessibleName = nullptr;
    const char *items = nullptr; // group items, separated by "\n"
    int maxLength = 0; // fields: characters that can be typed; 0: no limit
    bool bold = true;
    bool readOnly = false;
    NumericKeyHandler keyUp = nullptr; // fields: the dialog's handler (default AcceptNumericKey)
    int minimum = 0, maximum = 0; // spin edits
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

// A hint as the tool-tip shows it: up to the first "|", a CR starting a new line.
QString HintText(const char *hint);

// The outer heights of the closing collapse: 378 gives 375, 300, 225, 150, 75, 0.
std::vector<int> CollapseHeights(int outerHeight);

// Builds the table at exact client positions, centres itself, keeps the tab order and the
// starting focus, shows the help topic and runs the closing collapse on every close path.
class DialogForm : public QDialog
{
    Q_OBJECT
public:
    DialogForm(DialogHost &host, QWidget *owner, const DialogSpec &spec,
        std::span<const ControlSpec> controls);

    DialogHost &Host() const { return dialogHost; }
    NumberField *Field(const char *name) const;
    SelectionGroup *Group(const char *name) const;
    QGroupBox *Box(const char *name) const;
    QComboBox *List(const char *name) const;
    SpinEdit *Spin(const char *name) const;
    QRadioButton *Radio(const char *name) const;
    QPushButton *Button(const char *name) const;
    QLabel *Label(const char *name) const;

    // Writes into fields, then the tape lines through Host().Tape() (stopping at one that
    // fails), then the box the outcome names. A write to a field the form does not have is a
    // fault of the solver: it is warned about and recorded in TableFaults(), and the other
    // writes go on.
    void ApplyOutcome(const DialogOutcome &outcome);

    // Faults of the form's tables (a row without a name, a group whose spoken names do not
    // match its items, a tab-order name no control carries, a solver's write to a field the
    // form lacks), each naming its row: the form still works, and the tests report them.
    const std::vector<std::string> &TableFaults() const { return tableFaults; }

    // Help button: the dialog's topic through the host.
    void ShowHelpTopic();

    void done(int result) override;

protected:
    // Controls by name; a group stands for its items.
    void SetTabOrder(std::initializer_list<const char *> names);
    void SetStartFocus(QWidget *widget) { startFocus = widget; }
    void showEvent(QShowEvent *event) override;
    // Enter presses only a focused button: the dialogs have no default button.
    void keyPressEvent(QKeyEvent *event) override;
    // The closing collapse; runs once, before the dialog disappears.
    void FormClose();

private:
    void Build(const ControlSpec &row);

    DialogHost &dialogHost;
    std::string helpTopic;
    QWidget *startFocus = nullptr;
    std::vector<std::string> tableFaults;
    bool shown = false;
    bool collapsed = false;
};
