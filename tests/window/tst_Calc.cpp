// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/KeyMap.h"
#include "support/BoxAnswerer.h"
#include "support/Files.h"
#include "support/ProgramFolder.h"
#include "widgets/ACGButton.h"
#include "widgets/ErrorBox.h"
#include "window/Calc.h"
#include "window/TapeView.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <functional>

namespace {

// Replaces the ways out of the window with recorders, so a test sees which help topic,
// dialog or About box the window asked for.
class TestCalc : public Tcalculator1
{
public:
    using Tcalculator1::Tcalculator1;

    // Topics in the order asked for. Tests compare the whole list, so a topic shown twice or too
    // many fails as well.
    QStringList topics;
    // Filled by OpenDialog(), which builds no dialog, so a test can press the dialog keys one
    // after the other without anything blocking it.
    QList<FinancialDialog> dialogs;
    int aboutBoxes = 0;
    // Every character that reached FormKeyPress(), in order. Shortcuts and Alt combinations must
    // not turn up here.
    QByteArray keys;
    // Answers in place of the print dialog: it may change the choice, and its result is passed on
    // as the dialog's. When it is empty the real dialog opens.
    std::function<bool(PrintTapeChoice &)> printDialog;
    // Unset: the real confirmation box.
    std::optional<bool> clearMemoryAnswer;
    // Counts each time the window asks, whether the answer is preset or comes from the real box.
    int clearMemoryQuestions = 0;
    // What the window is told the system's decimal mark is. It has to be set between construction
    // and show(), because a virtual call made in the base constructor would not reach the override
    // that returns it.
    char separator = '.';

    // Notes the character before passing it on, so that it is recorded even if handling it opens a
    // box or closes the window.
    void FormKeyPress(char key) override
    {
        keys += key;
        Tcalculator1::FormKeyPress(key);
    }

protected:
    void ShowHelpWindow(const std::string &topic) override
    {
        topics << QString::fromStdString(topic);
    }
    void OpenDialog(FinancialDialog which) override { dialogs << which; }
    void ShowAboutBox() override { ++aboutBoxes; }
    bool RunPrintDialog(PrintTapeChoice &choice) override
    {
        return printDialog ? printDialog(choice) : Tcalculator1::RunPrintDialog(choice);
    }
    bool ConfirmClearMemory() override
    {
        ++clearMemoryQuestions;
        // The first use asks whether an answer is set, not what it is, so a preset "no" is
        // returned as such and does not open the box.
        return clearMemoryAnswer ? *clearMemoryAnswer : Tcalculator1::ConfirmClearMemory();
    }
    char SystemDecimalChar() const override { return separator; }
};

// A window of the program other than the calculator, opened and closed modally: its closing
// is an activation of the calculator window.
void VisitOtherWindow(QWidget *owner)
{
    QDialog other(owner);
    // Has to be queued before exec(), which does not return until the dialog is closed.
    QTimer::singleShot(50, &other, &QDialog::accept);
    other.exec();
    // A failure here leaves only this helper; the calling test records it and goes on.
    QTRY_VERIFY(owner->isActiveWindow());
    // Gives events queued behind the activation time to be handled before the caller looks at the
    // window's state.
    QTest::qWait(20);
}

// Gives null for a name that no ACGButton in the window has. Several tests use the result
// unchecked, so the names they pass must exist.
ACGButton *Key(QWidget &w, const char *name) { return w.findChild<ACGButton *>(name); }

// Types characters as the keyboard does: to whichever control has the focus.
void Type(const QString &text)
{
    for (QChar c : text) {
        // After a message box the focus comes back with the next pass of the event loop.
        QTRY_VERIFY(QApplication::focusWidget());
        // The focus is looked up again for each character, because a digit or an operator can move
        // it to "=" in the middle of the text.
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
}

// Return goes to whichever control has the focus. That is usually "=", but a different focused key
// would be pressed instead.
void PressEnter()
{
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// A mouse click moves the focus to the key, as on the desktop; QAbstractButton::click does not.
void Click(QWidget *key)
{
    QVERIFY(key);
    QTest::mouseClick(key, Qt::LeftButton);
}

} // namespace

// Runs the calculator window through mouse, keyboard, clipboard and files. init() gives each test
// an empty program folder for the settings and an empty working directory for the tape file, and
// Start() then creates and shows the window. Calling Start() again within a test acts as a restart
// of the program on the same folder, which is how saved settings are checked.
class TstCalc : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> programDir;
    // The current directory while a test runs. The tape file is named without a path, so it is
    // written here, apart from the settings in the program folder.
    std::unique_ptr<QTemporaryDir> workDir;
    // Declared after the two folders, so it is destroyed before them and the folders outlast the
    // window that uses them.
    std::unique_ptr<TestCalc> calc;

    QString Ini() const { return programDir->Ini(); }

    // The new window is built before the assignment destroys the old one, so a test that wants its
    // settings carried over must close the first window beforehand. References from an earlier
    // call are dead afterwards.
    TestCalc &Start(bool waitActive = true, char separator = '.')
    {
        calc = std::make_unique<TestCalc>(programDir->Dir());
        calc->separator = separator;
        calc->show();
        calc->activateWindow();
        // The lambda is needed because QVERIFY returns without a value on failure, which a
        // function returning a reference cannot do. A failed wait is recorded, and the test goes
        // on. Tests where activation itself brings up a box pass false.
        if (waitActive)
            [&] { QVERIFY(QTest::qWaitForWindowActive(calc.get())); }();
        return *calc;
    }

    // Positions count characters, with one for each line break, and the character at "to" is not
    // included. For the lines "12" and "+", 0 to 4 selects both.
    void SelectTape(int from, int to)
    {
        QTextCursor cursor = calc->TapeBox->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        calc->TapeBox->setTextCursor(cursor);
    }

private slots:
    void init()
    {
        programDir = std::make_unique<ProgramFolder>();
        workDir = std::make_unique<QTemporaryDir>();
        // Done before a window exists, so that relative file names lead to this test's directory
        // from the start.
        QDir::setCurrent(workDir->path());
    }

    // Only the window has to go here; the folders are replaced by the next init().
    void cleanup() { calc.reset(); }

    void windowFrame()
    {
        TestCalc &w = Start();
        QCOMPARE(w.windowTitle(), QString("Quantora"));
        QCOMPARE(w.size(), QSize(395, 453));
        // Equal minimum and maximum sizes mean the user cannot resize the window; only the Tape
        // key changes its width.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        const Qt::WindowFlags flags = w.windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QCOMPARE(QApplication::focusWidget(), w.ButtonEnter);
        QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(255, 255, 0));
    }

