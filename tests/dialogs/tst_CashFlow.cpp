// SPDX-License-Identifier: GPL-3.0-or-later
// The Cash Flow dialog's wiring: the table's keys, paste, Solve into the fields and onto the
// tape, a refused Solve that changes nothing, and Save and Open of the flows.
#include "dialogs/CashFlow.h"

#include "core/CashFlowSolve.h"
#include "dialogs/CashFlowTable.h"
#include "support/BoxAnswerer.h"
#include "support/Files.h"
#include "support/RecordingHost.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <memory>

namespace {

constexpr int kMonthly = 3;

} // namespace

class TestCashFlow : public QObject
{
    Q_OBJECT

private:
    RecordingHost host;
    std::unique_ptr<TCashFlowForm> form;

    void Open()
    {
        host.tape.lines.clear();
        form = std::make_unique<TCashFlowForm>(host, nullptr);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    CashFlowTable *Table() { return form->Table(); }
    QString Cell(int row, int column) { return Table()->item(row, column)->text(); }
    QString Shown(const char *field)
    {
        return QString::fromStdString(form->findChild<NumberField *>(field)->Text());
    }
    QStringList Tape()
    {
        QStringList lines;
        for (const std::string &line : host.tape.lines)
            lines << QString::fromStdString(line);
        return lines;
    }
    std::optional<ShownBox> Click(const char *button)
    {
        return AnswerBox([&] { form->findChild<QPushButton *>(button)->click(); });
    }
    // Keys go where the keyboard sends them: the cell's editor while one is open.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        QCoreApplication::processEvents();
    }
    void Type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    }

