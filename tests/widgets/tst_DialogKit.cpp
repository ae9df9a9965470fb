// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/BoxAnswerer.h"
#include "support/RecordingHost.h"
#include "widgets/DialogForm.h"
#include "widgets/Fonts.h"
#include "widgets/VirtualKey.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <clocale>

namespace {

// The rows cover what the tests look up by name. In the group row, the first line of the long text
// names the group for accessibility and the later lines name its items, while "One\nTwo\nThree"
// are the captions shown. The buttons give no width or height and so take the standard size.
const ControlSpec kProbeControls[] = {
    { ControlKind::Group, "ProbeGroup", 2, 2, 200, 129, "Probe", nullptr,
        "Probe to solve for\nThe first\nThe second\nThe third", "One\nTwo\nThree" },
    { ControlKind::Field, "Plain", 10, 140, 120, 27, "", nullptr, "Plain field" },
    { ControlKind::Field, "Short", 10, 170, 120, 27, "", "Short field.|more", nullptr, nullptr, 7 },
    { ControlKind::Field, "Locked", 10, 200, 120, 27, "", nullptr, nullptr, nullptr, 0, true,
        true },
    { .kind = ControlKind::SpinEdit,
        .name = "Count",
        .x = 140,
        .y = 140,
        .w = 60,
        .h = 26,
        .accessibleName = "Count of things",
        .minimum = 1,
        .maximum = 500 },
    { ControlKind::SolveButton, "ProbeSolve", 10, 300, 0, 0 },
    { ControlKind::CloseButton, "ProbeClose", 90, 300, 0, 0 },
    { ControlKind::HelpButton, "ProbeHelp", 170, 300, 0, 0 },
};
// The 300 by 378 is the size the form must open with, and the height is also the one
// closingCollapses starts from. "ProbeTopic" is what the help button passes to the host.
constexpr DialogSpec kProbe { "Probe", "Probe", 300, 378, false, "ProbeTopic" };

// Sends one key click per character, so the text goes through the field's key filter, which
// setPlainText would bypass. Characters must be within Latin-1.
void Type(QWidget *w, const QString &keys)
{
    for (QChar c : keys)
        QTest::keyClick(w, c.toLatin1());
}

} // namespace

class TestDialogKit : public QObject
{
    Q_OBJECT
private slots:
    void typedKeysAreFiltered_data();
    void typedKeysAreFiltered();
    void leftFieldShowsTheNumberAsRead_data();
    void leftFieldShowsTheNumberAsRead();
    void decimalPointInTheMiddle();
    void keypadKeys();
    void modifierAloneRemovesNothing();
    void enterAddsNoLine();
    void maxLengthStopsTyping();
    void pasteReadsTheNumberOrNothing_data();
    void pasteReadsTheNumberOrNothing();
    void wideResultShownFromItsStart_data();
    void wideResultShownFromItsStart();
    void readOnlyRefusesTypingButTakesResults();
    void firstLineWriteKeepsOtherLines();
    void hints();
    void groupItemsLaidOut_data();
    void groupItemsLaidOut();
    void buttons();
    void centredOnScreen();
    void applyOutcomeOrder();
    void applyOutcomeStopsAtFailedTapeLine();
    void writeToAFieldTheFormLacksWarns();
    void accessibleNamesFromTheTable();
    void spinEditTypingAndValue();
    void collapseHeights();
    void closingCollapses();
    void virtualKeys_data();
    void virtualKeys();
};