    // Positions are relative to the parent named in the row, not to the window. The name serves
    // both as the label of the row and as the object name that is looked up.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        auto row = [](const char *name, const char *parent, QRect r, const QString &caption,
                       const QString &hint) {
            QTest::newRow(name) << name << parent << r << caption << hint;
        };
        row("Panel1", "calculator1", { 0, 0, 397, 455 }, "", "");
        row("display", "Panel1", { 6, 8, 169, 21 }, "", "");
        row("ButtonTape", "Panel1", { 4, 32, 40, 20 }, "Tape", "Show/Hide the tape.");
        row("HintButton", "Panel1", { 48, 32, 40, 20 }, "Hint", "Turn hints on/off.");
        row("ButtonClear", "Panel1", { 92, 32, 40, 20 }, "CE/C", "Clear entry/ Clear");
        row("ButtonOff", "Panel1", { 136, 32, 40, 20 }, "Off", "Turns calculator off.");
        row("Panel2", "Panel1", { 4, 56, 173, 367 }, "", "");
        row("FinancialGroupBox", "Panel2", { 2, 1, 169, 108 }, " Financial ", "");
        row("ButtonDividend", "FinancialGroupBox", { 6, 13, 77, 21 }, "Dividend",
            "Dividend calculation dialog");
        row("ProfitButton", "FinancialGroupBox", { 49, 83, 76, 21 }, "Profit/Loss",
            "Profit/loss dialog");
        row("FinancialButton", "FinancialGroupBox", { 88, 59, 77, 21 }, "Financial",
            "Financial calculation dialog");
        row("TrigGroupBox", "Panel2", { 2, 110, 169, 65 }, " Trig/Hyperbolic functions ", "");
        row("ButtonTrigType", "TrigGroupBox", { 5, 16, 34, 45 }, "Trig",
            "Switches between Trigonometry and Hyperbolic functions.");
        row("ButtonArcTan", "TrigGroupBox", { 125, 16, 40, 21 }, "aTan",
            "Calculates arcTangent or hyperbolic arcTangent.");
        row("ButtonSin", "TrigGroupBox", { 41, 40, 40, 21 }, "Sin",
            "Calculates Sine or hyperbolic Sine");
        row("ButtonHypot", "Panel2", { 4, 179, 40, 21 }, "&Hypot",
            "Hypoteneuse of rt. triangle given two legs.");
        row("ButtonPi", "Panel2", { 4, 202, 40, 21 }, QString(QChar(0x03C0)), "Pi");
        row("ButtonFactorial", "Panel2", { 46, 202, 40, 21 }, "n &!", "Factoial");
        row("ButtonAbs", "Panel2", { 130, 202, 40, 21 }, "|x|", "Absolute value.");
        row("ButtonSquare", "Panel2", { 88, 225, 40, 21 }, QString("x") + QChar(0xB2),
            "Calculate square.");
        row("ButtonSquareRoot", "Panel2", { 130, 225, 40, 21 }, QString(QChar(0x221A)),
            "Square root.");
        row("ButtonStore", "Panel2", { 4, 248, 40, 21 }, "&Sto", "Store value at memory location.");
        row("ButtonPercent", "Panel2", { 130, 248, 40, 21 }, "%", "Convert to percentage.");
        row("ButtonPlusMinus", "Panel2", { 88, 340, 40, 21 }, "+/-", "");
        row("B7", "Panel1", { 8, 327, 40, 21 }, "7", "");
        row("B3", "Panel1", { 92, 373, 40, 21 }, "3", "");
        row("BDot", "Panel1", { 50, 396, 40, 21 }, ".", "");
        row("ButtonDivide", "Panel1", { 134, 327, 40, 21 }, QString(QChar(0xF7)), "");
        row("ButtonMultiply", "Panel1", { 134, 350, 40, 21 }, "X", "");
        row("ButtonPlus", "Panel1", { 134, 396, 40, 21 }, "+", "");
        // Both help buttons have the same rectangle, so exactly one may be visible at a time;
        // helpPressedTwice() checks the change from one to the other.
        row("SpeedButton1", "Panel1", { 5, 428, 53, 19 }, "Help", "");
        row("SpeedButton2", "Panel1", { 5, 428, 53, 19 }, "Help", "Enable help function.");
        row("ClearMemoryButt", "Panel1", { 66, 428, 51, 20 }, "Clr Mem",
            "Clear all memory locations.");
        row("ButtonEnter", "Panel1", { 126, 428, 50, 20 }, "=", "Perform the calculation.");
        row("AboutButton", "Panel1", { 186, 430, 19, 17 }, "", "Show \"About\" screen.");
        row("Tape", "Panel1", { 180, 8, 209, 413 }, "", "");
        row("ButtonClearTape", "Panel1", { 214, 428, 51, 20 }, "CT", "Clear the tape.");
        row("ButtonPrint", "Panel1", { 276, 428, 51, 20 }, "Pr&int", "Print the tape.");
        row("ButtonCopy", "Panel1", { 337, 428, 51, 20 }, "Cop&y",
            "Copy tape to clipboard and file.");
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        TestCalc &w = Start();
        auto *control = w.findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(control->toolTip(), hint);
        // Buttons and group boxes keep their caption in different properties. For panels, the
        // display and the tape no caption is compared, and their rows leave it empty.
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            QCOMPARE(button->text(), caption);
        else if (auto *box = qobject_cast<QGroupBox *>(control))
            QCOMPARE(box->title(), caption);
    }

    // The window's buttons and the key table's controls are the same set.
    void everyKeyHasItsRow()
    {
        TestCalc &w = Start();
        QStringList buttons, rows;
        for (QAbstractButton *button : w.findChildren<QAbstractButton *>())
            buttons << button->objectName();
        for (const KeyRow &row : Keys()) {
            // A row without a control describes something with no button in the window, so it is
            // left out of the comparison.
            if (!row.control.empty())
                rows << QString::fromLatin1(row.control.data(), row.control.size());
        }
        // Sorting removes the order but keeps duplicates, so two buttons with one name or two rows
        // for one control still make the lists differ.
        buttons.sort();
        rows.sort();
        QCOMPARE(buttons, rows);
    }

    void keyLooks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("face");
        QTest::addColumn<QColor>("caption");
        QTest::addColumn<int>("pixelSize");
        const QColor black(0, 0, 0), white(255, 255, 255), silver(192, 192, 192);
        QTest::newRow("digit") << "B5" << white << black << 16;
        QTest::newRow("sign key like a digit") << "ButtonPlusMinus" << white << black << 16;
        QTest::newRow("divide") << "ButtonDivide" << black << white << 19;
        QTest::newRow("equals") << "ButtonEnter" << black << white << 19;
        QTest::newRow("clear memory") << "ClearMemoryButt" << black << white << 11;
        QTest::newRow("hint on") << "HintButton" << black << white << 11;
        QTest::newRow("function key") << "ButtonLog" << silver << black << 11;
        QTest::newRow("x^y") << "ButtonXtoY" << silver << black << 13;
        QTest::newRow("dialog key") << "ButtonLoan" << silver << black << 11;
    }

    void keyLooks()
    {
        QFETCH(QString, name);
        QFETCH(QColor, face);
        QFETCH(QColor, caption);
        QFETCH(int, pixelSize);
        TestCalc &w = Start();
        ACGButton *key = Key(w, name.toLatin1());
        QVERIFY(key);
        QCOMPARE(key->FaceColor(), face);
        QCOMPARE(key->CaptionColor(), caption);
        // pixelSize() is -1 for a font set in points, so this also makes sure that the size was
        // given in pixels.
        QCOMPARE(key->font().pixelSize(), pixelSize);
        QVERIFY(key->font().bold());
    }

    // Tab walks every key once, left to right and top to bottom, and Shift+Tab walks back;
    // the display and the speed buttons are never reached.
    void tabWalksEveryKeyInReadingOrder()
    {
        TestCalc &w = Start();
        QCOMPARE(QApplication::focusWidget(), w.ButtonEnter);
        // The walk starts from the key that comes first in reading order; from any other start the
        // order check would fail where Tab wraps round.
        w.ButtonTape->setFocus(Qt::TabFocusReason);
        QList<QWidget *> forward;
        // The limit of 100 ends the loop if Tab never leads back to the first key. The checks on
        // the walked names then fail instead of the test hanging.
        for (QWidget *at = w.ButtonTape; forward.size() < 100;) {
            forward << at;
            QTest::keyClick(at, Qt::Key_Tab);
            at = QApplication::focusWidget();
            if (at == w.ButtonTape)
                break;
        }
        QStringList keys, walked;
        for (ACGButton *key : w.findChildren<ACGButton *>())
            keys << key->objectName();
        for (QWidget *key : forward)
            walked << key->objectName();
        // As many different names as steps means no key was visited twice. The comparison after it
        // makes sure that no key was left out and that nothing but an ACGButton was reached.
        QCOMPARE(QSet<QString>(walked.begin(), walked.end()).size(), walked.size());
        QCOMPARE(
            QSet<QString>(walked.begin(), walked.end()), QSet<QString>(keys.begin(), keys.end()));
        // The keys sit in different panels and group boxes, so their own positions cannot be
        // compared; mapping puts them all in the window's coordinates.
        auto place = [&](QWidget *key) { return key->mapTo(&w, QPoint(0, 0)); };
        for (int i = 1; i < forward.size(); ++i) {
            const QPoint a = place(forward[i - 1]), b = place(forward[i]);
            // Keys belong to one row only if their tops are equal to the pixel. Tape at (4, 32)
            // comes before Hint at (48, 32) by its x, and a key further down comes later whatever
            // its x.
            QVERIFY2(a.y() < b.y() || (a.y() == b.y() && a.x() < b.x()),
                qPrintable(walked[i - 1] + " before " + walked[i]));
        }

        // The first Shift+Tab wraps from Tape to the last key. Each key is put in front of those
        // before it, so after a full round Tape is at the front and the list equals the forward
        // one.
        QList<QWidget *> backward;
        for (QWidget *at = w.ButtonTape; backward.size() < forward.size();) {
            QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
            at = QApplication::focusWidget();
            backward.prepend(at);
        }
        QCOMPARE(backward, forward);
    }

    // The focused key shows a frame; Space and Enter press it.
    void focusedKeyIsFramedAndPressed()
    {
        TestCalc &w = Start();
        Type("9");
        // Taken while the key does not have the focus, for comparison with its look once it does.
        const QImage plain = w.ButtonSquareRoot->grab().toImage();
        w.ButtonSquareRoot->setFocus(Qt::TabFocusReason);
        QVERIFY(w.ButtonSquareRoot->grab().toImage() != plain);
        QTest::keyClick(w.ButtonSquareRoot, Qt::Key_Space);
        QCOMPARE(w.display->text(), QString("3"));
        w.ButtonPlusMinus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.ButtonPlusMinus, Qt::Key_Return);
        QCOMPARE(w.display->text(), QString("-3"));
        // The sign key hands the focus back to "=", so Enter is "=" again.
        QCOMPARE(QApplication::focusWidget(), w.ButtonEnter);
        // Enter presses "=": in help mode that shows its topic.
        w.SpeedButton2->click();
        // Return is sent to "=" directly. In help mode it shows the topic of "=" instead of
        // calculating.
        QTest::keyClick(w.ButtonEnter, Qt::Key_Return);
        QCOMPARE(w.topics, QStringList { "=!" });
    }

    void displayIsReadButNeverTakesFocusOrClicks()
    {
        TestCalc &w = Start();
        QCOMPARE(w.display->focusPolicy(), Qt::NoFocus);
        // Enabled but read-only: a disabled field would be drawn in the disabled colours. The
        // mouse is kept out by the attribute checked below.
        QVERIFY(w.display->isEnabled());
        QVERIFY(w.display->isReadOnly());
        QVERIFY(w.display->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(w.SpeedButton2->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w.AboutButton->focusPolicy(), Qt::NoFocus);
    }

    // Every help-aware key of the table shows its own topic and does nothing else.
    void helpTopics_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("topic");
        // The rows come from the key table itself, so a key given a topic there is tested without
        // an entry here. Rows without a topic do not react to help mode, and rows without a
        // control have nothing to click.
        for (const KeyRow &row : Keys()) {
            if (row.topic.empty() || row.control.empty())
                continue;
            const QString control = QString::fromLatin1(row.control.data(), row.control.size());
            QTest::newRow(qPrintable(control))
                << control << QString::fromLatin1(row.topic.data(), row.topic.size());
        }
    }

    void helpTopics()
    {
        QFETCH(QString, key);
        QFETCH(QString, topic);
        TestCalc &w = Start();
        WriteFile("CALCULAT.TXT", "");
        // One line on the tape, so that a key that clears the tape or adds to it would change the
        // count checked below.
        w.AppendTapeLine("5");
        w.SpeedButton2->click();
        QVERIFY(w.HelpMode());
        QVERIFY(!w.SpeedButton2->isVisible());
        Key(w, key.toLatin1())->click();
        QCOMPARE(w.topics, QStringList { topic });
        QVERIFY(!w.HelpMode());
        QVERIFY(w.SpeedButton2->isVisible());
        // The key did nothing else: no dialog, the tape and the window as they were.
        QVERIFY(w.dialogs.isEmpty());
        QCOMPARE(w.TapeBox->LineCount(), 1);
        // The checks from here on each belong to certain keys: the width to Tape, the hints to
        // Hint, and the visibility to Off, which would have closed the window.
        QCOMPARE(w.width(), 395);
        QVERIFY(w.HintsOn());
        QVERIFY(w.isVisible());
    }

    void trigKeysFollowTrigHyp()
    {
        TestCalc &w = Start();
        w.ButtonTrigType->click();
        const char *const keys[][2] = { { "ButtonSin", "Sinh" }, { "ButtonCos", "Cosh" },
            { "ButtonTan", "Tanh" }, { "ButtonArcSin", "aSinh" }, { "ButtonArcCos", "aCosh" },
            { "ButtonArcTan", "aTanh" } };
        QStringList expected;
        for (const auto &k : keys) {
            QCOMPARE(Key(w, k[0])->text(), QString(k[1]));
            // Showing a topic ends help mode, so it has to be switched on again for each key.
            w.SpeedButton2->click();
            Key(w, k[0])->click();
            expected << k[1];
        }
        QCOMPARE(w.ButtonTrigType->text(), QString("Hyp"));
        w.SpeedButton2->click();
        w.ButtonTrigType->click();
        // In help mode the key shows the topic "Trig" even while its caption is "Hyp", and it does
        // not switch the captions.
        expected << "Trig";
        QCOMPARE(w.topics, expected);
        QCOMPARE(w.ButtonTrigType->text(), QString("Hyp"));

        // The key computes what its caption says; switching back restores the captions.
        Type("1");
        w.ButtonSin->click();
        QCOMPARE(w.display->text(), QString("1.1752011936438"));
        QCOMPARE(w.TapeBox->AllLines(), (QStringList { "Sinh(1)", "= 1.1752011936438" }));
        w.ButtonTrigType->click();
        QCOMPARE(w.ButtonSin->text(), QString("Sin"));
        QCOMPARE(w.ButtonArcTan->text(), QString("aTan"));
        QCOMPARE(w.ButtonTrigType->text(), QString("Trig"));
    }

    void keysThatIgnoreHelpMode()
    {
        TestCalc &w = Start();
        w.SpeedButton2->click();
        // Digits, the decimal point and the four operators act as usual and leave help mode on, so
        // a calculation can go on while it waits for a key that has a topic.
        for (const char *name : { "B0", "B5", "B9", "BDot", "ButtonPlus", "ButtonMinus",
                 "ButtonMultiply", "ButtonDivide" })
            Key(w, name)->click();
        w.AboutButton->click();
        QVERIFY(w.topics.isEmpty());
        QVERIFY(w.HelpMode());
        QCOMPARE(w.aboutBoxes, 1);
        // The next help-aware key still shows its topic.
        w.ButtonLog->click();
        QCOMPARE(w.topics, QStringList { "Log" });
    }

    void helpPressedTwice()
    {
        TestCalc &w = Start();
        // The flat buttons are see-through, so only one of the two bulbs may be shown at a time.
        QVERIFY(w.SpeedButton2->isVisible());
        QVERIFY(!w.SpeedButton1->isVisible());
        w.SpeedButton2->click();
        QVERIFY(!w.SpeedButton2->isVisible());
        QVERIFY(w.SpeedButton1->isVisible());
        // The second press lands on the other button, which shows the topic on help itself and
        // leaves help mode.
        w.SpeedButton1->click();
        QCOMPARE(w.topics, QStringList { "Help" });
        QVERIFY(!w.HelpMode());
        QVERIFY(w.SpeedButton2->isVisible());
        QVERIFY(!w.SpeedButton1->isVisible());
    }

    void dialogKeysOpenTheirDialog()
    {
        TestCalc &w = Start();
        w.ButtonDividend->click();
        w.ButtonInterest->click();
        w.FinancialButton->click();
        w.ProfitButton->click();
        w.ButtonLoan->click();
        w.ButtonInvest->click();
        w.CurrencyButton->click();
        // In the order of the clicks above. Outside help mode these keys ask for their dialog and
        // for no topic.
        const QList<FinancialDialog> expected = { FinancialDialog::Dividend,
            FinancialDialog::Interest, FinancialDialog::Financial, FinancialDialog::Profit,
            FinancialDialog::Loan, FinancialDialog::Investment, FinancialDialog::Currency };
        QCOMPARE(w.dialogs, expected);
        QVERIFY(w.topics.isEmpty());
    }

    void hintKeyTogglesLookAndToolTips()
    {
        TestCalc &w = Start();
        QVERIFY(w.HintsOn());
        // Moves the focus away from "=" first. click() does not move it, so finding it on "="
        // afterwards shows that the Hint key handed it back.
        w.ButtonLog->setFocus();
        w.HintButton->click();
        QVERIFY(!w.HintsOn());
        QCOMPARE(w.HintButton->FaceColor(), QColor(128, 128, 128));
        QCOMPARE(w.HintButton->CaptionColor(), QColor(192, 192, 192));
        QVERIFY(w.HintButton->font().strikeOut());
        QVERIFY(!w.HintButton->font().bold());
        QCOMPARE(QApplication::focusWidget(), w.ButtonEnter);

        // Switched off program-wide: even a widget outside the calculator gets no tip.
        QWidget other;
        other.setToolTip("tip");
        // Sent by hand, so the test needs neither a resting mouse nor the tool tip delay.
        QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        // True means that the event was taken although no tip appears: it is stopped on its way to
        // the widget, which would otherwise show its text.
        QVERIFY(QApplication::sendEvent(&other, &tip));
        QVERIFY(!QToolTip::isVisible());

        w.HintButton->click();
        QVERIFY(w.HintsOn());
        QCOMPARE(w.HintButton->FaceColor(), QColor(0, 0, 0));
        QCOMPARE(w.HintButton->CaptionColor(), QColor(255, 255, 255));
        QVERIFY(!w.HintButton->font().strikeOut());
        QVERIFY(w.HintButton->font().bold());
        // The tip is placed by the global position, so it is worked out from the key's place on
        // the screen.
        QHelpEvent tipAgain(QEvent::ToolTip, QPoint(5, 5), w.ButtonLog->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.ButtonLog, &tipAgain);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("Logrithm."));
        QToolTip::hideText();
    }

    void hintsSurviveOtherWindowsAndOff()
    {
        TestCalc &w = Start();
        w.HintButton->click();
        // Coming back from another window is an activation and must not switch the hints on again.
        VisitOtherWindow(&w);
        QVERIFY(!w.HintsOn());
        w.ButtonOff->click();
        QVERIFY(!w.isVisible());
        QVERIFY(ReadFile(Ini()).contains("[Hints]\r\nHintOn=0\r\n"));

        // Reads what Off has just saved. The first window no longer exists after this call, so
        // only "again" may be used from here on.
        TestCalc &again = Start();
        QVERIFY(!again.HintsOn());
        QCOMPARE(again.HintButton->FaceColor(), QColor(128, 128, 128));
    }

    void settingsReadAtFirstActivationOnly()
    {
        const QByteArray longText(100, '7');
        // The section and key are written in a different case from the one the program saves and
        // must still be found. The value 0x0 counts as zero and turns the hints off.
        WriteFile(Ini(),
            "[calculator memory]\r\nMEMORY LOC. 3=12.5\r\nMemory Loc. 9=" + longText
                + "\r\n"
                  "[Hints]\r\nHintOn=0x0\r\n[Currency Factors]\r\nCanadian $=1.25\r\n");
        TestCalc &w = Start();
        QCOMPARE(w.MemoryLocations()[3], std::string("12.5"));
        // The text of 100 characters is cut to 80 as it is read.
        QCOMPARE(w.MemoryLocations()[9], std::string(80, '7'));
        // A location missing from the file starts as "0", and a missing currency factor, checked
        // below, as 1.0.
        QCOMPARE(w.MemoryLocations()[0], std::string("0"));
        QVERIFY(!w.HintsOn());
        QCOMPARE(w.CurrencyFactors()[2], 1.25);
        QCOMPARE(w.CurrencyFactors()[0], 1.0);

        // A later activation leaves memory and hints as the program holds them.
        Type("99r3");
        QCOMPARE(w.MemoryLocations()[3], std::string("99"));
        // Changes the file while the program runs. The activation that follows must not read
        // memory or hints from it, or the value just stored would be lost.
        WriteFile(Ini(), "[Calculator Memory]\r\nMemory Loc. 3=1\r\n[Hints]\r\nHintOn=1\r\n");
        VisitOtherWindow(&w);
        QCOMPARE(w.MemoryLocations()[3], std::string("99"));
        QVERIFY(!w.HintsOn());
    }

    // Compares the whole file, so an extra section would fail too: there are no currency factors
    // in it. Locations never used are written as 0, and lines end in a carriage return and a line
    // feed.
    void offWritesMemoryAndHintsOnly()
    {
        TestCalc &w = Start();
        Type("12.5r3");
        w.ButtonOff->click();
        QCOMPARE(ReadFile(Ini()),
            QByteArray(
                "[Calculator Memory]\r\nMemory Loc. 0=0\r\nMemory Loc. 1=0\r\nMemory Loc. 2=0\r\n"
                "Memory Loc. 3=12.5\r\nMemory Loc. 4=0\r\nMemory Loc. 5=0\r\nMemory Loc. 6=0\r\n"
                "Memory Loc. 7=0\r\nMemory Loc. 8=0\r\nMemory Loc. "
                "9=0\r\n[Hints]\r\nHintOn=1\r\n"));
    }

    void closingByTheWindowSystemSavesToo()
    {
        TestCalc &w = Start();
        Type("7r1");
        // Takes the way of a close request from outside, without the Off key. It returns true when
        // the window agrees to close.
        QVERIFY(w.close());
        QVERIFY(ReadFile(Ini()).contains("Memory Loc. 1=7\r\n"));
    }

    void unwritableSettingsStillEnd()
    {
        // A directory where the file should be: it reads as missing and cannot be replaced.
        QVERIFY(QDir(programDir->path()).mkdir("CUSTOM.INI"));
        // Made before the window, so that a box shown at the start would be listed as well;
        // exactly one box, the one from Off, is expected.
        BoxAnswerer boxes;
        TestCalc &w = Start();
        QVERIFY(w.HintsOn());
        w.ButtonOff->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(boxes.seen, QStringList { "Quantora: Unable to write to " + Ini() + "." });
    }

    void readOnlyProgramDirectoryStillRuns()
    {
        // Start() needs this folder, so the window is built by hand below. If a check fails before
        // the end, the pointer stays empty until init() fills it for the next test.
        programDir.reset();
        // A Linux directory in which no file can be created, whatever rights the user has. Reading
        // the settings finds nothing, and saving them fails.
        calc = std::make_unique<TestCalc>("/proc/self/fdinfo");
        BoxAnswerer boxes;
        calc->show();
        QVERIFY(QTest::qWaitForWindowActive(calc.get()));
        QCOMPARE(calc->MemoryLocations()[0], std::string("0"));
        calc->ButtonOff->click();
        QVERIFY(!calc->isVisible());
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(
            boxes.seen[0].startsWith("Quantora: Unable to write to /proc/self/fdinfo/CUSTOM.INI"));
        programDir = std::make_unique<ProgramFolder>();
    }

    // Two of the three factors are unreadable, but only the first is reported. Both fall back to
    // 1.0, and reading goes on after them, so the yen still gets its 0.5.
    void badCurrencyFactorReportedOnce()
    {
        WriteFile(Ini(),
            "[Currency Factors]\r\nBritish Pound=abc\r\nSwiss Franc=x1\r\nJapanese Yen=0.5\r\n");
        BoxAnswerer boxes;
        // The box comes up during the activation and takes it over, so waiting for the calculator
        // to be active is left out.
        TestCalc &w = Start(false);
        QTRY_COMPARE(boxes.seen.size(), 1);
        // Leaves time for a second box to appear before the list is compared.
        QTest::qWait(50);
        QCOMPARE(
            boxes.seen, QStringList { "Quantora: 'abc' is not a valid floating point value." });
        QCOMPARE(w.CurrencyFactors()[1], 1.0);
        QCOMPARE(w.CurrencyFactors()[11], 1.0);
        QCOMPARE(w.CurrencyFactors()[7], 0.5);
        QVERIFY(w.isVisible());
    }

    // The window sees a character whether "=" or the tape has the focus, and sees it once,
    // although the event can pass through more than one widget. Alt+H belongs to a mnemonic and
    // adds nothing.
    void keyPreviewSeesEachCharacterOnce()
    {
        TestCalc &w = Start();
        QTest::keyClicks(w.ButtonEnter, "2+3");
        w.TapeBox->setFocus();
        QTest::keyClicks(w.TapeBox, "L");
        QTest::keyClick(w.TapeBox, Qt::Key_Backspace);
        QTest::keyClick(w.ButtonEnter, Qt::Key_H, Qt::AltModifier);
        QCOMPARE(w.keys, QByteArray("2+3L\b"));
    }

    void copyAndPasteTheDisplay()
    {
        TestCalc &w = Start();
        QClipboard *clipboard = QGuiApplication::clipboard();
        Type("2+3");
        PressEnter();
        // Emptied first, so that the 5 found afterwards can only come from the copy.
        clipboard->clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QString("5"));
        Type("7");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QString("7"));

        // Spaces around the number are ignored and the comma is taken as the decimal mark, so the
        // display shows 12.5. The value replaces the 7 being typed and can be calculated with, as
        // the 13.5 below shows.
        clipboard->setText(" 12,5 ");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.display->text(), QString("12.5"));
        Type("+1");
        PressEnter();
        QCOMPARE(w.display->text(), QString("13.5"));

        BoxAnswerer boxes;
        // Text that is no number brings up the conversion box and leaves the display and the tape
        // as they were.
        clipboard->setText("abc");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(
            boxes.seen, QStringList { "Quantora: 'abc' is not a valid floating point value." });
        QCOMPARE(w.display->text(), QString("13.5"));
        QCOMPARE(w.TapeBox->AllLines(),
            (QStringList { "2", "+", "3", "= 5", "12.5", "+", "1", "= 13.5" }));
        // None of them reached the character map: Ctrl+C is not "C".
        QCOMPARE(w.keys, QByteArray("2+3\r7+1\r"));
    }

    // Lines selected on the tape are copied from the tape, not the display.
    void copyWithATapeSelection()
    {
        TestCalc &w = Start();
        for (const char *line : { "12", "+", "3" })
            w.AppendTapeLine(line);
        SelectTape(0, 4); // "12", "+"
        w.TapeBox->setFocus();
        QTest::keyClick(w.TapeBox, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("12\n+"));
    }

    void clicksAndTypingReachTheEngine_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("mouse") << false;
        QTest::newRow("keyboard, Enter for =") << true;
    }

    // Mouse and keyboard must lead to the same display, the same tape and the same focus, so both
    // ways share their checks.
    void clicksAndTypingReachTheEngine()
    {
        QFETCH(bool, typed);
        TestCalc &w = Start();
        QCOMPARE(w.display->text(), QString("0"));
        if (typed) {
            Type("2+3");
            PressEnter();
        } else {
            for (QWidget *key : { w.B2, w.ButtonPlus, w.B3, w.ButtonEnter })
                Click(key);
        }
        QCOMPARE(w.display->text(), QString("5"));
        QCOMPARE(w.TapeBox->AllLines(), (QStringList { "2", "+", "3", "= 5" }));
        QCOMPARE(QApplication::focusWidget(), w.ButtonEnter);
    }

    void equalsTakesTheFocusBack()
    {
        TestCalc &w = Start();
        // A clicked key keeps the focus until a digit, an operator or "=" hands it back.
        Click(w.ButtonTrigType);
        QCOMPARE(QApplication::focusWidget(), w.ButtonTrigType);
        Click(w.B4);
        QCOMPARE(QApplication::focusWidget(), w.ButtonEnter);
        Click(w.ButtonTrigType);
        Click(w.ButtonMultiply);
        QCOMPARE(QApplication::focusWidget(), w.ButtonEnter);
        Click(w.ButtonTrigType);
        Type("3");
        QCOMPARE(QApplication::focusWidget(), w.ButtonEnter);
        PressEnter();
        // The Trig/Hyp clicks in between have not disturbed the pending 4 x 3.
        QCOMPARE(w.display->text(), QString("12"));
        // The space bar presses it too; a repeated "=" writes the display and a result line.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(w.TapeBox->AllLines(), (QStringList { "4", "x", "3", "= 12", "12", "= 12" }));
    }

    // The last column is the shown number times two, again with the system's mark. It proves that
    // the mark counts in the value and not only in the text: 0,25 becomes 0,5.
    void bothSeparatorCharactersEnterTheSystemOne_data()
    {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("doubled");
        QTest::newRow("point system, comma typed") << '.' << "1,5"
                                                   << "1.5"
                                                   << "3";
        QTest::newRow("point system, second separator dropped") << '.' << "2.5,5"
                                                                << "2.55"
                                                                << "5.1";
        QTest::newRow("comma system, point typed") << ',' << "1.5"
                                                   << "1,5"
                                                   << "3";
        QTest::newRow("comma system, comma typed") << ',' << "0,25"
                                                   << "0,25"
                                                   << "0,5";
    }

    void bothSeparatorCharactersEnterTheSystemOne()
    {
        QFETCH(char, separator);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, doubled);
        // The separator goes in through Start(), which sets it before the window is shown.
        TestCalc &w = Start(true, separator);
        Type(typed);
        QCOMPARE(w.display->text(), shown);
        Type("*2");
        PressEnter();
        QCOMPARE(w.display->text(), doubled);
        QCOMPARE(w.DecimalChar(), separator);
    }

    void helpModeKeysAndCharacters()
    {
        TestCalc &w = Start();
        Type("5");
        w.SpeedButton2->click();
        Click(w.ButtonSquareRoot);
        w.SpeedButton2->click();
        Type("L");
        // A key clicked and a letter typed are treated alike: each shows its topic and ends help
        // mode, and neither takes the root or the logarithm of the 5.
        QCOMPARE(w.topics, (QStringList { "square root", "Log" }));
        QCOMPARE(w.display->text(), QString("5"));
        QCOMPARE(w.TapeBox->LineCount(), 0);
        QVERIFY(!w.HelpMode());

        // Digits, typed or clicked, and + - * / act and leave help mode on.
        w.SpeedButton2->click();
        Click(w.B2);
        Type("3+");
        // The 5 from the start is still being entered, so the clicked 2 and the typed 3 extend it
        // to 523, and the plus moves it to the tape.
        QCOMPARE(w.TapeBox->AllLines(), (QStringList { "523", "+" }));
        QVERIFY(w.HelpMode());
        PressEnter();
        QCOMPARE(w.topics.last(), QString("=!"));
        // Enter showed its topic and did not complete the addition, so the display still holds the
        // first number.
        QCOMPARE(w.display->text(), QString("523"));
    }

    void clearMemoryAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes clears") << true;
        QTest::newRow("no keeps") << false;
    }

    void clearMemoryAsksFirst()
    {
        QFETCH(bool, yes);
        TestCalc &w = Start();
        Type("5r4");
        // Presets the answer, so no box opens. The question is still counted, and the number on
        // the display must survive either answer.
        w.clearMemoryAnswer = yes;
        w.ClearMemoryButt->click();
        QCOMPARE(w.clearMemoryQuestions, 1);
        QCOMPARE(w.MemoryLocations()[4], std::string(yes ? "0" : "5"));
        QCOMPARE(w.display->text(), QString("5"));
    }

    void clearMemoryConfirmationBox()
    {
        TestCalc &w = Start();
        Type("5r4");
        // Leaves a store waiting for its location while the box is open. Storing does not end the
        // entry, so the display now reads 57.
        Type("7r");
        QStringList seen;
        // Has to be set up before the click, which does not return until the box is closed.
        QTimer::singleShot(50, &w, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen << box->windowTitle() << box->text();
            QCOMPARE(box->icon(), QMessageBox::Question);
            for (QAbstractButton *button : box->buttons())
                seen << button->text();
            QVERIFY(box->defaultButton());
            seen << "default " + box->defaultButton()->text();
            // Presses what Enter would press. The default is No, so location 4 keeps its 5.
            box->defaultButton()->click();
        });
        w.ClearMemoryButt->click();
        QCOMPARE(seen,
            (QStringList { "Confirm", "You are about to clear all memory locations.  Continue?",
                "&Yes", "&No", "default &No" }));
        QCOMPARE(w.MemoryLocations()[4], std::string("5"));
        // Coming back from the box is an activation: the pending Sto is gone.
        QTRY_VERIFY(w.isActiveWindow());
        QTRY_VERIFY(!w.Engine().StorePending());
        // With the store dropped, the 3 is an ordinary digit: it extends 57 to 573, and location 3
        // stays at 0.
        Type("3");
        QCOMPARE(w.display->text(), QString("573"));
        QCOMPARE(w.MemoryLocations()[3], std::string("0"));
    }

    void pendingMemoryKeyDroppedAtActivation()
    {
        TestCalc &w = Start();
        // The r waits for a location, and the visit to another window cancels it. The 3 typed
        // afterwards joins the 8 instead of naming location 3.
        Type("8r");
        VisitOtherWindow(&w);
        Type("3");
        QCOMPARE(w.display->text(), QString("83"));
        QCOMPARE(w.MemoryLocations()[3], std::string("0"));
    }

    void memorySurvivesANewWindow()
    {
        TestCalc &w = Start();
        Type("12.5r3");
        w.ButtonOff->click();
        QVERIFY(ReadFile(Ini()).contains("Memory Loc. 3=12.5\r\n"));

        TestCalc &again = Start();
        // The letter s recalls. The 12.5 can only come from the settings file, since this window
        // has stored nothing itself.
        Type("s3");
        QCOMPARE(again.display->text(), QString("12.5"));
        PressEnter();
        QCOMPARE(again.TapeBox->AllLines(), (QStringList { "12.5", "= 12.5" }));
    }

    void badMemoryTextGivesTheConversionBox()
    {
        WriteFile(Ini(), "[Calculator Memory]\r\nMemory Loc. 4=abc\r\nMemory Loc. 5=1E5000\r\n");
        TestCalc &w = Start();
        // Made only after the start: memory is loaded as text, and unreadable text causes no box
        // until it is recalled.
        BoxAnswerer boxes;
        Type("7s4");
        QCOMPARE(
            boxes.seen, QStringList { "Quantora: 'abc' is not a valid floating point value." });
        QCOMPARE(w.display->text(), QString("7"));
        // The failed recall still waits for a location, so the single digit typed next picks
        // location 5 without another s.
        QVERIFY(w.Engine().RecallPending());
        // Beyond the range: the same box, never an infinity on the display.
        Type("5");
        QCOMPARE(
            boxes.seen.last(), QString("Quantora: '1E5000' is not a valid floating point value."));
        QCOMPARE(w.display->text(), QString("7"));
    }

    // Each row types "before", presses Alt with the letter, types "after" and compares the
    // display. A carriage return in "after" stands for Enter. In the Sto row the 2 after Alt+S
    // names the location, CC clears the display, and s2 brings the 5 back.
    void altMnemonicsPressTheirKey_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("letter");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("shown");
        // 3, then Hypot, then 4 and Enter: the root of 9 + 16 is 5.
        QTest::newRow("Hypot") << "3"
                               << "ButtonHypot" << int(Qt::Key_H) << "4\r"
                               << "5";
        QTest::newRow("Root") << "27"
                              << "ButtonRoot" << int(Qt::Key_O) << "3\r"
                              << "3";
        QTest::newRow("x^y") << "2"
                             << "ButtonXtoY" << int(Qt::Key_X) << "10\r"
                             << "1024";
        QTest::newRow("Perm") << "5"
                              << "ButtonPerm" << int(Qt::Key_P) << "2\r"
                              << "20";
        QTest::newRow("Comb") << "5"
                              << "ButtonComb" << int(Qt::Key_M) << "2\r"
                              << "10";
        // Keys that need one number act at once, so nothing follows the mnemonic.
        QTest::newRow("Log") << "100"
                             << "ButtonLog" << int(Qt::Key_L) << ""
                             << "2";
        QTest::newRow("Ln") << "1"
                            << "ButtonLn" << int(Qt::Key_N) << ""
                            << "0";
        // Alt+S stores and Alt+R recalls, unlike the plain letters.
        QTest::newRow("Sto") << "5"
                             << "ButtonStore" << int(Qt::Key_S) << "2CCs2"
                             << "5";
        // Plain r stores the 5 in location 2 and CC clears the display; Alt+R with the 2 then has
        // to recall it.
        QTest::newRow("Rec") << "5r2CC"
                             << "ButtonRecall" << int(Qt::Key_R) << "2"
                             << "5";
    }

    void altMnemonicsPressTheirKey()
    {
        QFETCH(QString, before);
        QFETCH(QString, key);
        QFETCH(int, letter);
        QFETCH(QString, after);
        QFETCH(QString, shown);
        TestCalc &w = Start();
        Type(before);
        QVERIFY(Key(w, key.toLatin1()));
        // The keys after the mnemonic follow at once, with no event loop in between: the key
        // must have acted already.
        QTest::keyClick(&w, Qt::Key(letter), Qt::AltModifier);
        for (QChar c : after) {
            // Enter has to be sent as the Return key, so it takes its own way and is not typed as
            // a character.
            if (c == '\r')
                PressEnter();
            else
                Type(c);
        }
        QCOMPARE(w.display->text(), shown);
    }

    void dialogKeysStayInTheDialog()
    {
        TestCalc &w = Start();
        QDialog dialog(&w);
        QLineEdit field(&dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        field.setFocus();
        // A digit, an operator and a letter that the calculator would all act on. The dialog
        // belongs to its window, yet none of them may reach the calculator's display or tape.
        QTest::keyClicks(&field, "5+C");
        QCOMPARE(field.text(), QString("5+C"));
        QCOMPARE(w.display->text(), QString("0"));
        QCOMPARE(w.TapeBox->LineCount(), 0);
    }

    void raiseRestoresAMinimizedWindow()
    {
        TestCalc &w = Start();
        w.showMinimized();
        // The window system minimizes and restores in its own time, so both states are waited for.
        QTRY_VERIFY(w.isMinimized());
        w.RaiseWindow();
        QTRY_VERIFY(!w.isMinimized());
    }

    void tapeLines()
    {
        TestCalc &w = Start();
        // Removing from an empty tape does nothing, and the second removal further down relies on
        // the same.
        w.RemoveLastTapeLine();
        QCOMPARE(w.TapeBox->LineCount(), 0);
        QVERIFY(w.AppendTapeLine("2"));
        // The byte B2 is the raised 2 in Latin-1, and the tape must turn it into that character.
        // The space at the end belongs to the line and is kept.
        QVERIFY(w.AppendTapeLine("x\xB2 "));
        QVERIFY(w.AppendTapeLine("= 5"));
        QCOMPARE(
            w.TapeBox->AllLines(), (QStringList { "2", QString("x") + QChar(0xB2) + " ", "= 5" }));
        w.RemoveLastTapeLine();
        QCOMPARE(w.TapeBox->AllLines(), (QStringList { "2", QString("x") + QChar(0xB2) + " " }));
        w.RemoveLastTapeLine();
        w.RemoveLastTapeLine();
        QCOMPARE(w.TapeBox->LineCount(), 0);
        // An empty line counts as a line. A text document has one block even when it is empty, so
        // the tape has to tell "no lines" from "one empty line".
        QVERIFY(w.AppendTapeLine(""));
        QCOMPARE(w.TapeBox->LineCount(), 1);
        w.AppendTapeLine("1");
        w.ButtonClearTape->click();
        QCOMPARE(w.TapeBox->LineCount(), 0);
    }

    void appendScrollsToTheNewLine()
    {
        TestCalc &w = Start();
        for (int i = 0; i < 200; ++i)
            w.AppendTapeLine(std::to_string(i));
        QScrollBar *bar = w.TapeBox->verticalScrollBar();
        // The scroll range is worked out after the lines are added. Without this wait, the next
        // check could pass with both values still at 0.
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

    void tapeCapacity()
    {
        TestCalc &w = Start();
        // Numbered from 0, so the last line that fits reads kCapacity - 1; finding it still last
        // shows that the refused line replaced nothing.
        for (int i = 0; i < TapeView::kCapacity; ++i)
            w.TapeBox->AppendLine(QString::number(i));
        BoxAnswerer boxes;
        QVERIFY(!w.AppendTapeLine("one too many"));
        QCOMPARE(boxes.seen, QStringList { "Quantora: Unable to insert a line." });
        QCOMPARE(w.TapeBox->LineCount(), TapeView::kCapacity);
        QCOMPARE(
            w.TapeBox->document()->lastBlock().text(), QString::number(TapeView::kCapacity - 1));
        // One line less makes room for exactly one more, so the limit applies to the present count
        // and not to all lines ever added.
        w.RemoveLastTapeLine();
        QVERIFY(w.AppendTapeLine("fits again"));
    }

    void tapeKeyShrinksThenGrows()
    {
        TestCalc &w = Start();
        w.ButtonTape->click();
        QCOMPARE(w.width(), 184);
        QCOMPARE(w.height(), 453);
        w.ButtonTape->click();
        QCOMPARE(w.width(), 395);
        // A third press repeats the first one, which shows that growing again leaves the key ready
        // for another round. The height stays at 453.
        w.ButtonTape->click();
        QCOMPARE(w.width(), 184);
    }

    void copyTape()
    {
        TestCalc &w = Start();
        for (const char *line : { "12", "+", "3", "= 15" })
            w.AppendTapeLine(line);
        w.ButtonCopy->click();
        // With nothing selected the whole tape is copied. The copy must leave no selection behind,
        // or the next copy or print would be limited to it, and the caret goes to the start.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("12\n+\n3\n= 15"));
        QVERIFY(!w.TapeBox->HasSelection());
        QCOMPARE(w.TapeBox->textCursor().position(), 0);

        SelectTape(1, 6); // "2", "+", "3"
        w.ButtonCopy->click();
        // A selection may start inside a line: position 1 is the 2 of "12", and position 6 is just
        // behind the 3. A selection made by the user stays after copying.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("2\n+\n3"));
        QVERIFY(w.TapeBox->HasSelection());
    }

    void printToFile()
    {
        TestCalc &w = Start();
        for (const char *line : { "12", "+", "3", "= 15" })
            w.AppendTapeLine(line);
        // Starts as true, so that finding it false later proves the dialog was asked and was not
        // offered the selection.
        bool rangeWasSelection = true;
        w.printDialog = [&](PrintTapeChoice &choice) {
            rangeWasSelection = choice.selectionRange;
            choice.printToFile = true;
            choice.selectionRange = false; // the file still gets only the selection
            return true;
        };
        w.ButtonPrint->click();
        QVERIFY(!rangeWasSelection);
        // The second print is added to the file, which therefore holds the tape twice.
        w.ButtonPrint->click();
        QCOMPARE(ReadFile("CALCULAT.TXT"),
            QByteArray("12\r\n+\r\n3\r\n= 15\r\n12\r\n+\r\n3\r\n= 15\r\n"));

        SelectTape(1, 10); // from inside "12" to inside "= 15"
        // Removed so that the next check sees the selection alone and not the two earlier prints.
        QFile::remove("CALCULAT.TXT");
        w.ButtonPrint->click();
        QVERIFY(rangeWasSelection);
        QCOMPARE(ReadFile("CALCULAT.TXT"), QByteArray("2\r\n+\r\n3\r\n= 1\r\n"));
    }

    void printToFileErrorsAndActivation()
    {
        TestCalc &w = Start();
        w.AppendTapeLine("1");
        // A directory with the name of the tape file makes opening it fail.
        QVERIFY(QDir::current().mkdir("CALCULAT.TXT"));
        w.printDialog = [](PrintTapeChoice &choice) {
            choice.printToFile = true;
            return true;
        };
        BoxAnswerer boxes;
        w.ButtonPrint->click();
        QCOMPARE(boxes.seen, QStringList { "Error: Error. Cannot open file CALCULAT.TXT." });
        // The error box is a window of the program: coming back from it clears the choice.
        QTRY_VERIFY(!w.PrintChoice().printToFile);
    }

    void largeFileFlagSetAtActivation()
    {
        TestCalc &w = Start();
        QVERIFY(!w.TapeFileLarge());
        // One byte above the limit of 125000. It is written after the first activation, so the
        // window does not know about the size yet.
        WriteFile("CALCULAT.TXT", QByteArray(125001, 'a'));
        w.AppendTapeLine("7");
        w.printDialog = [](PrintTapeChoice &choice) {
            choice.printToFile = true;
            return true;
        };
        // Grown past the limit since the last activation: appended, not emptied.
        w.ButtonPrint->click();
        // The 3 bytes added are the 7 and its line ending.
        QCOMPARE(ReadFile("CALCULAT.TXT").size(), 125001 + 3);

        // The size is looked at when the window is activated. With the flag set, the next print
        // empties the file first, and only the 7 remains in it.
        VisitOtherWindow(&w);
        QVERIFY(w.TapeFileLarge());
        w.ButtonPrint->click();
        QCOMPARE(ReadFile("CALCULAT.TXT"), QByteArray("7\r\n"));

        // A missing file leaves the flag as it was; a small one clears it.
        QFile::remove("CALCULAT.TXT");
        VisitOtherWindow(&w);
        QVERIFY(w.TapeFileLarge());
        // Exactly at the limit, which does not count as large.
        WriteFile("CALCULAT.TXT", QByteArray(125000, 'a'));
        VisitOtherWindow(&w);
        QVERIFY(!w.TapeFileLarge());
    }

    void standardErrorBoxIsNoActivation()
    {
        TestCalc &w = Start();
        // The large file serves as a probe: the flag is set by the first activation after this, so
        // it shows whether closing the error box counted as one.
        WriteFile("CALCULAT.TXT", QByteArray(125001, 'a'));
        BoxAnswerer boxes;
        ShowStandardError(&w, "'x' is not a valid floating point value");
        QCOMPARE(boxes.seen.size(), 1);
        QTRY_VERIFY(w.isActiveWindow());
        // Leaves time for a late activation to be handled, so that the flag is not read too early.
        QTest::qWait(50);
        QVERIFY(!w.TapeFileLarge());
        // A visit to an ordinary window does count, which proves that the probe works.
        VisitOtherWindow(&w);
        QVERIFY(w.TapeFileLarge());
    }

    void realPrintDialog()
    {
        TestCalc &w = Start();
        for (const char *line : { "1", "+", "2" })
            w.AppendTapeLine(line);
        SelectTape(0, 1);
        bool sawSelectionRange = false;
        // Queued before the click, which blocks while the dialog is open. No replacement is set in
        // printDialog, so the real dialog appears.
        QTimer::singleShot(50, &w, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QString("PrintTapeDialog"));
            // The tape has a selection, so the dialog has to open with that range already chosen.
            auto *selection = dialog->findChild<QRadioButton *>("RangeSelection");
            sawSelectionRange = selection && selection->isChecked();
            // On a machine without printers the PDF entry must be the current one; where printers
            // are installed, any of them may be.
            QVERIFY(dialog->findChild<QComboBox *>("PrinterBox")->currentText()
                    == TPrintTapeDialog::PdfPrinterName()
                || !QPrinterInfo::availablePrinterNames().isEmpty());
            // Sends the output to the file, so the test never reaches a printer. Only the selected
            // "1" may arrive there.
            dialog->findChild<QCheckBox *>("PrintToFileBox")->setChecked(true);
            dialog->accept();
        });
        w.ButtonPrint->click();
        QVERIFY(sawSelectionRange);
        QCOMPARE(ReadFile("CALCULAT.TXT"), QByteArray("1\r\n"));
    }

    void printToPdf()
    {
        TestCalc &w = Start();
        for (int i = 0; i < 300; ++i)
            w.AppendTapeLine("line " + std::to_string(i));
        const QString pdf = QDir::current().filePath("tape.pdf");
        w.printDialog = [&](PrintTapeChoice &choice) {
            // An empty printer name together with a file name sends the tape to a PDF.
            choice.printer.clear();
            choice.pdfFile = pdf;
            return true;
        };
        w.ButtonPrint->click();
        // Pages are counted in the raw bytes. Searching for "/Type /Page" also finds the "/Type
        // /Pages" nodes, so those are subtracted.
        const QByteArray bytes = ReadFile(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        // 300 lines of 11 px text do not fit on one page.
        QVERIFY(bytes.count("/Type /Page") - bytes.count("/Type /Pages") >= 2);
        QVERIFY(!QFile::exists("CALCULAT.TXT"));
    }
};

QTEST_MAIN(TstCalc)
#include "tst_Calc.moc"
