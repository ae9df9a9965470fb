// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DialogCommon.h"

#include "core/NumericKey.h"
#include "core/Periods.h"
#include "widgets/DialogHost.h"
#include "widgets/ErrorBox.h"
#include "widgets/Fonts.h"
#include "widgets/QtText.h"
#include "widgets/WindowPlacement.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Builds a financial dialog from a table of control rows: the form's constructor creates one child
// widget per row, and later code finds those children again by object name. Key presses,
// input-method commits and pastes reach a number field by separate paths, and each path filters
// the text before it enters. Solver results arrive through ApplyOutcome, which writes to the
// fields directly, without that filter, then to the tape, and last shows a message box. Starting
// focus has to be set before the first show, because it is applied only then. Closing runs through
// done, which shrinks the window before the base class hides it.
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 26;
constexpr char kCloseHint[] = "Return to calculator.";
constexpr char kHelpHint[] = "Get help...";

// NumberField hands these keys to the base class before it asks the key handler, so pressing Shift
// on its own is never judged as input.
bool IsModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

} // namespace

// The keypad flag separates keys that Qt reports under one code: Key_5 gives Vk::Digit0 + 5 from
// the main row and Vk::Numpad0 + 5 from the keypad. The offsets rely on Qt's digit and letter
// codes being consecutive.
int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (keypad ? Vk::Numpad0 : Vk::Digit0) + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return Vk::KeyA + (qtKey - Qt::Key_A);
    switch (qtKey) {
    case Qt::Key_Period:
        return keypad ? Vk::Decimal : Vk::Period;
    case Qt::Key_Comma:
        // Some layouts give the keypad's decimal key as a comma.
        return keypad ? Vk::Decimal : Vk::Comma;
    case Qt::Key_Backspace:
        return Vk::Back;
    // Qt reports Shift+Tab as a key of its own, so both are folded into one code.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return Vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Vk::Return;
    case Qt::Key_Shift:
        return Vk::Shift;
    case Qt::Key_Control:
        return Vk::Control;
    case Qt::Key_Alt:
        return Vk::Menu;
    case Qt::Key_Escape:
        return Vk::Escape;
    case Qt::Key_Space:
        return Vk::Space;
    case Qt::Key_PageUp:
        return Vk::Prior;
    case Qt::Key_PageDown:
        return Vk::Next;
    case Qt::Key_End:
        return Vk::End;
    case Qt::Key_Home:
        return Vk::Home;
    case Qt::Key_Left:
        return Vk::Left;
    case Qt::Key_Up:
        return Vk::Up;
    case Qt::Key_Right:
        return Vk::Right;
    case Qt::Key_Down:
        return Vk::Down;
    case Qt::Key_Insert:
        return Vk::Insert;
    case Qt::Key_Delete:
        return Vk::Delete;
    // Asterisk, plus and slash give the operator codes wherever they are typed; only minus, full
    // stop and comma depend on the keypad flag.
    case Qt::Key_Asterisk:
        return Vk::Multiply;
    case Qt::Key_Plus:
        return Vk::Add;
    case Qt::Key_Minus:
        return keypad ? Vk::Subtract : Vk::Minus;
    case Qt::Key_Slash:
        return Vk::Divide;
    // Zero means the key has no code here. NumberField still passes it to the key handler, so a
    // handler must cope with 0.
    default:
        return 0;
    }
}

// A null hint gives an empty string. "Solve|Find the missing value" gives "Solve".
QString HintText(const char *hint)
{
    QString text = hint ? ToQString(hint) : QString();
    const qsizetype bar = text.indexOf('|');
    if (bar >= 0)
        text.truncate(bar);
    // The pair must be replaced first; otherwise the lone-CR step would turn each CR LF into two
    // line breaks.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
}

// The division drops the remainder, so the first step can already be up to 4 pixels below the
// given height: 404 starts at 400. A height under 5 gives only zeros.
std::vector<int> CollapseHeights(int outerHeight)
{
    const int h = outerHeight / 5;
    return { 5 * h, 4 * h, 3 * h, 2 * h, h, 0 };
}

bool IsControlExit(const QEvent *event)
{
    // Only a focus event carries a reason, so the type must be settled before the cast below.
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    // Every other reason counts as an exit, for example Tab, Shift+Tab or a mouse click on another
    // control.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Works from the text rather than the stored value, so a half-typed entry is judged as it stands.
// With a range of 1 to 12, "40" gives 12 and an empty text gives 1. A number too large for an int
// also fails to convert and gives the minimum.
int SpinEditValue(const QSpinBox &spin)
{
    bool ok = false;
    const int value = spin.cleanText().toInt(&ok);
    if (!ok)
        return spin.minimum();
    return qBound(spin.minimum(), value, spin.maximum());
}

// The key handler starts as AcceptNumericKey because keyPressEvent calls it without testing for
// null.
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
    // defaultTextOption returns a copy, so the alignment and wrapping take effect only once the
    // option is handed back to the document.
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight);
    option.setWrapMode(QTextOption::NoWrap);
    document()->setDefaultTextOption(option);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control instead of entering a tab character.
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
}

