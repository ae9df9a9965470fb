// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DialogForm.h"

#include "core/Periods.h"
#include "widgets/DialogHost.h"
#include "widgets/ErrorBox.h"
#include "widgets/Fonts.h"
#include "widgets/QtText.h"
#include "widgets/WindowPlacement.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {

// Builds a dialog from a static control table and runs it until it closes. The constructor sets up
// the window and has Build turn each row into a child widget carrying the row's name. The lookups,
// SetTabOrder and ApplyOutcome all find controls by that name, so names in the tables, the
// handlers and the solver's results must agree; mismatches noticed on the way are collected in
// tableFaults while the dialog carries on. Closing goes through done, which plays the collapse
// before QDialog hides the window.
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 26;
constexpr char kCloseHint[] = "Return to calculator.";
constexpr char kHelpHint[] = "Get help...";

} // namespace

QString HintText(const char *hint)
{
    // A null hint gives an empty text, as does one that starts with the bar.
    QString text = hint ? ToQString(hint) : QString();
    const qsizetype bar = text.indexOf('|');
    if (bar >= 0)
        text.truncate(bar);
    // CR LF pairs go first; otherwise the next replacement would turn each pair into two line
    // breaks.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
}

std::vector<int> CollapseHeights(int outerHeight)
{
    // Integer division drops up to 4 pixels, so 379 also starts at 375. Heights under 5 give only
    // zeros.
    const int h = outerHeight / 5;
    return { 5 * h, 4 * h, 3 * h, 2 * h, h, 0 };
}

DialogForm::DialogForm(
    DialogHost &host, QWidget *owner, const DialogSpec &spec, std::span<const ControlSpec> controls)
    : QDialog(owner)
    , dialogHost(host)
    , helpTopic(spec.helpTopic)
{
    setObjectName(spec.name);
    setWindowTitle(ToQString(spec.caption));
    // Set before the rows are built, so that controls without a font of their own inherit it.
    setFont(SansFont(13, true));
    if (spec.fixedDialogFrame) {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    } else {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    }
    // Rows give exact positions and nothing is laid out again, so the client size is fixed for
    // both kinds of frame. FormClose has to lift the height limit before it can shrink the window.
    setFixedSize(spec.clientWidth, spec.clientHeight);
    for (const ControlSpec &row : controls)
        Build(row);
}

