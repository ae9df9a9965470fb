// SPDX-License-Identifier: GPL-3.0-or-later
// The tape: its lines, the Tape, CT and Copy keys, printing and CALCULAT.TXT.
#include "CalcTestWindow.h"
#include "core/LoanSchedule.h"
#include "dialogs/Schedule.h"
#include "support/BoxAnswerer.h"
#include "support/Files.h"
#include "widgets/ErrorBox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>

// Checks the tape through the window: adding and removing lines, then sending them to the
// clipboard, to CALCULAT.TXT or to a PDF. Most print tests put a function in printDialog, which
// receives the choice prepared by the window, changes it and returns true to go on; others let the
// real dialog open and answer it from a timer. Whether a print appends to the file or restarts it
// hangs on a flag that is set from the file's size when the window is activated, so the order of
// writing the file, visiting another window and printing matters.
class TstCalcTape : public CalcWindowTest
{
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void tapeLines()
    {
        TestCalc &w = Start();
        // Removing from an empty tape is allowed and changes nothing.
        w.RemoveLastTapeLine();
        QCOMPARE(w.TapeBox->LineCount(), 0);
        QVERIFY(w.AppendTapeLine("2"));
        // The byte 0xB2 must reach the tape as the character U+00B2, as in Latin-1, and the blank
        // at the end must be kept.
        QVERIFY(w.AppendTapeLine("x\xB2 "));
        QVERIFY(w.AppendTapeLine("= 5"));
        QCOMPARE(
            w.TapeBox->AllLines(), (QStringList { "2", QString("x") + QChar(0xB2) + " ", "= 5" }));
        w.RemoveLastTapeLine();
        QCOMPARE(w.TapeBox->AllLines(), (QStringList { "2", QString("x") + QChar(0xB2) + " " }));
        w.RemoveLastTapeLine();
        w.RemoveLastTapeLine();
        QCOMPARE(w.TapeBox->LineCount(), 0);
        // An empty text still counts as a line, so the count goes to 1 and the tape is no longer
        // empty.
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
        // Until the text is laid out the maximum may still be 0, and the next comparison would
        // pass as 0 against 0.
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

    void tapeCapacity()
    {
        TestCalc &w = Start();
        for (int i = 0; i < TapeView::kCapacity; ++i)
            w.TapeBox->AppendLine(QString::number(i));
        BoxAnswerer boxes;
        // The tape was filled through TapeBox with the numbers from 0 to kCapacity - 1. The
        // refused line must leave that last number in place, and one removal must make room again.
        QVERIFY(!w.AppendTapeLine("one too many"));
        QCOMPARE(boxes.seen, QStringList { "Quantora: Unable to insert a line." });
        QCOMPARE(w.TapeBox->LineCount(), TapeView::kCapacity);
        QCOMPARE(
            w.TapeBox->document()->lastBlock().text(), QString::number(TapeView::kCapacity - 1));
        w.RemoveLastTapeLine();
        QVERIFY(w.AppendTapeLine("fits again"));
    }

    void tapeKeyShrinksThenGrows()
    {
        TestCalc &w = Start();
        // The key switches the width between 184 and 395; the third press must bring back the
        // first size.
        w.ButtonTape->click();
        QCOMPARE(w.width(), 184);
        QCOMPARE(w.height(), 453);
        w.ButtonTape->click();
        QCOMPARE(w.width(), 395);
        w.ButtonTape->click();
        QCOMPARE(w.width(), 184);
    }

    void copyTape()
    {
        TestCalc &w = Start();
        for (const char *line : { "12", "+", "3", "= 15" })
            w.AppendTapeLine(line);
        // With nothing selected the whole tape is copied, and afterwards no selection is left and
        // the cursor stands at the start.
        w.ButtonCopy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("12\n+\n3\n= 15"));
        QVERIFY(!w.TapeBox->HasSelection());
        QCOMPARE(w.TapeBox->textCursor().position(), 0);

        // Positions count characters, with one for each line break, and the end is exclusive: 1 is
        // the 2 of "12", and 6 is the break after "3". A selection made beforehand stays after
        // copying.
        SelectTape(1, 6); // "2", "+", "3"
        w.ButtonCopy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("2\n+\n3"));
        QVERIFY(w.TapeBox->HasSelection());
    }

    void printToFile()
    {
        TestCalc &w = Start();
        for (const char *line : { "12", "+", "3", "= 15" })
            w.AppendTapeLine(line);
        // Starts as true so that the first print has to set it to false, which shows that the
        // function ran and that the window offered no selection range.
        bool rangeWasSelection = true;
        w.printDialog = [&](PrintTapeChoice &choice) {
            rangeWasSelection = choice.selectionRange;
            choice.printToFile = true;
            choice.selectionRange = false; // the file still gets only the selection
            return true;
        };
        w.ButtonPrint->click();
        QVERIFY(!rangeWasSelection);
        // The second print goes after the first, so the tape stands in the file twice.
        w.ButtonPrint->click();
        QCOMPARE(ReadFile("CALCULAT.TXT"),
            QByteArray("12\r\n+\r\n3\r\n= 15\r\n12\r\n+\r\n3\r\n= 15\r\n"));

        // Position 10 is the 5 of "= 15" and is left out, so the last line is cut to "= 1"; partly
        // selected lines are not widened to whole ones.
        SelectTape(1, 10); // from inside "12" to inside "= 15"
        QFile::remove("CALCULAT.TXT");
        w.ButtonPrint->click();
        QVERIFY(rangeWasSelection);
        QCOMPARE(ReadFile("CALCULAT.TXT"), QByteArray("2\r\n+\r\n3\r\n= 1\r\n"));
    }

    void printToFileErrorsAndActivation()
    {
        TestCalc &w = Start();
        w.AppendTapeLine("1");
        // A folder with the file's name makes opening it for writing fail.
        QVERIFY(QDir::current().mkdir("CALCULAT.TXT"));
        w.printDialog = [](PrintTapeChoice &choice) {
            choice.printToFile = true;
            return true;
        };
        BoxAnswerer boxes;
        w.ButtonPrint->click();
        // The box names the whole path.
        QCOMPARE(boxes.seen,
            QStringList { "Error: Error. Cannot open file "
                + QDir::current().filePath("CALCULAT.TXT") + "." });
        // The error box is a window of the program: coming back from it clears the choice.
        QTRY_VERIFY(!w.PrintChoice().printToFile);
    }

    void largeFileFlagSetAtActivation()
    {
        TestCalc &w = Start();
        QVERIFY(!w.TapeFileLarge());
        // One byte over the limit: 125001 sets the flag at an activation, while the 125000 used
        // further down clears it.
        WriteFile("CALCULAT.TXT", QByteArray(125001, 'a'));
        w.AppendTapeLine("7");
        w.printDialog = [](PrintTapeChoice &choice) {
            choice.printToFile = true;
            return true;
        };
        // Grown past the limit since the last activation: appended, not emptied.
        w.ButtonPrint->click();
        // The 3 added bytes are the 7 and its CR LF.
        QCOMPARE(ReadFile("CALCULAT.TXT").size(), 125001 + 3);

        VisitOtherWindow(&w);
        QVERIFY(w.TapeFileLarge());
        // With the flag set the print starts the file over, so the new line alone is left of it.
        w.ButtonPrint->click();
        QCOMPARE(ReadFile("CALCULAT.TXT"), QByteArray("7\r\n"));

        // A missing file leaves the flag as it was; a small one clears it.
        QFile::remove("CALCULAT.TXT");
        VisitOtherWindow(&w);
        QVERIFY(w.TapeFileLarge());
        WriteFile("CALCULAT.TXT", QByteArray(125000, 'a'));
        VisitOtherWindow(&w);
        QVERIFY(!w.TapeFileLarge());
    }

    void standardErrorBoxIsNoActivation()
    {
        TestCalc &w = Start();
        // The large file serves as a probe: it appears after the window's first activation, so the
        // flag would turn true if closing the error box were handled as another one.
        WriteFile("CALCULAT.TXT", QByteArray(125001, 'a'));
        BoxAnswerer boxes;
        ShowStandardError(&w, "'x' is not a valid floating point value");
        QCOMPARE(boxes.seen.size(), 1);
        QTRY_VERIFY(w.isActiveWindow());
        QTest::qWait(50);
        QVERIFY(!w.TapeFileLarge());
        // A real visit to another window does set the flag, which shows that the probe works.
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
        // The print click blocks while the dialog is open, so the timer has to be started before
        // it.
        QTimer::singleShot(50, &w, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QString("PrintTapeDialog"));
            auto *selection = dialog->findChild<QRadioButton *>("RangeSelection");
            sawSelectionRange = selection && selection->isChecked();
            // Holds on machines with and without printers: either the PDF entry is the current one
            // or the system has a printer to offer.
            QVERIFY(dialog->findChild<QComboBox *>("PrinterBox")->currentText()
                    == TPrintTapeDialog::PdfPrinterName()
                || !QPrinterInfo::availablePrinterNames().isEmpty());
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
            // An empty printer name together with a PDF path sends the tape to that PDF.
            choice.printer.clear();
            choice.pdfFile = pdf;
            return true;
        };
        w.ButtonPrint->click();
        const QByteArray bytes = ReadFile(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        // 300 lines of 11 px text do not fit on one page.
        QVERIFY(bytes.count("/Type /Page") - bytes.count("/Type /Pages") >= 2);
        QVERIFY(!QFile::exists("CALCULAT.TXT"));
    }

    // The schedule prints to the same file by the window's rule: a file grown past the limit
    // since the window's last activation is appended to, one already past it then is restarted.
    void scheduleFollowsTheWindowsFileRule()
    {
        TestCalc &w = Start();
        LoanTerms terms;
        terms.principal = 1200;
        terms.payment = 100;
        terms.periodIndex = 3;
        terms.periods = 12;
        const ScheduleResult made = MakeLoanSchedule(terms);
        // The lambda below dereferences the schedule, so it must exist before going on.
        QVERIFY(made.schedule);
        const QByteArray big(125001, 'a');
        WriteFile("CALCULAT.TXT", big);
        // Builds a new schedule form for each print, ticks the file box in its dialog and compares
        // the label without the & that marks its shortcut key.
        auto printToFile = [&] {
            TScheduleForm schedule(w, terms, *made.schedule, &w);
            schedule.show();
            QString shownPath;
            QTimer::singleShot(50, &w, [&] {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                auto *box = dialog->findChild<QCheckBox *>("PrintToFileBox");
                shownPath = box->text().remove('&');
                box->setChecked(true);
                dialog->accept();
            });
            schedule.findChild<QPushButton *>("SchedulePrintButton")->click();
            QCOMPARE(shownPath,
                "Append to " + QDir::current().filePath("CALCULAT.TXT") + " instead of printing");
        };
        printToFile();
        const QByteArray appended = ReadFile("CALCULAT.TXT");
        QVERIFY2(appended.startsWith(big) && appended.size() > big.size(),
            qPrintable(QString("the file was restarted: %1 bytes").arg(appended.size())));

        // The file has been over the limit since before this visit, so the activation sets the
        // flag and the next print starts the file over.
        VisitOtherWindow(&w);
        QVERIFY(w.TapeFileLarge());
        printToFile();
        const QByteArray restarted = ReadFile("CALCULAT.TXT");
        QVERIFY(!restarted.startsWith("a"));
        // The same schedule is printed both times, so the restarted file must be as long as the
        // part that the first print added.
        QCOMPARE(restarted.size(), appended.size() - big.size());
    }

    // Started by the desktop or by D-Bus activation the program runs in "/": the file goes to
    // the home folder, and the print dialog says so.
    void rootFolderSendsTheFileHome()
    {
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", workDir->path().toLocal8Bit());
        // Noted beforehand so that a file which was already there is neither blamed on the program
        // nor deleted.
        const bool rootFileExisted = QFile::exists("/CALCULAT.TXT");
        QDir::setCurrent("/");
        TestCalc &w = Start();
        w.AppendTapeLine("7");
        QString offered, offeredPdf;
        w.printDialog = [&](PrintTapeChoice &choice) {
            offered = choice.tapeFile;
            offeredPdf = choice.pdfFile;
            choice.printToFile = true;
            return true;
        };
        w.ButtonPrint->click();
        // The outcome is stored, the stray file removed and HOME put back before the first check,
        // because a failing check leaves the function at once.
        const bool rootFileMade = !rootFileExisted && QFile::exists("/CALCULAT.TXT");
        if (rootFileMade)
            QFile::remove("/CALCULAT.TXT");
        qputenv("HOME", oldHome);
        const QString home = QDir(workDir->path()).filePath("CALCULAT.TXT");
        QVERIFY2(!rootFileMade, "written into /");
        QCOMPARE(offered, home);
        QCOMPARE(offeredPdf, QDir(workDir->path()).filePath("CALCULAT.PDF"));
        QCOMPARE(ReadFile(home), QByteArray("7\r\n"));
    }
};

QTEST_MAIN(TstCalcTape)
#include "tst_CalcTape.moc"