// The expected text is what remains after each key was accepted or refused on its own; a refused
// key leaves no trace and does not stop the keys after it.
void TestDialogKit::typedKeysAreFiltered_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::newRow("second full stop refused") << "12.5."
                                              << "12.5";
    QTest::newRow("letters never appear") << "1a2b"
                                          << "12";
    QTest::newRow("minus never appears") << "-12-"
                                         << "12";
    QTest::newRow("star refused, a blank groups") << "1 *234"
                                                  << "1 234";
    QTest::newRow("a comma stays a comma") << "1,5"
                                           << "1,5";
    QTest::newRow("stops group, then the comma") << "1.234,56"
                                                 << "1.234,56";
    QTest::newRow("commas group, then the stop") << "1,234,567.8"
                                                 << "1,234,567.8";
    // After "1.5" the comma is refused, because a group of one digit cannot be followed by another
    // mark. The 2 is then taken, which gives "1.52".
    QTest::newRow("a mark after a short group refused") << "1.5,2"
                                                        << "1.52";
    QTest::newRow("leading stop") << ".5"
                                  << ".5";
    QTest::newRow("stop only once") << ".."
                                    << ".";
}

void TestDialogKit::typedKeysAreFiltered()
{
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    // The main keyboard's marks enter as typed under either separator: each may be grouping.
    for (const char separator : { '.', ',' }) {
        // A new field for each separator, so that the second round does not type behind the text
        // of the first.
        NumberField field;
        field.SetDecimalChar(separator);
        Type(&field, keys);
        QCOMPARE(field.toPlainText(), expected);
    }
}

// The typed text may use either mark in either role, and the shown text has the grouping removed
// and the separator of the column as its only mark.
void TestDialogKit::leftFieldShowsTheNumberAsRead_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Two digits after the stop cannot be a group of three, so the stop is read as the decimal
    // mark and shown as a comma, even though the comma is the separator here.
    QTest::newRow("comma: full stop as the mark") << ',' << "29.99"
                                                  << "29,99";
    QTest::newRow("comma: grouped") << ',' << "1.234,56"
                                    << "1234,56";
    // A mark that occurs twice can only be grouping, so both stops vanish.
    QTest::newRow("comma: groups of three") << ',' << "1.000.000"
                                            << "1000000";
    QTest::newRow("comma: already as read") << ',' << "29,99"
                                            << "29,99";
    QTest::newRow("stop: grouped") << '.' << "1,234.56"
                                   << "1234.56";
    QTest::newRow("stop: comma as the mark") << '.' << "29,99"
                                             << "29.99";
    // Text that cannot be read as a number is left as typed, so the user can still see and correct
    // it.
    QTest::newRow("stop: not a number stays") << '.' << "1.2.3,4"
                                              << "1.2.3,4";
}

// Once left, a typed number shows as it was read, so the tape never carries a mark that means
// the other thing under this locale.
void TestDialogKit::leftFieldShowsTheNumberAsRead()
{
    QFETCH(char, separator);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QWidget window;
    NumberField field(&window);
    // The second field exists only to take the focus away from the first.
    NumberField next(&window);
    field.SetDecimalChar(separator);
    window.show();
    // Focus changes need a window that is really on screen, so the test waits for it before the
    // first setFocus.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field.setFocus();
    field.setPlainText(typed);
    // setPlainText involves no key press, so the field has to be told that its content counts as
    // typed by the user.
    field.SetTyped(true);
    // Losing the focus is what rewrites the number. The focus events are delivered within this
    // call, so the text can be compared right after it.
    next.setFocus(Qt::TabFocusReason);
    QCOMPARE(field.toPlainText(), shown);
}