private slots:
    void init() { Open(); }

    // Typing a flow, Enter to the next row, Insert, Delete, Tab to the count.
    void tableKeys()
    {
        QCOMPARE(QApplication::focusWidget(), Table());
        QCOMPARE(Table()->rowCount(), CashFlowTable::kStartRows);
        Type("-1000");
        Key(Qt::Key_Return);
        QCOMPARE(Table()->currentRow(), 1);
        Type("300");
        Key(Qt::Key_Tab); // commits the amount, on to the count
        Type("3");
        Key(Qt::Key_Return);
        QCOMPARE(Cell(0, 0), QString("-1000"));
        QCOMPARE(Cell(1, 0), QString("300"));
        QCOMPARE(Cell(1, 1), QString("3"));
        QCOMPARE(Table()->currentRow(), 2);

        Table()->setCurrentCell(1, 0);
        Key(Qt::Key_Insert);
        QCOMPARE(Table()->currentRow(), 1);
        QCOMPARE(Cell(1, 0), QString());
        QCOMPARE(Cell(2, 0), QString("300"));
        QCOMPARE(Table()->verticalHeaderItem(2)->text(), QString("CF2"));
        Key(Qt::Key_Delete);
        QCOMPARE(Cell(1, 0), QString("300"));
        QCOMPARE(Table()->verticalHeaderItem(1)->text(), QString("CF1"));
        // CF0's row stays, emptied; its count cannot be typed.
        Table()->setCurrentCell(0, 0);
        Key(Qt::Key_Delete);
        QCOMPARE(Cell(0, 0), QString());
        QCOMPARE(Cell(1, 0), QString("300"));
        QVERIFY(!(Table()->item(0, 1)->flags() & Qt::ItemIsEditable));

        Key(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("CFRateEnter"));
    }

    // Rates may fall: a minus enters at the start of a rate field, nowhere else, and letters
    // stay out.
    void rateFieldsTakeALeadingMinus()
    {
        NumberField *rate = form->findChild<NumberField *>("CFReinvestEnter");
        rate->setFocus();
        Type("-2x.5-");
        QCOMPARE(QString::fromStdString(rate->FirstLine()), QString("-2.5"));
    }

    // Ctrl+V pastes two columns from the current row; Ctrl+C copies rows the same way.
    void pasteAndCopy()
    {
        QApplication::clipboard()->setText("-1000\n300\t3\n400\n");
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Cell(0, 0), QString("-1000"));
        QCOMPARE(Cell(1, 1), QString("3"));
        QCOMPARE(Cell(2, 0), QString("400"));
        Table()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 1), true);
        Key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("-1000\n300\t3\n400\n"));

        // A paste past the last row grows the table; one of 2,000 rows fits.
        QString many;
        for (int i = 0; i < 2000; ++i)
            many += "5\t2\n";
        Table()->setCurrentCell(3, 0);
        form->PasteFlows(many);
        QCOMPARE(Table()->rowCount(), 2004);
        QCOMPARE(Cell(2002, 1), QString("2"));
    }

    // A spreadsheet's minus sign and narrow no-break space read as "-" and a blank.
    void pasteOfUnicodeMarks()
    {
        const std::optional<ShownBox> box =
            AnswerBox([&] { form->PasteFlows(QString::fromUtf8("\u22121\u202F000\n300")); });
        QVERIFY2(!box, box ? qPrintable(box->text) : "");
        QCOMPARE(Cell(0, 0), QString("-1 000"));
        QCOMPARE(Cell(1, 0), QString("300"));
    }

    void badPasteNamesTheLineAndChangesNothing()
    {
        form->PasteFlows("-1000\n300");
        const std::optional<ShownBox> box = AnswerBox([&] { form->PasteFlows("-5\n7\n1,2x\n"); });
        QVERIFY(box);
        QCOMPARE(box->caption, QString("Quantora"));
        QVERIFY2(box->text.startsWith("Line 3 of the pasted text"), qPrintable(box->text));
        QCOMPARE(Cell(0, 0), QString("-1000"));
        QCOMPARE(Cell(1, 0), QString("300"));
    }

    void solveWritesFieldsNoteAndTape()
    {
        form->PasteFlows("-100\n230\n-132");
        form->findChild<NumberField *>("CFRateEnter")->SetWholeText("120");
        form->findChild<QComboBox *>("CFDropDownBox")->setCurrentIndex(kMonthly);
        QVERIFY(!Click("CFSolveButton"));
        QCOMPARE(Shown(kCFIrrShow), QString("10.000000\n20.000000"));
        QCOMPARE(Shown(kCFIrrYearShow), QString("120.000000\n240.000000"));
        QCOMPARE(Shown(kCFNpvShow), QString("0.00"));
        QCOMPARE(form->findChild<QLabel *>("CFNoteLabel")->text(), QString(kCashFlowSeveralRates));
        QCOMPARE(Tape().first(), QString("------- Cash Flow -------"));
        QVERIFY(Tape().contains("Payment Period: Monthly"));
        QVERIFY(Tape().contains("CF2: -132"));
        QVERIFY(Tape().contains("IRR per Year (%): 240.000000"));
    }

    // A refused Solve shows its box and leaves the fields, the note and the tape as they were.
    void refusedSolveChangesNothing()
    {
        form->PasteFlows("-100\n110");
        form->findChild<NumberField *>("CFRateEnter")->SetWholeText("5");
        QVERIFY(!Click("CFSolveButton"));
        const QString npv = Shown(kCFNpvShow);
        const int lines = Tape().size();
        Table()->setCurrentCell(0, 0);
        form->PasteFlows("100\n110");
        const std::optional<ShownBox> box = Click("CFSolveButton");
        QVERIFY(box);
        QCOMPARE(box->caption, QString("ERROR!"));
        QCOMPARE(box->text, QString(kCashFlowOneSign));
        QCOMPARE(Shown(kCFNpvShow), npv);
        QCOMPARE(Tape().size(), lines);
    }

    // Saved, replaced only when the user says yes, and opened back into a fresh table.
    void saveAndOpen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("flows.csv");
        form->ChooseSaveFile = [&] { return path; };
        form->ChooseOpenFile = [&] { return path; };
        form->PasteFlows("-1000.5\n300\t3\n400");
        QVERIFY(!Click("CFSaveButton"));
        QCOMPARE(ReadFile(path), QByteArray("Amount,Count\r\n-1000.5,1\r\n300,3\r\n400,1\r\n"));

        form->PasteFlows("-7\n8");
        {
            BoxAnswerer no({ "No" });
            form->findChild<QPushButton *>("CFSaveButton")->click();
            QCOMPARE(no.seen.size(), 1);
            QVERIFY(no.seen.first().startsWith("Confirm: "));
        }
        QCOMPARE(ReadFile(path), QByteArray("Amount,Count\r\n-1000.5,1\r\n300,3\r\n400,1\r\n"));

        Open();
        form->ChooseOpenFile = [&] { return path; };
        QVERIFY(!Click("CFOpenButton"));
        QCOMPARE(Cell(0, 0), QString("-1000.5"));
        QCOMPARE(Cell(1, 0), QString("300"));
        QCOMPARE(Cell(1, 1), QString("3"));
        QCOMPARE(Cell(2, 0), QString("400"));
        QCOMPARE(Cell(3, 0), QString());

        WriteFile(path, "Amount,Count\r\n-5,1\r\nfive,2\r\n");

        const std::optional<ShownBox> box = Click("CFOpenButton");
        QVERIFY(box);
        QCOMPARE(box->caption, QString("Error"));
        QVERIFY2(box->text.contains("Line 3 of the file"), qPrintable(box->text));
        QCOMPARE(Cell(0, 0), QString("-1000.5"));
    }
};

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QApplication app(argc, argv);
    TestCashFlow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CashFlow.moc"
