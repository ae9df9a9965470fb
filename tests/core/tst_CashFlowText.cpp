// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CashFlowText.h"

#include <QtTest>

#include <clocale>

namespace {

// Checks how flows are read from pasted text and how they are written to and read from CSV. The
// paste tests run a table of texts through ReadFlowPaste, and the CSV tests pass rows through
// FlowsCsv and ReadFlowsCsv. Rows are flattened to "amount|count" so that whole results compare as
// string lists; a blank count leaves nothing after the bar. Amounts are compared as text, so a
// change of decimal mark or a lost grouping sign shows up.
QStringList RowsOf(const FlowRowsRead &read)
{
    QStringList rows;
    for (const CashFlowRowText &row : read.rows)
        rows << QString::fromStdString(row.amount + "|" + row.count);
    return rows;
}

} // namespace

class tst_CashFlowText : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the decimal mark and whether the paste starts at the initial flow, as both
    // change how the same text is read. Where an error is expected the row list is empty, even if
    // earlier lines were good.
    void paste_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<bool>("atInitial");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("error");
        QTest::newRow("one column, CR LF, blank lines")
            << "-1000\r\n300\r\n\r\n 400 \r\n"
            << "." << true << QStringList { "-1000|", "300|", "400|" } << "";
        QTest::newRow("two columns by tab")
            << "-1000\t1\n300\t3\n400"
            << "." << true << QStringList { "-1000|1", "300|3", "400|" } << "";
        // With the full stop as decimal mark a comma can separate the columns. "300,3" cannot be a
        // grouped number, as a group has three digits, so 3 is the count.
        QTest::newRow("two columns by comma")
            << "300,3\n-50.5,12"
            << "." << false << QStringList { "300|3", "-50.5|12" } << "";
        // "1,500" could also be amount 1 with the valid count 1500; grouping wins, and the line
        // stays one amount.
        QTest::newRow("grouped amounts, one column")
            << "-1,000,000\n1,500\n2,000.50\t3"
            << "." << true << QStringList { "-1,000,000|", "1,500|", "2,000.50|3" } << "";
        // The marks change roles: full stops group, the comma is the decimal mark, and a semicolon
        // separates the count.
        QTest::newRow("grouped where the comma is the mark")
            << "-1.000.000\n1.500,25;2"
            << "," << true << QStringList { "-1.000.000|", "1.500,25|2" } << "";
        QTest::newRow("comma is the mark: one column")
            << "-1000,5\n300,25"
            << "," << true << QStringList { "-1000,5|", "300,25|" } << "";
        QTest::newRow("semicolons where the comma is the mark")
            << "-1000,5;1\n300,25;4"
            << "," << true << QStringList { "-1000,5|1", "300,25|4" } << "";
        QTest::newRow("a word names its line")
            << "-1000\n300\nabc\n400"
            << "." << true << QStringList {}
            << "Line 3 of the pasted text is not an amount, or an amount and a count from 1 to "
               "9,999: 'abc'.";
        QTest::newRow("count out of range")
            << "-1000\n300\t10000"
            << "." << false << QStringList {}
            << "Line 2 of the pasted text is not an amount, or an amount and a count from 1 to "
               "9,999: '300\t10000'.";
        QTest::newRow("three columns")
            << "1\t2\t3"
            << "." << false << QStringList {}
            << "Line 1 of the pasted text is not an amount, or an amount and a count from 1 to "
               "9,999: '1\t2\t3'.";
        // The first line is the initial flow here, which can occur only once, so a count of 2 is
        // refused. With atInitial false a first line may have a larger count, as in the comma row
        // above with 300 and 3.
        QTest::newRow("the initial flow repeated")
            << "-1000\t2\n300"
            << "." << true << QStringList {}
            << "Line 1 of the pasted text is not an amount, or an amount and a count from 1 to "
               "9,999: '-1000\t2'.";
        QTest::newRow("nothing") << "\n \n"
                                 << "." << false << QStringList {}
                                 << "The pasted text holds no flows.";
    }
    void paste()
    {
        QFETCH(QString, text);
        QFETCH(QString, decimal);
        QFETCH(bool, atInitial);
        QFETCH(QStringList, rows);
        QFETCH(QString, error);
        const FlowRowsRead read =
            ReadFlowPaste(text.toStdString(), decimal.at(0).toLatin1(), atInitial);
        QCOMPARE(RowsOf(read), rows);
        QCOMPARE(QString::fromStdString(read.error), error);
    }

    // Written with "." whatever the system's mark, read back as the same rows in either.
    void csvRoundTrip()
    {
        // The blank row is left out of the file, a blank count is written as 1, and a count of 1
        // is read back as blank. That is why the last row returns as "0,1|" although it went in
        // with the count "1".
        const std::vector<CashFlowRowText> rows = { { "-1000,5", "" }, { "300,25", "3" },
            { "", "" }, { "0,1", "1" } };
        const FlowsCsvText csv = FlowsCsv(rows, ',');
        QCOMPARE(QString::fromStdString(csv.text),
            QString("Amount,Count\r\n-1000.5,1\r\n300.25,3\r\n0.1,1\r\n"));
        QCOMPARE(
            RowsOf(ReadFlowsCsv(csv.text, ',')), (QStringList { "-1000,5|", "300,25|3", "0,1|" }));
        // The same file read for the other decimal mark: only the mark in the amounts differs.
        QCOMPARE(
            RowsOf(ReadFlowsCsv(csv.text, '.')), (QStringList { "-1000.5|", "300.25|3", "0.1|" }));
    }

    void csvFaults()
    {
        QCOMPARE(QString::fromStdString(FlowsCsv({ { "-10", "" }, { "x1", "" } }, '.').error),
            QString("'x1' is not a valid floating point value"));
        QCOMPARE(
            QString::fromStdString(ReadFlowsCsv("Amount,Count\r\n-10,1\r\n5;3\r\n", '.').error),
            QString("Line 3 of the file is not an amount, or an amount and a count from 1 to "
                    "9,999: '5;3'."));
        // The file's mark is the full stop: a comma amount is two columns.
        QVERIFY(!ReadFlowsCsv("Amount,Count\r\n-10,5,1\r\n", ',').error.empty());
        // A header without rows is reported as an error, not returned as an empty list.
        QCOMPARE(QString::fromStdString(ReadFlowsCsv("Amount,Count\r\n", '.').error),
            QString("The file holds no flows."));
    }
};

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    tst_CashFlowText test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CashFlowText.moc"