std::string NumberField::Text() const { return FromQString(toPlainText()); }

std::string NumberField::FirstLine() const { return FromQString(document()->firstBlock().text()); }

// Replaces the first block through a cursor, which leaves the other blocks alone. Neither the
// length limit nor the digit filter applies here, and a read-only field can be written this way
// too.
void NumberField::SetFirstLine(const std::string &text)
{
    QTextCursor cursor(document()->firstBlock());
    // Keeping the anchor selects the block's text without its line break, so the insertion
    // replaces that text and does not join the next line to it.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(ToQString(text));
    cursor.movePosition(QTextCursor::EndOfBlock);
    setTextCursor(cursor);
}

// Replaces every line and, as setPlainText does, clears the undo history; SetFirstLine goes
// through a cursor edit instead.
void NumberField::SetWholeText(const std::string &text)
{
    setPlainText(ToQString(text));
    moveCursor(QTextCursor::End);
}

// Builds the line without touching the document, so callers can judge an edit before it happens.
// If the line "123.45" starts at position 10 and 12 to 14 is selected, from is 2 and to is 4, and
// an empty text gives "1245". With no selection, text is inserted at the caret.
QString NumberField::LineWith(const QString &text) const
{
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const int blockStart = block.position();
    // A selection may span several lines; both ends are clamped to the caret's line. The block
    // length includes the line separator, hence the - 1 for the end.
    const int from = qMax(cursor.selectionStart(), blockStart) - blockStart;
    const int to = qMin(cursor.selectionEnd(), blockStart + block.length() - 1) - blockStart;
    QString line = block.text();
    line.replace(from, qMax(0, to - from), text);
    return line;
}

// Drops unwanted characters one by one instead of refusing the whole text. With "12.5" in the
// line, nothing selected and a limit of 5, "3.4a" is first reduced to "34", as the line has its
// full stop, and then to "3", as there is room for one character.
QString NumberField::Admissible(const QString &text) const
{
    const QString rest = LineWith(QString());
    // A full stop may enter only when the line (without the selection) has none yet.
    bool stopAllowed = !rest.contains('.');
    QString kept;
    for (QChar c : text) {
        // isDigit also accepts the digits of other scripts; the limit of 128 keeps only 0 to 9.
        if (c.isDigit() && c.unicode() < 128) {
            kept += c;
        } else if (c == '.' && stopAllowed) {
            kept += c;
            stopAllowed = false;
        }
    }
    // The limit counts the caret's line without the selection, so replacing selected text frees
    // its room. A line already over the limit, as a written result may be, leaves negative room,
    // which is raised to zero so that nothing enters.
    if (maxLength_ > 0) {
        const qsizetype room = maxLength_ - rest.size();
        kept.truncate(qMax<qsizetype>(0, room));
    }
    return kept;
}

// Sorts the key in a fixed order: editing shortcuts, modifiers, printable characters, then the
// rest. Accepting a refused key consumes it, so it does not travel on to the dialog.
void NumberField::keyPressEvent(QKeyEvent *event)
{
    // Shortcuts come first because Ctrl+V would otherwise be put to the key handler as the letter
    // V. Paste is still filtered, in insertFromMimeData.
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
    // Backspace and Enter also carry text, but it is a control character, so they take the path
    // for other keys below.
    const bool isCharacter = !typed.isEmpty() && typed.at(0).isPrint();
    if (isCharacter) {
        if (isReadOnly())
            return QPlainTextEdit::keyPressEvent(event);
        // The length is measured after the selection is replaced: with a limit of 5, typing 9 over
        // the "34" of "12345" gives "1295", which fits.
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
    // These keys add no character, so the handler sees the line unchanged. It has to return true
    // for the editing keys, such as Backspace and the arrows, that are meant to work.
    if (keyHandler_(vk, FromQString(textCursor().block().text()))) {
        QPlainTextEdit::keyPressEvent(event);
    } else if (vk == Vk::Escape) {
        event->ignore(); // the dialog closes on Escape
    } else {
        event->accept(); // Enter and the like never reach the box
    }
}

// Committed text does not pass through keyPressEvent, so it is filtered here, without asking the
// key handler. Text still being composed has an empty commit string and goes through as it is.
void NumberField::inputMethodEvent(QInputMethodEvent *event)
{
    if (event->commitString().isEmpty() || isReadOnly()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The copy keeps the composition, its attributes and the replacement range; only the committed
    // text differs.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(
        Admissible(event->commitString()), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtered);
}

// Decides only whether text can be offered at all; which characters enter is settled in
// insertFromMimeData.
bool NumberField::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText() && !isReadOnly();
}