// Each case makes its widget and may fill in a default hint and spoken name; the steps after the
// switch are shared and apply name, place, hint and spoken names.
void DialogForm::Build(const ControlSpec &row)
{
    if (!row.name || !*row.name)
        tableFaults.push_back("a control row without a name");
    QWidget *widget = nullptr;
    const char *hint = row.hint;
    const char *accessibleName = row.accessibleName;
    switch (row.kind) {
    case ControlKind::Group: {
        // Splitting an empty string gives one empty piece, so a group without items still gets one
        // entry.
        const QStringList items = ToQString(row.items ? row.items : "").split('\n');
        widget = new SelectionGroup(ToQString(row.caption), items, this);
        break;
    }
    case ControlKind::Box:
        widget = new QGroupBox(ToQString(row.caption), this);
        break;
    case ControlKind::Field: {
        auto *field = new NumberField(this);
        field->setFont(SystemFont(13, row.bold));
        field->SetMaxLength(row.maxLength);
        // The host is asked once, as the field is built.
        field->SetDecimalChar(dialogHost.DecimalChar());
        field->setReadOnly(row.readOnly);
        // Without a handler in the row, the field keeps the one it starts with.
        if (row.keyUp)
            field->SetKeyHandler(row.keyUp);
        widget = field;
        break;
    }
    case ControlKind::Label: {
        auto *label = new QLabel(ToQString(row.caption), this);
        // A label given two lines' height wraps rather than being cut.
        label->setWordWrap(true);
        widget = label;
        break;
    }
    case ControlKind::PeriodList: {
        auto *list = new QComboBox(this);
        list->setEditable(false);
        for (const char *item : kPeriodItems)
            list->addItem(ToQString(item));
        widget = list;
        break;
    }
    case ControlKind::SpinEdit: {
        widget = new SpinEdit(row.minimum, row.maximum, this);
        break;
    }
    // Radio rows are children of the form even when they stand over a box, so Qt treats them all
    // as one exclusive set unless they are put into button groups.
    case ControlKind::Radio:
        widget = new QRadioButton(ToQString(row.caption), this);
        break;
    // Only Close and Help are connected here; clicks on Solve and plain buttons must be connected
    // by the dialog itself.
    case ControlKind::SolveButton:
    case ControlKind::Button:
    case ControlKind::CloseButton:
    case ControlKind::HelpButton: {
        auto *button = new QPushButton(this);
        if (row.kind == ControlKind::SolveButton) {
            button->setText("&Solve");
            accessibleName = accessibleName ? accessibleName : "Solve";
        } else if (row.kind == ControlKind::CloseButton) {
            button->setText("&Close");
            button->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
            hint = hint ? hint : kCloseHint;
            accessibleName = accessibleName ? accessibleName : "Close";
            // QDialog answers close() with reject(), which leads to done() and so to the collapse.
            connect(button, &QPushButton::clicked, this, &QDialog::close);
        } else if (row.kind == ControlKind::HelpButton) {
            button->setText("&Help");
            button->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
            hint = hint ? hint : kHelpHint;
            accessibleName = accessibleName ? accessibleName : "Help";
            connect(button, &QPushButton::clicked, this, &DialogForm::ShowHelpTopic);
        }
        // The row's caption replaces the default text but not the spoken name, which stays
        // "Solve", for instance, unless the row gives its own.
        if (row.caption && *row.caption)
            button->setText(ToQString(row.caption));
        widget = button;
        break;
    }
    }
    widget->setObjectName(row.name);
    const bool button = row.kind == ControlKind::SolveButton || row.kind == ControlKind::Button
        || row.kind == ControlKind::CloseButton || row.kind == ControlKind::HelpButton;
    // Width and height fall back separately: a button row with w 0 and h 30 becomes 75 x 30. Other
    // controls keep a 0 as it is.
    const int w = button && row.w == 0 ? kButtonWidth : row.w;
    const int h = button && row.h == 0 ? kButtonHeight : row.h;
    widget->setGeometry(row.x, row.y, w, h);
    if (hint)
        widget->setToolTip(HintText(hint));

    // The first line names the control and the rest name a group's items: "Mode\nSimple\nCompound"
    // names the group Mode and its two items Simple and Compound. The split gives at least one
    // piece, so takeFirst always has something to take.
    QStringList names = ToQString(accessibleName ? accessibleName : "").split('\n');
    widget->setAccessibleName(names.takeFirst());
    if (auto *group = qobject_cast<SelectionGroup *>(widget)) {
        // The items are spread over the group's height, so this has to follow setGeometry.
        group->LayOut();
        if (accessibleName && names.size() != group->Count())
            tableFaults.push_back(std::string(row.name ? row.name : "") + " has "
                + std::to_string(names.size()) + " spoken item names for "
                + std::to_string(group->Count()) + " items");
        // Stops at the shorter list: with three items and two names, the third item is given none
        // and the mismatch is recorded above.
        for (int i = 0; i < group->Count() && i < names.size(); ++i)
            group->Item(i)->setAccessibleName(names.at(i));
    }
    // A box holds the controls of later rows, so it stays behind them.
    if (row.kind == ControlKind::Box)
        widget->lower();
}

// Like the other lookups, gives null when no direct child has both this name and this type.
// Widgets nested inside another control are not searched.
NumberField *DialogForm::Field(const char *name) const
{
    return findChild<NumberField *>(name, Qt::FindDirectChildrenOnly);
}

SelectionGroup *DialogForm::Group(const char *name) const
{
    return findChild<SelectionGroup *>(name, Qt::FindDirectChildrenOnly);
}

QGroupBox *DialogForm::Box(const char *name) const
{
    QGroupBox *box = findChild<QGroupBox *>(name, Qt::FindDirectChildrenOnly);
    // A SelectionGroup is a QGroupBox too, so the search can return one; it is turned away here
    // because Group() is the lookup for those.
    return qobject_cast<SelectionGroup *>(box) ? nullptr : box;
}

