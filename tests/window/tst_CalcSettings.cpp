// SPDX-License-Identifier: GPL-3.0-or-later
// Memory and the settings file as the calculator window reads and writes them.
#include "CalcTestWindow.h"
#include "support/BoxAnswerer.h"
#include "support/Files.h"

#include <QMessageBox>

// Drives the calculator window with typed keys and button clicks, then checks its memory
// locations, hint flag and currency factors against the settings file. Tests that need given
// settings write the file before Start(), because the window reads it at its first activation.
// Tests of saving click ButtonOff, or close the window, and then read the file back. Where a
// second Start() follows in the same test, it stands for a later run, and the file is what carries
// the values over.
class TstCalcSettings : public CalcWindowTest
{
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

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
        // In the typed keys r begins a store and s a recall, and the digit after it picks the
        // location, so this puts 5 into location 4.
        Type("5r4");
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
        // A store does not end the entry: the 7 makes 57 of the 5, and this r still waits for its
        // digit. If the store survived the box, the 3 typed later would go to location 3 instead
        // of making 573.
        Type("7r");
        QStringList seen;
        // The click below does not return while the box is open, so the timer is set first and its
        // code runs inside the box's own event loop.
        QTimer::singleShot(50, &w, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen << box->windowTitle() << box->text();
            QCOMPARE(box->icon(), QMessageBox::Question);
            for (QAbstractButton *button : box->buttons())
                seen << button->text();
            QVERIFY(box->defaultButton());
            seen << "default " + box->defaultButton()->text();
            // Pressing the default button, No, closes the box and lets the click return; location
            // 4 then still holds 5.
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
        Type("3");
        QCOMPARE(w.display->text(), QString("573"));
        QCOMPARE(w.MemoryLocations()[3], std::string("0"));
    }

    void pendingMemoryKeyDroppedAtActivation()
    {
        TestCalc &w = Start();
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
        Type("s3");
        QCOMPARE(again.display->text(), QString("12.5"));
        // The recalled number counts as an entered operand, so Enter writes it to the tape and
        // then the result.
        PressEnter();
        QCOMPARE(again.TapeBox->AllLines(), (QStringList { "12.5", "= 12.5" }));
    }

    void badMemoryTextGivesTheConversionBox()
    {
        // One value is no number, the other is too large for any usual floating type: even an
        // 80-bit long double ends near 1.19E4932.
        WriteFile(Ini(), "[Calculator Memory]\r\nMemory Loc. 4=abc\r\nMemory Loc. 5=1E5000\r\n");
        TestCalc &w = Start();
        BoxAnswerer boxes;
        // Memory is kept as text and converted at recall: both bad values are there from the
        // start, but s4 reports just abc.
        Type("7s4");
        QCOMPARE(
            boxes.seen, QStringList { "Quantora: 'abc' is not a valid floating point value." });
        QCOMPARE(w.display->text(), QString("7"));
        // The failed recall stays pending, which is why the bare 5 typed next reads location 5.
        QVERIFY(w.Engine().RecallPending());
        // Beyond the range: the same box, never an infinity on the display.
        Type("5");
        QCOMPARE(
            boxes.seen.last(), QString("Quantora: '1E5000' is not a valid floating point value."));
        QCOMPARE(w.display->text(), QString("7"));
    }

    void hintsSurviveOtherWindowsAndOff()
    {
        TestCalc &w = Start();
        w.HintButton->click();
        VisitOtherWindow(&w);
        QVERIFY(!w.HintsOn());
        w.ButtonOff->click();
        QVERIFY(!w.isVisible());
        QVERIFY(ReadFile(Ini()).contains("[Hints]\r\nHintOn=0\r\n"));

        TestCalc &again = Start();
        QVERIFY(!again.HintsOn());
        QCOMPARE(again.HintButton->FaceColor(), QColor(128, 128, 128));
    }

    void settingsReadAtFirstActivationOnly()
    {
        const QByteArray longText(100, '7');
        // Section and key names are matched without regard to case, and 0x0 counts as zero for the
        // hints. Of the 100 sevens, location 9 keeps the first 80; location 0 is absent here and
        // falls back to "0".
        WriteFile(Ini(),
            "[calculator memory]\r\nMEMORY LOC. 3=12.5\r\nMemory Loc. 9=" + longText
                + "\r\n"
                  "[Hints]\r\nHintOn=0x0\r\n[Currency Factors]\r\nCanadian $=1.25\r\n");
        TestCalc &w = Start();
        QCOMPARE(w.MemoryLocations()[3], std::string("12.5"));
        QCOMPARE(w.MemoryLocations()[9], std::string(80, '7'));
        QCOMPARE(w.MemoryLocations()[0], std::string("0"));
        QVERIFY(!w.HintsOn());
        QCOMPARE(w.CurrencyFactors()[2], 1.25);
        QCOMPARE(w.CurrencyFactors()[0], 1.0);

        // A later activation leaves memory and hints as the program holds them.
        Type("99r3");
        QCOMPARE(w.MemoryLocations()[3], std::string("99"));
        WriteFile(Ini(), "[Calculator Memory]\r\nMemory Loc. 3=1\r\n[Hints]\r\nHintOn=1\r\n");
        // The file now disagrees with the window on both values, so a second reading would show up
        // as 1 in location 3 and hints switched on.
        VisitOtherWindow(&w);
        QCOMPARE(w.MemoryLocations()[3], std::string("99"));
        QVERIFY(!w.HintsOn());
    }

    void offWritesMemoryAndHintsOnly()
    {
        TestCalc &w = Start();
        Type("12.5r3");
        w.ButtonOff->click();
        // Comparing the whole file fixes the order of the entries and shows that no currency
        // section is added.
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
        QVERIFY(w.close());
        QVERIFY(ReadFile(Ini()).contains("Memory Loc. 1=7\r\n"));
    }

    void unwritableSettingsStillEnd()
    {
        // A directory where the file should be: it reads as missing and cannot be replaced.
        QVERIFY(QDir(programDir->path()).mkdir("CUSTOM.INI"));
        BoxAnswerer boxes;
        TestCalc &w = Start();
        QVERIFY(w.HintsOn());
        w.ButtonOff->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(boxes.seen, QStringList { "Quantora: Unable to write to " + Ini() + "." });
    }

    void readOnlyProgramDirectoryStillRuns()
    {
        programDir.reset();
        // No file can be created in this proc folder even by root, whom ordinary permission bits
        // would not stop.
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

    void badCurrencyFactorReportedOnce()
    {
        WriteFile(Ini(),
            "[Currency Factors]\r\nBritish Pound=abc\r\nSwiss Franc=x1\r\nJapanese Yen=0.5\r\n");
        // The box opens while the window starts, so the answerer has to exist before Start().
        BoxAnswerer boxes;
        TestCalc &w = Start(false);
        QTRY_COMPARE(boxes.seen.size(), 1);
        // Two factors are bad. The extra wait gives a second box, for x1, time to appear and fail
        // the check.
        QTest::qWait(50);
        QCOMPARE(
            boxes.seen, QStringList { "Quantora: 'abc' is not a valid floating point value." });
        // Both bad factors become 1.0, and the good one beside them is still read.
        QCOMPARE(w.CurrencyFactors()[1], 1.0);
        QCOMPARE(w.CurrencyFactors()[11], 1.0);
        QCOMPARE(w.CurrencyFactors()[7], 0.5);
        QVERIFY(w.isVisible());
    }
};

QTEST_MAIN(TstCalcSettings)
#include "tst_CalcSettings.moc"