void NumberField::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source->hasText())
        return;
    // Inserting an empty string would still delete the selection, so a paste with nothing
    // admissible leaves the field unchanged.
    const QString kept = Admissible(source->text());
    if (!kept.isEmpty())
        textCursor().insertText(kept);
}

// The buttons are children of the box, which deletes them; items_ only refers to them. Sharing a
// parent also makes them mutually exclusive. The first starts out checked.
SelectionGroup::SelectionGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent)
{
    for (const QString &text : items) {
        items_.push_back(new QRadioButton(text, this));
    }
    if (!items_.empty())
        items_.front()->setChecked(true);
}

// Gives -1 when no button is checked, as in a group without items.
int SelectionGroup::Selected() const
{
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->isChecked())
            return static_cast<int>(i);
    }
    return -1;
}

// An index out of range, including the -1 from Selected, leaves the current choice as it is.
void SelectionGroup::Select(int index)
{
    if (index >= 0 && index < Count())
        items_[static_cast<size_t>(index)]->setChecked(true);
}

// The index must lie between 0 and Count() - 1, as Item does not check it.
std::string SelectionGroup::ItemText(int index) const { return FromQString(Item(index)->text()); }

std::string SelectionGroup::Caption() const { return FromQString(title()); }

// Reads the group's size and object name, so both must be set beforehand.
void SelectionGroup::LayOut()
{
    // Also keeps the divisions below from dividing by zero.
    if (items_.empty())
        return;
    // Below the caption band the items share the height evenly; the remainder is split
    // around them, so each item stays level with the field beside it.
    const int count = Count();
    // The 18 pixels are 14 above the items and 4 below. With a height of 100 and four items, 82 /
    // 4 gives 20 each with 2 left over; half of that moves the top from 14 to 15, so the items
    // start at 15, 35, 55 and 75.
    const int itemHeight = (height() - 18) / count;
    const int top = 14 + (height() - 18) % count / 2;
    for (int i = 0; i < count; ++i) {
        items_[static_cast<size_t>(i)]->setGeometry(
            14, top + i * itemHeight, width() - 14 - 4, itemHeight);
        items_[static_cast<size_t>(i)]->setObjectName(objectName() + "Item" + QString::number(i));
    }
}

// The host is held by reference and must outlive the form; the help topic is copied.
DialogForm::DialogForm(
    DialogHost &host, QWidget *owner, const DialogSpec &spec, std::span<const ControlSpec> controls)
    : QDialog(owner)
    , host_(host)
    , helpTopic_(spec.helpTopic)
{
    setObjectName(spec.name);
    setWindowTitle(ToQString(spec.caption));
    setFont(SansFont(13, true));
    if (spec.fixedDialogFrame) {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    } else {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    }
    // The client size is fixed with either frame, until FormClose lifts the height limits.
    setFixedSize(spec.clientWidth, spec.clientHeight);
    for (const ControlSpec &row : controls)
        Build(row);
}

