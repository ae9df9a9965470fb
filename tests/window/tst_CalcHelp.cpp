// SPDX-License-Identifier: GPL-3.0-or-later
// Help mode, the help topics of the keys, the dialog keys and the Hint key.
#include "CalcTestWindow.h"
#include "core/KeyMap.h"
#include "dialogs/DialogRegistry.h"
#include "support/Files.h"

#include <QToolTip>

// Drives a live calculator window through help mode, which SpeedButton2 switches on and the next
// help-aware key ends by showing its topic instead of acting. TestCalc collects topics, dialogs
// and About boxes, and the tests compare these with the keys they pressed. Two tests take their
// cases from the key table and the dialog registry, so a new row there is covered without a change
// here. The others walk fixed sequences in which a step depends on the mode the previous one left.
class TstCalcHelp : public CalcWindowTest
{
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    // Every help-aware key of the table shows its own topic and does nothing else.
    void helpTopics_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("topic");
        for (const KeyRow &row : Keys()) {
            // A row without a topic or without a control in the window gives no test case.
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
        // One line on the tape gives the count below something to detect: a key that added a line
        // or cleared the tape would no longer leave 1.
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
        // From here on the checks catch a key that resized the window, switched the hints or
        // closed the window.
        QCOMPARE(w.width(), 395);
        QVERIFY(w.HintsOn());
        QVERIFY(w.isVisible());
    }

    void trigKeysFollowTrigHyp()
    {
        TestCalc &w = Start();
        // The switch to the hyperbolic captions has to come before help mode, in which this key
        // would only show its topic.
        w.ButtonTrigType->click();
        const char *const keys[][2] = { { "ButtonSin", "Sinh" }, { "ButtonCos", "Cosh" },
            { "ButtonTan", "Tanh" }, { "ButtonArcSin", "aSinh" }, { "ButtonArcCos", "aCosh" },
            { "ButtonArcTan", "aTanh" } };
        QStringList expected;
        for (const auto &k : keys) {
            QCOMPARE(Key(w, k[0])->text(), QString(k[1]));
            // Help mode ends with each topic shown, so it is switched on again for every key.
            w.SpeedButton2->click();
            Key(w, k[0])->click();
            expected << k[1];
        }
        QCOMPARE(w.ButtonTrigType->text(), QString("Hyp"));
        // In help mode the key reports "Trig" even while its caption is "Hyp", and it does not
        // switch the captions back.
        w.SpeedButton2->click();
        w.ButtonTrigType->click();
        expected << "Trig";
        QCOMPARE(w.topics, expected);
        QCOMPARE(w.ButtonTrigType->text(), QString("Hyp"));

        // The key computes what its caption says; switching back restores the captions.
        Type("1");
        // The hyperbolic sine of 1 is 1.17520..., the plain sine 0.84147..., so the result shows
        // that the function changed along with the caption.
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
        for (const char *name : { "B0", "B5", "B9", "BDot", "ButtonPlus", "ButtonMinus",
                 "ButtonMultiply", "ButtonDivide" })
            Key(w, name)->click();
        // About acts as usual too: it asks for its box once and leaves help mode on.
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
        // The second press has to go to SpeedButton1, because SpeedButton2 is hidden while help
        // mode is on.
        w.SpeedButton1->click();
        QCOMPARE(w.topics, QStringList { "Help" });
        QVERIFY(!w.HelpMode());
        QVERIFY(w.SpeedButton2->isVisible());
        QVERIFY(!w.SpeedButton1->isVisible());
    }

    void helpModeKeysAndCharacters()
    {
        TestCalc &w = Start();
        Type("5");
        w.SpeedButton2->click();
        Click(w.ButtonSquareRoot);
        w.SpeedButton2->click();
        // A typed letter counts as its key: L shows the topic of Log and leaves the 5 in the
        // display alone.
        Type("L");
        QCOMPARE(w.topics, (QStringList { "square root", "Log" }));
        QCOMPARE(w.display->text(), QString("5"));
        QCOMPARE(w.TapeBox->LineCount(), 0);
        QVERIFY(!w.HelpMode());

        // Digits, typed or clicked, and + - * / act and leave help mode on.
        w.SpeedButton2->click();
        // The entry goes on from the 5 typed at the start: the click makes it 52, the typed 3
        // makes it 523, and + sends number and operator to the tape.
        Click(w.B2);
        Type("3+");
        QCOMPARE(w.TapeBox->AllLines(), (QStringList { "523", "+" }));
        QVERIFY(w.HelpMode());
        // Enter is help-aware, unlike the digits and operators, so it shows a topic and the
        // pending addition is not worked out.
        PressEnter();
        QCOMPARE(w.topics.last(), QString("=!"));
        QCOMPARE(w.display->text(), QString("523"));
    }

    // Each dialog of the registry opens from exactly one key of the window, and only its own.
    void dialogKeysOpenTheirDialog_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < FinancialDialogs().size(); ++i)
            QTest::newRow(FinancialDialogs()[i].FormName().data()) << int(i);
    }

    void dialogKeysOpenTheirDialog()
    {
        QFETCH(int, row);
        const FinancialDialogRow &dialog = FinancialDialogs()[std::size_t(row)];
        TestCalc &w = Start();
        QStringList keys;
        // Counts the key table rows that name this dialog. None would leave the dialog without a
        // key, and two would make the keys ambiguous.
        for (const KeyRow &key : Keys()) {
            if (key.action == KeyAction::Dialog && key.dialog == dialog.key)
                keys << QString::fromLatin1(key.control.data(), qsizetype(key.control.size()));
        }
        // This check also guards keys[0] below, which needs a list that is not empty.
        QVERIFY2(keys.size() == 1,
            qPrintable(QString("%1 is opened by %2 keys: %3")
                           .arg(dialog.FormName().data())
                           .arg(keys.size())
                           .arg(keys.join(", "))));
        ACGButton *key = Key(w, keys[0].toLatin1());
        QVERIFY2(key, qPrintable(keys[0] + " has no control in the window"));
        key->click();
        QCOMPARE(w.dialogs, QList<FinancialDialog> { dialog.key });
        QVERIFY(w.topics.isEmpty());
    }

    void hintKeyTogglesLookAndToolTips()
    {
        TestCalc &w = Start();
        QVERIFY(w.HintsOn());
        // click() does not move the focus by itself, so starting on another key proves that the
        // Hint key hands the focus to ButtonEnter.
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
        QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        // A plain widget would accept this event as well, by showing its tip, so the visibility
        // check after it is the one that decides.
        QVERIFY(QApplication::sendEvent(&other, &tip));
        QVERIFY(!QToolTip::isVisible());

        w.HintButton->click();
        QVERIFY(w.HintsOn());
        QCOMPARE(w.HintButton->FaceColor(), QColor(0, 0, 0));
        QCOMPARE(w.HintButton->CaptionColor(), QColor(255, 255, 255));
        QVERIFY(!w.HintButton->font().strikeOut());
        QVERIFY(w.HintButton->font().bold());
        // The event carries the same point twice, relative to the key and on the screen, where the
        // tip is placed.
        QHelpEvent tipAgain(QEvent::ToolTip, QPoint(5, 5), w.ButtonLog->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.ButtonLog, &tipAgain);
        // Waits with the event loop running, as the tip need not be visible the moment sendEvent()
        // returns.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("Logrithm."));
        // The tip belongs to the application and not to this window, so the test hides it itself.
        QToolTip::hideText();
    }
};

QTEST_MAIN(TstCalcHelp)
#include "tst_CalcHelp.moc"