QComboBox *DialogForm::List(const char *name) const
{
    return findChild<QComboBox *>(name, Qt::FindDirectChildrenOnly);
}

SpinEdit *DialogForm::Spin(const char *name) const
{
    return findChild<SpinEdit *>(name, Qt::FindDirectChildrenOnly);
}

QRadioButton *DialogForm::Radio(const char *name) const
{
    return findChild<QRadioButton *>(name, Qt::FindDirectChildrenOnly);
}

QPushButton *DialogForm::Button(const char *name) const
{
    return findChild<QPushButton *>(name, Qt::FindDirectChildrenOnly);
}

QLabel *DialogForm::Label(const char *name) const
{
    return findChild<QLabel *>(name, Qt::FindDirectChildrenOnly);
}

// The order matters: fields first, then tape, then message, so the results are already in place
// while a message box is open.
void DialogForm::ApplyOutcome(const DialogOutcome &outcome)
{
    for (const FieldWrite &write : outcome.writes) {
        NumberField *field = Field(write.field.c_str());
        if (!field) {
            qWarning("%s: the solver wrote to %s, a field this form does not have",
                qPrintable(objectName()), write.field.c_str());
            tableFaults.push_back(
                "the solver wrote to " + write.field + ", a field this form does not have");
            // An unknown field loses only its own text; the remaining writes, the tape and the
            // message still follow.
            continue;
        }
        if (write.wholeText)
            field->SetWholeText(write.text);
        else
            field->SetFirstLine(write.text);
    }
    for (const std::string &line : outcome.tapeLines) {
        // A failed line ends the whole call: later lines and the message box are skipped, while
        // the fields keep what was written.
        if (!dialogHost.Tape().AppendTapeLine(line))
            return;
    }
    switch (outcome.message.box) {
    case DialogMessage::Box::None:
        break;
    case DialogMessage::Box::Error:
        ShowDialogError(this, outcome.message.text);
        break;
    case DialogMessage::Box::Standard:
        ShowStandardError(this, outcome.message.text);
        break;
    }
}

void DialogForm::ShowHelpTopic() { dialogHost.ShowButtonHelp(helpTopic); }

// Links each control to the one before it. A group is replaced by its items, so a field, a group
// of two and a button become field, item 0, item 1, button. An unknown name is recorded and
// skipped, and its neighbours are linked to each other.
void DialogForm::SetTabOrder(std::initializer_list<const char *> names)
{
    QWidget *previous = nullptr;
    for (const char *name : names) {
        QWidget *widget = findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
        if (!widget) {
            tableFaults.push_back(
                std::string("the tab order names ") + name + ", which no control carries");
            continue;
        }
        std::vector<QWidget *> chain { widget };
        if (auto *group = qobject_cast<SelectionGroup *>(widget)) {
            chain.clear();
            for (int i = 0; i < group->Count(); ++i)
                chain.push_back(group->Item(i));
        }
        for (QWidget *link : chain) {
            if (previous)
                setTabOrder(previous, link);
            previous = link;
        }
    }
}

void DialogForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later shows keep the position and focus as they are, so SetStartFocus has an effect only
    // before the first show.
    if (shown)
        return;
    shown = true;
    CentreOnScreen(this);
    if (startFocus)
        startFocus->setFocus(Qt::OtherFocusReason);
}

void DialogForm::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        // QDialog would press a default button here, and Qt can make an ordinary push button the
        // default by itself. The event is accepted even when no button has the focus, so Enter
        // then does nothing.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogForm::FormClose()
{
    // done() can be reached more than once, and a hidden dialog has nothing to collapse.
    if (collapsed || !isVisible())
        return;
    collapsed = true;
    // The collapse counts outer heights but resize() takes the client height. With an outer height
    // of 378 and a frame of 27, the client heights are 348, 273, 198, 123, 48 and 0, the last held
    // at 0 instead of -27.
    const int extra = frameGeometry().height() - height();
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    for (int outer : CollapseHeights(frameGeometry().height()))
        resize(width(), qMax(0, outer - extra));
}

// Accepting, rejecting and closing a visible dialog all end here. The collapse must come first,
// because QDialog::done hides the window and FormClose does nothing once it is hidden.
void DialogForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}