// The new widget is a child of the form, which owns it. Each kind must set widget in the switch,
// because the code after it uses the pointer untested.
void DialogForm::Build(const ControlSpec &row)
{
    QWidget *widget = nullptr;
    switch (row.kind) {
    case ControlKind::Group: {
        // Splitting an empty text still gives one empty string, so a row without items gets a
        // single blank button.
        const QStringList items = ToQString(row.items ? row.items : "").split('\n');
        auto *group = new SelectionGroup(ToQString(row.caption), items, this);
        group->setObjectName(row.name);
        group->setGeometry(row.x, row.y, row.w, row.h);
        widget = group;
        break;
    }
    case ControlKind::Field: {
        auto *field = new NumberField(this);
        field->setFont(SystemFont(13, row.bold));
        field->SetMaxLength(row.maxLength);
        field->setReadOnly(row.readOnly);
        // Set only when the row names a handler, so that a null does not displace the default one.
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
    case ControlKind::SolveButton:
    case ControlKind::CloseButton:
    case ControlKind::HelpButton: {
        auto *button = new QPushButton(this);
        const char *hint = row.hint;
        // Solve gets a text but no connection here; only Close and Help are wired up.
        if (row.kind == ControlKind::SolveButton) {
            button->setText("&Solve");
        } else if (row.kind == ControlKind::CloseButton) {
            button->setText("&Close");
            button->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
            hint = hint ? hint : kCloseHint;
            connect(button, &QPushButton::clicked, this, &QDialog::close);
        } else {
            button->setText("&Help");
            button->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
            hint = hint ? hint : kHelpHint;
            connect(button, &QPushButton::clicked, this, &DialogForm::ShowHelpTopic);
        }
        // The default caption is an empty string, which keeps the standard text.
        if (row.caption && *row.caption)
            button->setText(ToQString(row.caption));
        button->setToolTip(HintText(hint));
        widget = button;
        break;
    }
    }
    widget->setObjectName(row.name);
    if (row.kind != ControlKind::Group) {
        // Width and height fall back separately, so a button given as 0 x 40 becomes 75 x 40.
        const bool button = row.kind == ControlKind::SolveButton
            || row.kind == ControlKind::CloseButton || row.kind == ControlKind::HelpButton;
        const int w = button && row.w == 0 ? kButtonWidth : row.w;
        const int h = button && row.h == 0 ? kButtonHeight : row.h;
        widget->setGeometry(row.x, row.y, w, h);
    } else {
        // The group received its name and geometry in its own case above, which LayOut depends on.
        static_cast<SelectionGroup *>(widget)->LayOut();
    }
    if (row.hint && widget->toolTip().isEmpty())
        widget->setToolTip(HintText(row.hint));
}

// Gives null when no direct child has both this name and this type; the other lookups work the
// same way. Buttons inside a group are not direct children and are reached through Group and Item.
NumberField *DialogForm::Field(const char *name) const
{
    return findChild<NumberField *>(name, Qt::FindDirectChildrenOnly);
}

SelectionGroup *DialogForm::Group(const char *name) const
{
    return findChild<SelectionGroup *>(name, Qt::FindDirectChildrenOnly);
}

QComboBox *DialogForm::List(const char *name) const
{
    return findChild<QComboBox *>(name, Qt::FindDirectChildrenOnly);
}

QPushButton *DialogForm::Button(const char *name) const
{
    return findChild<QPushButton *>(name, Qt::FindDirectChildrenOnly);
}

QLabel *DialogForm::Label(const char *name) const
{
    return findChild<QLabel *>(name, Qt::FindDirectChildrenOnly);
}

void DialogForm::ApplyOutcome(const DialogOutcome &outcome)
{
    for (const FieldWrite &write : outcome.writes) {
        NumberField *field = Field(write.field.c_str());
        // A write to a name the form does not have is skipped, and the remaining writes still go
        // ahead.
        if (!field)
            continue;
        if (write.wholeText)
            field->SetWholeText(write.text);
        else
            field->SetFirstLine(write.text);
    }
    for (const std::string &line : outcome.tapeLines) {
        // Returning here also skips the message box; fields already written keep their new text.
        if (!host_.Tape().AppendTapeLine(line))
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

void DialogForm::ShowHelpTopic() { host_.ShowButtonHelp(helpTopic_); }

// Links each control to the one before it, so the names must be given in the order wanted. A name
// that is not found is skipped and its neighbours are joined.
void DialogForm::SetTabOrder(std::initializer_list<const char *> names)
{
    QWidget *previous = nullptr;
    for (const char *name : names) {
        QWidget *widget = findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
        if (!widget)
            continue;
        std::vector<QWidget *> chain { widget };
        // The items take the place of the box: "a", a group of two, "b" gives a, item 0, item 1,
        // b.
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
    // Showing the form again keeps its position and focus as they are.
    if (shown_)
        return;
    shown_ = true;
    CentreOnScreen(this);
    if (startFocus_)
        startFocus_->setFocus(Qt::OtherFocusReason);
}

void DialogForm::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        // Accepted even when no button has the focus, so QDialog does not get to press a button of
        // its own choice.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Does nothing when the window is hidden or has collapsed before.
void DialogForm::FormClose()
{
    if (collapsed_ || !isVisible())
        return;
    collapsed_ = true;
    // resize sets the client height while the steps are outer heights, so the frame's share is
    // subtracted. With a frame height of 378 and a client height of 351, extra is 27 and the first
    // step, 375, resizes to 348; the last is held at 0.
    const int extra = frameGeometry().height() - height();
    // The constructor fixed the size, and resize would be held to it unless these limits were
    // lifted.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    for (int outer : CollapseHeights(frameGeometry().height()))
        resize(width(), qMax(0, outer - extra));
}

// Accepting, rejecting and closing a visible dialog all arrive here. The collapse must come first,
// because the base class hides the window and FormClose ignores a hidden one.
void DialogForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}