// Follows the caret through one number: two steps left from the end of "125" put the mark after
// the 1, which gives "1.25". A second mark is refused wherever the caret stands, and the editing
// keys still work, down to ".2" with nothing before the mark.
void TestDialogKit::decimalPointInTheMiddle()
{
    NumberField field;
    Type(&field, "125");
    QTest::keyClick(&field, Qt::Key_Left);
    QTest::keyClick(&field, Qt::Key_Left);
    QTest::keyClick(&field, '.');
    QCOMPARE(field.toPlainText(), QString("1.25"));
    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClick(&field, '.');
    QCOMPARE(field.toPlainText(), QString("1.25"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.toPlainText(), QString("1.2"));
    QTest::keyClick(&field, Qt::Key_Home);
    QTest::keyClick(&field, Qt::Key_Delete);
    QCOMPARE(field.toPlainText(), QString(".2"));
}

// The second decimal key and both signs are refused, so six keys give "7.5".
void TestDialogKit::keypadKeys()
{
    NumberField field;
    QTest::keyClick(&field, Qt::Key_7, Qt::KeypadModifier);
    QTest::keyClick(&field, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(&field, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(&field, Qt::Key_5, Qt::KeypadModifier);
    QTest::keyClick(&field, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(&field, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(field.toPlainText(), QString("7.5"));

    // A keypad whose decimal key types a comma.
    NumberField comma;
    // With a comma as separator, the keypad's decimal key enters a comma whether it reports a
    // comma or a full stop. The second press is therefore a second mark and is refused: 3, comma,
    // stop, 2 gives "3,2".
    comma.SetDecimalChar(',');
    QTest::keyClick(&comma, Qt::Key_3, Qt::KeypadModifier);
    QTest::keyClick(&comma, Qt::Key_Comma, Qt::KeypadModifier);
    QTest::keyClick(&comma, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(&comma, Qt::Key_2, Qt::KeypadModifier);
    QCOMPARE(comma.toPlainText(), QString("3,2"));
}

// Pressing Shift, Ctrl or Alt alone also arrives as a key event. The filter must not treat it as
// an edit, or the number would change before the real key came.
void TestDialogKit::modifierAloneRemovesNothing()
{
    NumberField field;
    Type(&field, "125");
    for (Qt::Key key : { Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt }) {
        QTest::keyPress(&field, key);
        QTest::keyRelease(&field, key);
    }
    QCOMPARE(field.toPlainText(), QString("125"));
    // A shifted digit key gives a symbol, which stays out; the digits stay in.
    QTest::keyClick(&field, Qt::Key_Asterisk, Qt::ShiftModifier);
    QCOMPARE(field.toPlainText(), QString("125"));
}

// The field is built on a multi-line editor, where Return would normally start a new block. Both
// Enter keys must leave the text in one block, so the 3 lands right behind "12".
void TestDialogKit::enterAddsNoLine()
{
    NumberField field;
    Type(&field, "12");
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Enter, Qt::KeypadModifier);
    Type(&field, "3");
    QCOMPARE(field.toPlainText(), QString("123"));
    QCOMPARE(field.blockCount(), 1);
}

// The mark counts towards the length: after the backspace six digits remain, the full stop is the
// seventh character, and the 9 no longer fits.
void TestDialogKit::maxLengthStopsTyping()
{
    NumberField field;
    field.SetMaxLength(7);
    Type(&field, "123456789");
    QCOMPARE(field.toPlainText(), QString("1234567"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    Type(&field, ".9");
    QCOMPARE(field.toPlainText(), QString("123456."));
}

// A maxLength of 0 means no limit. Each paste goes in behind "before", and "refused" says whether
// the error box is expected.
void TestDialogKit::pasteReadsTheNumberOrNothing_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("refused");
    const char de = ',';
    const char c = '.';
    QTest::newRow("de: grouping stops") << de << "" << 0 << "1.234,56"
                                        << "1234,56" << false;
    QTest::newRow("de: a million") << de << "" << 0 << "1.000.000"
                                   << "1000000" << false;
    QTest::newRow("de: narrow no-break space groups")
        << de << "" << 0 << u8"1\u202F234,56" << "1234,56" << false;
    // A minus is accepted from the clipboard although the same key is refused when typed.
    QTest::newRow("de: minus kept") << de << "" << 0 << "-0,5"
                                    << "-0,5" << false;
    QTest::newRow("de: the minus sign character")
        << de << "" << 0 << u8"\u22120,5" << "-0,5" << false;
    QTest::newRow("C: grouping commas") << c << "" << 0 << "1,234.56"
                                        << "1234.56" << false;
    QTest::newRow("C: the exponent applied") << c << "" << 0 << "1e5"
                                             << "100000" << false;
    // Written out, 1e20 takes 21 characters and the field holds 13, so the exponent form is kept.
    // The row above has no limit and gets its digits in full.
    QTest::newRow("C: the exponent kept where it must") << c << "" << 13 << "1e20"
                                                        << "1E20" << false;
    QTest::newRow("C: digits after digits") << c << "1" << 0 << "234"
                                            << "1234" << false;
    QTest::newRow("C: line breaks around") << c << "" << 0 << "\n12.5\n"
                                           << "12.5" << false;
    // Blank text counts as nothing to paste: the field stays as it was and no error is shown.
    QTest::newRow("C: blank clipboard, nothing happens") << c << "7" << 0 << " "
                                                         << "7" << false;
    // "12" and "3456" together are six characters in a field of four. The paste is refused as a
    // whole, because entering just "34" would leave a number nobody meant.
    QTest::newRow("C: beyond the room, never cut") << c << "12" << 4 << "3456"
                                                   << "12" << true;
    // Each part is a number by itself, but joined they would read "1.52.5"; the resulting line is
    // what counts.
    QTest::newRow("C: a second mark in the line") << c << "1.5" << 0 << "2.5"
                                                  << "1.5" << true;
    QTest::newRow("C: a sign inside the line") << c << "12" << 0 << "-5"
                                               << "12" << true;
    QTest::newRow("C: mixed text") << c << "" << 0 << "1a2.3.4"
                                   << "" << true;
    // A line break between digits is refused, while breaks around a number, as in the row "line
    // breaks around", are dropped.
    QTest::newRow("C: two numbers on two lines") << c << "" << 0 << "12\n34"
                                                 << "" << true;
    QTest::newRow("C: a short group") << c << "9" << 0 << "1,23,456"
                                      << "9" << true;
}

// A paste is the number the grouping rule reads, as typing would give it, or nothing enters
// and the conversion error names the pasted text.
void TestDialogKit::pasteReadsTheNumberOrNothing()
{
    QFETCH(char, separator);
    QFETCH(QString, before);
    QFETCH(int, maxLength);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    QFETCH(bool, refused);
    NumberField field;
    field.SetDecimalChar(separator);
    field.SetMaxLength(maxLength);
    field.setPlainText(before);
    // setPlainText leaves the caret at the start, and the paste has to go behind the existing
    // text.
    field.moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(pasted);
    // It must exist before the paste: the error box is modal and blocks keySequence until the
    // answerer's timer presses its only button.
    BoxAnswerer answerer;
    QTest::keySequence(&field, QKeySequence::Paste);
    QCOMPARE(field.toPlainText(), expected);
    // The minus sign U+2212 has no place in Windows-1252, so the expected message spells it as a
    // plain hyphen.
    const QString pastedCp1252 = QString(pasted).replace(QChar(0x2212), '-');
    // An accepted paste must open no box at all, which is why the other case compares with an
    // empty list.
    QCOMPARE(answerer.seen,
        refused ? QStringList { "Quantora: '" + pastedCp1252
            + "' is not a valid floating point value." }
                : QStringList {});
}

// Both wrap modes are tried because a wide result is shown unwrapped for a time, and the field has
// to return to the mode it had before.
void TestDialogKit::wideResultShownFromItsStart_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::newRow("one line") << false;
    QTest::newRow("word wrap") << true;
}

// A result wider than the field: its leading digits in view, the caret before them, the whole
// text as the tool-tip and accessible description until a result that fits brings the hint
// back.
void TestDialogKit::wideResultShownFromItsStart()
{
    QFETCH(bool, wrap);
    QWidget window;
    NumberField field(&window);
    // At this width and font size the 20 characters of the wide number cannot fit on one line.
    field.setGeometry(10, 10, 115, 25);
    field.setFont(SystemFont(13, true));
    if (wrap)
        field.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    field.setToolTip("the hint");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString wide = "12345678901234567.89";
    field.SetFirstLine(wide.toStdString());
    QCOMPARE(field.textCursor().position(), 0);
    // Checks that the start of the document lies inside the visible area, so the view has not
    // scrolled to the end of the number.
    QVERIFY(field.viewport()->rect().contains(
        field.cursorRect(QTextCursor(field.document())).center()));
    QCOMPARE(field.toolTip(), wide);
    QCOMPARE(field.accessibleDescription(), wide);
    // The rest of the number never wraps into view below its start.
    QCOMPARE(field.document()->firstBlock().layout()->lineCount(), 1);

    // A result that fits ends the special state: the hint is back, the description is empty and
    // the wrap mode is the one set at the start.
    field.SetWholeText("42.00");
    QCOMPARE(field.toolTip(), QString("the hint"));
    QCOMPARE(field.accessibleDescription(), QString());
    QCOMPARE(field.lineWrapMode(), wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// Read-only blocks the keyboard alone; results written by the program still arrive.
void TestDialogKit::readOnlyRefusesTypingButTakesResults()
{
    NumberField field;
    field.setReadOnly(true);
    Type(&field, "12");
    QCOMPARE(field.toPlainText(), QString());
    field.SetFirstLine("42.00");
    QCOMPARE(field.FirstLine(), std::string("42.00"));
}

// SetFirstLine replaces the text up to the first line break and leaves the later lines, while
// SetWholeText discards them.
void TestDialogKit::firstLineWriteKeepsOtherLines()
{
    NumberField field;
    field.setPlainText("1\n2\n3");
    QCOMPARE(field.FirstLine(), std::string("1"));
    QCOMPARE(field.Text(), std::string("1\n2\n3"));
    field.SetFirstLine("75.00");
    QCOMPARE(field.toPlainText(), QString("75.00\n2\n3"));
    field.SetWholeText("12.7");
    QCOMPARE(field.toPlainText(), QString("12.7"));
}

// The hint ends at the first bar, a carriage return becomes a line break, and a null pointer gives
// an empty string. The close and help rows carry no hint of their own, so theirs come from the
// kind of button.
void TestDialogKit::hints()
{
    QCOMPARE(HintText("Enter/Show Cost of item."), QString("Enter/Show Cost of item."));
    QCOMPARE(HintText("Shown|hidden|too"), QString("Shown"));
    QCOMPARE(HintText("first line\rsecond line"), QString("first line\nsecond line"));
    QCOMPARE(HintText(nullptr), QString());

    RecordingHost host;
    DialogForm form(host, nullptr, kProbe, kProbeControls);
    QCOMPARE(form.Field("Short")->toolTip(), QString("Short field."));
    QCOMPARE(form.Button("ProbeClose")->toolTip(), QString("Return to calculator."));
    QCOMPARE(form.Button("ProbeHelp")->toolTip(), QString("Get help..."));
}

// The numbers follow one split: the height less 18 is divided by the count, the quotient is the
// item height, and half the remainder, rounded down, is added to a top of 14. For 101 and 3 items,
// 83 / 3 is 27 with remainder 2, so the first top is 15. For 145 the remainder is 1, half of it
// rounds to 0, and the top stays 14.
void TestDialogKit::groupItemsLaidOut_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstTop");
    QTest::addColumn<int>("itemHeight");
    QTest::newRow("even split") << 129 << 3 << 14 << 37;
    QTest::newRow("remainder 1") << 145 << 3 << 14 << 42;
    QTest::newRow("remainder 2 split") << 101 << 3 << 15 << 27;
    QTest::newRow("two items") << 105 << 2 << 14 << 43;
}

void TestDialogKit::groupItemsLaidOut()
{
    QFETCH(int, height);
    QFETCH(int, count);
    QFETCH(int, firstTop);
    QFETCH(int, itemHeight);
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QString("Item %1").arg(i);
    QWidget parent;
    SelectionGroup group("G", items, &parent);
    // The group sits at a negative x on purpose: item positions are relative to the group, so
    // their left stays 14, and LayOut must not move the group itself.
    group.setGeometry(-4, 0, 200, height);
    group.LayOut();
    for (int i = 0; i < count; ++i) {
        QCOMPARE(group.Item(i)->geometry().top(), firstTop + i * itemHeight);
        QCOMPARE(group.Item(i)->geometry().height(), itemHeight);
        QCOMPARE(group.Item(i)->geometry().left(), 14);
    }
    QCOMPARE(group.pos(), QPoint(-4, 0));
    // The first item is selected without any call to Select, so a form always has a valid choice
    // to start from.
    QCOMPARE(group.Selected(), 0);
    group.Select(count - 1);
    QCOMPARE(group.Selected(), count - 1);
    QCOMPARE(group.ItemText(1), std::string("Item 1"));
}

void TestDialogKit::buttons()
{
    RecordingHost host;
    DialogForm form(host, nullptr, kProbe, kProbeControls);
    QCOMPARE(form.size(), QSize(300, 378));
    QPushButton *solve = form.Button("ProbeSolve");
    QCOMPARE(solve->text(), QString("&Solve"));
    // The row gives 0 by 0 for this button; 75 by 26 is the standard size put in its place.
    QCOMPARE(solve->geometry(), QRect(10, 300, 75, 26));
    QVERIFY(!form.Button("ProbeClose")->icon().isNull());
    QVERIFY(!form.Button("ProbeHelp")->icon().isNull());
    // The recording host only notes the topic here and returns at once, as modalHelp is off.
    // Exactly one entry is expected for one click.
    form.Button("ProbeHelp")->click();
    QCOMPARE(host.helpTopics, std::vector<std::string> { "ProbeTopic" });
}

void TestDialogKit::centredOnScreen()
{
    RecordingHost host;
    DialogForm form(host, nullptr, kProbe, kProbeControls);
    form.show();
    // The frame is known only once the window system has placed the window, so the position is
    // read after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPoint offset =
        form.frameGeometry().center() - form.screen()->availableGeometry().center();
    // Two pixels in all are allowed, since the centre of an even width or height has to be
    // rounded.
    QVERIFY2(offset.manhattanLength() <= 2,
        qPrintable(QString("off by %1, %2").arg(offset.x()).arg(offset.y())));
}

void TestDialogKit::applyOutcomeOrder()
{
    RecordingHost host;
    DialogForm form(host, nullptr, kProbe, kProbeControls);
    form.Field("Plain")->setPlainText("old\nsecond");
    form.Field("Short")->setPlainText("x\ny");
    DialogOutcome outcome;
    // The last value of each write chooses how it is done: false replaces only the first line, so
    // "second" survives in Plain, and true replaces the whole text, so the "y" in Short goes.
    outcome.writes = { { "Plain", "1.00", false }, { "Short", "2.00", true } };
    outcome.tapeLines = { "a", "b" };
    outcome.message = { DialogMessage::Box::Standard, "Floating point overflow" };
    // The box comes last: by the time it shows, fields and tape are written.
    QString plainWhenShown;
    size_t linesWhenShown = 0;
    const auto box = AnswerBox([&] {
        // Queued before ApplyOutcome starts, this runs only when an event loop does, which is the
        // one of the open message box. It therefore sees fields and tape as they are while the box
        // is up.
        QTimer::singleShot(0, [&] {
            plainWhenShown = form.Field("Plain")->toPlainText();
            linesWhenShown = host.tape.lines.size();
        });
        form.ApplyOutcome(outcome);
    });
    QVERIFY(box);
    QCOMPARE(box->caption, QString("Quantora"));
    // The outcome's message has no full stop at its end; the box adds it.
    QCOMPARE(box->text, QString("Floating point overflow."));
    QCOMPARE(box->icon, QMessageBox::Critical);
    QCOMPARE(plainWhenShown, QString("1.00\nsecond"));
    QCOMPARE(linesWhenShown, size_t(2));
    QCOMPARE(form.Field("Short")->toPlainText(), QString("2.00"));
    QCOMPARE(host.tape.lines, (std::vector<std::string> { "a", "b" }));
}

// The tape holds one line and then refuses. "a" is kept and "b" fails, which ends the tape output
// quietly: no box opens for it.
void TestDialogKit::applyOutcomeStopsAtFailedTapeLine()
{
    RecordingHost host;
    host.tape.failAfter = 1;
    DialogForm form(host, nullptr, kProbe, kProbeControls);
    DialogOutcome outcome;
    outcome.tapeLines = { "a", "b", "c" };
    const auto box = AnswerBox([&] { form.ApplyOutcome(outcome); });
    QVERIFY(!box);
    QCOMPARE(host.tape.lines, std::vector<std::string> { "a" });
}

void TestDialogKit::writeToAFieldTheFormLacksWarns()
{
    RecordingHost host;
    DialogForm form(host, nullptr, kProbe, kProbeControls);
    DialogOutcome outcome;
    // The first name is misspelled on purpose. The unknown field must not keep the second write
    // from being done.
    outcome.writes = { { "Plian", "1.00", false }, { "Plain", "2.00", false } };
    // This has to be set up before the call. It also makes the test fail if the warning never
    // comes. The printed text starts with the form's name, while TableFaults keeps the same
    // sentence without it.
    QTest::ignoreMessage(
        QtWarningMsg, "Probe: the solver wrote to Plian, a field this form does not have");
    form.ApplyOutcome(outcome);
    QCOMPARE(form.Field("Plain")->FirstLine(), std::string("2.00"));
    QCOMPARE(form.TableFaults(),
        std::vector<std::string> { "the solver wrote to Plian, a field this form does not have" });
}

// Names come from the table and not from the captions: the first item is shown as "One" but named
// "The first". The group takes line one of its text, so item 0 takes line two.
void TestDialogKit::accessibleNamesFromTheTable()
{
    RecordingHost host;
    DialogForm form(host, nullptr, kProbe, kProbeControls);
    QCOMPARE(form.Field("Plain")->accessibleName(), QString("Plain field"));
    QCOMPARE(form.Spin("Count")->accessibleName(), QString("Count of things"));
    SelectionGroup *group = form.Group("ProbeGroup");
    QCOMPARE(group->accessibleName(), QString("Probe to solve for"));
    QCOMPARE(group->Item(0)->accessibleName(), QString("The first"));
    QCOMPARE(group->Item(2)->accessibleName(), QString("The third"));
    // The standard buttons are named as their kind when the row names none.
    QCOMPARE(form.Button("ProbeSolve")->accessibleName(), QString("Solve"));
    QCOMPARE(form.Button("ProbeClose")->accessibleName(), QString("Close"));
    QCOMPARE(form.Button("ProbeHelp")->accessibleName(), QString("Help"));
}

void TestDialogKit::spinEditTypingAndValue()
{
    RecordingHost host;
    DialogForm form(host, nullptr, kProbe, kProbeControls);
    SpinEdit *spin = form.Spin("Count");
    QCOMPARE(spin->value(), 1);
    // Selecting everything makes the typed digits replace the initial 1 and not follow it.
    spin->selectAll();
    // The fourth key would make 5001, beyond the maximum of 500, so it is refused and "500" stays.
    QTest::keyClicks(spin, "5001");
    QCOMPARE(spin->cleanText(), QString("500"));
    // The line is emptied directly, past the key handling. TextValue then gives 1, the minimum,
    // and not the 500 typed before.
    spin->findChild<QLineEdit *>()->setText("");
    QCOMPARE(spin->TextValue(), 1);
}

// The step is a fifth of the height in whole pixels: 378 / 5 is 75, and the heights run from five
// steps down to none. With a height of 4 the step is 0, so all six entries are 0.
void TestDialogKit::collapseHeights()
{
    QCOMPARE(CollapseHeights(378), (std::vector<int> { 375, 300, 225, 150, 75, 0 }));
    QCOMPARE(CollapseHeights(4), (std::vector<int> { 0, 0, 0, 0, 0, 0 }));
}

// Notes the outer height of a widget, frame included, at each resize. Install it on widgets only,
// since the watched object is cast without a check.
class HeightRecorder : public QObject
{
public:
    std::vector<int> heights;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            heights.push_back(static_cast<QWidget *>(watched)->frameGeometry().height());
        // Returning false lets the event go on to the widget, so recording does not alter how it
        // resizes.
        return false;
    }
};

void TestDialogKit::closingCollapses()
{
    // Both ways of closing have to run the same collapse, each on a new form because the first one
    // ends up hidden and shrunk.
    for (const char *how : { "close button", "escape" }) {
        RecordingHost host;
        DialogForm form(host, nullptr, kProbe, kProbeControls);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // What the title bar and borders add to the height; it depends on the window system and
        // may be 0.
        const int frame = form.frameGeometry().height() - form.height();
        // Makes the outer height exactly 378, so that the recorded steps can be compared with
        // fixed numbers whatever the frame takes.
        form.setFixedHeight(378 - frame);
        QCOMPARE(form.frameGeometry().height(), 378);
        HeightRecorder recorder;
        // Installed after the height was set, so that this first resize is not among the recorded
        // ones.
        form.installEventFilter(&recorder);
        if (QByteArray(how) == "escape")
            QTest::keyClick(&form, Qt::Key_Escape);
        else
            form.Button("ProbeClose")->click();
        QVERIFY2(!form.isVisible(), how);
        // The last step keeps only what the window system's frame needs.
        QCOMPARE(recorder.heights, (std::vector<int> { 375, 300, 225, 150, 75, frame }));
    }
}

// The expected numbers are Windows virtual key codes. The keypad flag matters: digit 9 is 57 on
// the main row and 105 on the keypad, and a full stop is 190 or 110. On the keypad a comma and a
// stop are the same decimal key, so both give 110.
void TestDialogKit::virtualKeys_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("vk");
    QTest::newRow("digit 0") << int(Qt::Key_0) << false << 48;
    QTest::newRow("digit 9") << int(Qt::Key_9) << false << 57;
    QTest::newRow("keypad 0") << int(Qt::Key_0) << true << 96;
    QTest::newRow("keypad 9") << int(Qt::Key_9) << true << 105;
    QTest::newRow("full stop") << int(Qt::Key_Period) << false << 190;
    QTest::newRow("keypad decimal") << int(Qt::Key_Period) << true << 110;
    QTest::newRow("keypad comma decimal") << int(Qt::Key_Comma) << true << 110;
    QTest::newRow("comma") << int(Qt::Key_Comma) << false << 188;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << false << 8;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << false << 33;
    QTest::newRow("down") << int(Qt::Key_Down) << false << 40;
    QTest::newRow("insert") << int(Qt::Key_Insert) << false << 45;
    QTest::newRow("delete") << int(Qt::Key_Delete) << false << 46;
    QTest::newRow("shift") << int(Qt::Key_Shift) << false << 16;
    QTest::newRow("letter z") << int(Qt::Key_Z) << false << 90;
    QTest::newRow("minus") << int(Qt::Key_Minus) << false << 189;
    QTest::newRow("apostrophe") << int(Qt::Key_Apostrophe) << false << 222;
    // A key without an entry gives 0, which no row for a known key expects.
    QTest::newRow("unknown") << int(Qt::Key_F1) << false << 0;
}

void TestDialogKit::virtualKeys()
{
    QFETCH(int, qtKey);
    QFETCH(bool, keypad);
    QFETCH(int, vk);
    QCOMPARE(VirtualKeyFromQt(qtKey, keypad ? Qt::KeypadModifier : Qt::NoModifier), vk);
}

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QApplication app(argc, argv);
    TestDialogKit test;
    // The result is the number of failed tests, so the process ends with 0 only when all of them
    // passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DialogKit.moc"
