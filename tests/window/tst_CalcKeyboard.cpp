// SPDX-License-Identifier: GPL-3.0-or-later
// Typing, clicking, the focus and the clipboard of the calculator window.
#include "CalcTestWindow.h"
#include "support/BoxAnswerer.h"

#include <QClipboard>

// Drives the calculator window with simulated keys and clicks and checks what reaches the display,
// the tape, the focus and the clipboard. A test gets its window from Start(), feeds it through
// Type(), Click(), PressEnter() or QTest key events, and compares the visible state afterwards.
// Several tests also read keys or topics, the window's records of characters received and help
// topics shown. Focus is shared state: many key events go to whatever widget holds it at that
// moment, so the order of steps inside a test matters.
class TstCalcKeyboard : public CalcWindowTest
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every test function and again around every data
    // row, so the fixture is set up once per row.
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    // Tab walks every key once, left to right and top to bottom, and Shift+Tab walks back;
    // the display and the speed buttons are never reached.
    void tabWalksEveryKeyInReadingOrder()
    {
        TestCalc &w = Start();
        QCOMPARE(QApplication::focusWidget(), w.ButtonEnter);
        // The walk has to start at the first key in reading order, because the step from the last
        // key back to the first is never compared below.
        w.ButtonTape->setFocus(Qt::TabFocusReason);
        QList<QWidget *> forward;
        // The limit of 100 ends the loop if the Tab chain falls into a cycle that does not include
        // ButtonTape.
        for (QWidget *at = w.ButtonTape; forward.size() < 100;) {
            forward << at;
            QTest::keyClick(at, Qt::Key_Tab);
            at = QApplication::focusWidget();
            // Leaving before the append keeps the starting key from being listed twice once the
            // ring closes.
            if (at == w.ButtonTape)
                break;
        }
        QStringList keys, walked;
        // findChildren searches the whole widget tree, so keys nested in panels and group boxes
        // are expected on the walk too.
        for (ACGButton *key : w.findChildren<ACGButton *>())
            keys << key->objectName();
        for (QWidget *key : forward)
            walked << key->objectName();
        // The set drops duplicates, so equal sizes mean no key was visited twice; the set
        // comparison that follows could not tell.
        QCOMPARE(QSet<QString>(walked.begin(), walked.end()).size(), walked.size());
        // Compared as sets because findChildren does not return the keys in Tab order. A skipped
        // key and a stop that is not an ACGButton both make it fail.
        QCOMPARE(
            QSet<QString>(walked.begin(), walked.end()), QSet<QString>(keys.begin(), keys.end()));
        // Keys have different parents, so their own positions cannot be compared directly.
        // ButtonPlusMinus sits at (88, 340) in Panel2, which itself starts at (4, 56); in window
        // coordinates that is (92, 396), on the same row as BDot at (50, 396).
        auto place = [&](QWidget *key) { return key->mapTo(&w, QPoint(0, 0)); };
        for (int i = 1; i < forward.size(); ++i) {
            const QPoint a = place(forward[i - 1]), b = place(forward[i]);
            // Keys with equal y form one row and must run to the right, otherwise y must grow.
            // ButtonTape at (4, 32) before HintButton at (48, 32) passes by the second half of the
            // test.
            QVERIFY2(a.y() < b.y() || (a.y() == b.y() && a.x() < b.x()),
                qPrintable(walked[i - 1] + " before " + walked[i]));
        }

        QList<QWidget *> backward;
        // Here the key press comes before the recording, so the first entry is the last key and
        // ButtonTape comes in at the very end. Prepending turns that back into reading order,
        // which lets the two lists be compared directly.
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
        // The reference picture has to be taken while the focus is still elsewhere; the focus
        // change is then the only step between the two pictures.
        const QImage plain = w.ButtonSquareRoot->grab().toImage();
        w.ButtonSquareRoot->setFocus(Qt::TabFocusReason);
        QVERIFY(w.ButtonSquareRoot->grab().toImage() != plain);
        // The square root of the 9 typed above gives 3, and the sign key then turns it into -3, so
        // each press leaves a distinct display.
        QTest::keyClick(w.ButtonSquareRoot, Qt::Key_Space);
        QCOMPARE(w.display->text(), QString("3"));
        w.ButtonPlusMinus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.ButtonPlusMinus, Qt::Key_Return);
        QCOMPARE(w.display->text(), QString("-3"));
        // The sign key hands the focus back to "=", so Enter is "=" again.
        QCOMPARE(QApplication::focusWidget(), w.ButtonEnter);
        // Enter presses "=": in help mode that shows its topic.
        w.SpeedButton2->click();
        QTest::keyClick(w.ButtonEnter, Qt::Key_Return);
        // The whole list is compared, so the earlier Space and Enter presses must not have logged
        // a topic of their own.
        QCOMPARE(w.topics, QStringList { "=!" });
    }

    // Characters are sent both to a button and to the tape, and each must be recorded a single
    // time whichever of them has the focus. Backspace is recorded as \b, while Alt+H leaves no
    // entry.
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
        // Emptied first, so that a 5 left over from elsewhere cannot satisfy the check after
        // Ctrl+C.
        clipboard->clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QString("5"));
        Type("7");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QString("7"));

        // The surrounding blanks are dropped and the comma is read as the decimal separator,
        // although this window shows a point.
        clipboard->setText(" 12,5 ");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.display->text(), QString("12.5"));
        Type("+1");
        PressEnter();
        QCOMPARE(w.display->text(), QString("13.5"));

        // Has to exist before the failing paste, since the text of the message box is read from
        // its seen list.
        BoxAnswerer boxes;
        clipboard->setText("abc");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(
            boxes.seen, QStringList { "Quantora: 'abc' is not a valid floating point value." });
        QCOMPARE(w.display->text(), QString("13.5"));
        // The 7 has no line here: the paste replaced it before an operator or "=" followed. The
        // refused "abc" left nothing either.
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
        // The range counts characters of the tape text: two for "12", one for the line break and
        // one for "+" make 4.
        SelectTape(0, 4); // "12", "+"
        w.TapeBox->setFocus();
        QTest::keyClick(w.TapeBox, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("12\n+"));
    }

    // Both rows enter the same sum, 2+3, and must end with the same display, tape and focus.
    void clicksAndTypingReachTheEngine_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("mouse") << false;
        QTest::newRow("keyboard, Enter for =") << true;
    }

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
        // The trig key is clicked again before each case, because otherwise the focus would
        // already be on "=" and the check would prove nothing. The pending 4 x 3 survives these
        // clicks and gives 12.
        Click(w.ButtonTrigType);
        Click(w.ButtonMultiply);
        QCOMPARE(QApplication::focusWidget(), w.ButtonEnter);
        Click(w.ButtonTrigType);
        Type("3");
        QCOMPARE(QApplication::focusWidget(), w.ButtonEnter);
        PressEnter();
        QCOMPARE(w.display->text(), QString("12"));
        // The space bar presses it too; a repeated "=" writes the display and a result line.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // The second "=" does not multiply by 3 again: it writes the shown 12 as an entry and the
        // same 12 as its result.
        QCOMPARE(w.TapeBox->AllLines(), (QStringList { "4", "x", "3", "= 12", "12", "= 12" }));
    }

    // The doubled column holds the result of multiplying by 2, which shows that the engine read
    // the fraction and not just that the display drew it.
    void bothSeparatorCharactersEnterTheSystemOne_data()
    {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("doubled");
        QTest::newRow("point system, comma typed") << '.' << "1,5"
                                                   << "1.5"
                                                   << "3";
        // After the point in "2.5,5" the comma is ignored and the next digit joins the fraction:
        // 2.55, doubled 5.1.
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
        TestCalc &w = Start(true, separator);
        Type(typed);
        QCOMPARE(w.display->text(), shown);
        Type("*2");
        PressEnter();
        QCOMPARE(w.display->text(), doubled);
        // Typing the other separator must not switch the window over to it.
        QCOMPARE(w.DecimalChar(), separator);
    }

    // Each row types before, presses Alt with the letter, then types after, where \r stands for
    // Enter. Log and Ln need nothing more and act on the shown number at once; the keys taking two
    // operands need the second one and Enter, as in 5 Perm 2 = 20.
    void altMnemonicsPressTheirKey_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("letter");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("shown");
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
        // The plain r stores 5 in location 2 and CC clears the display, so the final 5 can only
        // come from Alt+R followed by 2.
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
        // Stops the row early if the window has no key of that name; the key press itself relies
        // on the letter alone.
        QVERIFY(Key(w, key.toLatin1()));
        // The keys after the mnemonic follow at once, with no event loop in between: the key
        // must have acted already.
        QTest::keyClick(&w, Qt::Key(letter), Qt::AltModifier);
        for (QChar c : after) {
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
        // Both objects live on the stack, and field is declared second so that it is destroyed
        // first and has left the dialog before the dialog deletes its children.
        QDialog dialog(&w);
        QLineEdit field(&dialog);
        dialog.show();
        // A widget gets the keyboard focus only in the active window, so the test waits before
        // calling setFocus().
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        field.setFocus();
        QTest::keyClicks(&field, "5+C");
        QCOMPARE(field.text(), QString("5+C"));
        QCOMPARE(w.display->text(), QString("0"));
        // The tape is checked as well because a leaked C could have put the display back to 0.
        QCOMPARE(w.TapeBox->LineCount(), 0);
    }
};

// Expands to a main() that creates the QApplication and runs the private slots. The moc file is
// included after it because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstCalcKeyboard)
#include "tst_CalcKeyboard.moc"
