// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DividendSolve.h"

#include <QTest>

#include <clocale>

// Checks that SolveDividend finds a dividend, price per share or yield from the other two typed
// texts. The item chosen decides which field is written, and the declaration here lets that choice
// travel as a QTest column. Rows fall into three groups: solved, refused because an input is
// missing, and stopped by unreadable text or a division by zero. Solved rows expect one field
// write and a tape of all three values; the other two groups expect a message and neither writes
// nor tape.
Q_DECLARE_METATYPE(DividendItem)

class TestDividendSolve : public QObject
{
    Q_OBJECT
private slots:
    void solves_data();
    void solves();
    void missingInput_data();
    void missingInput();
    void faults_data();
    void faults();
};

// Joins the tape into one string, so a single comparison covers the text, number and order of
// lines. It relies on no tape line containing '|' itself.
static QString Joined(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list.join('|');
}

// The yield is a percentage: 1.25 / 23 x 100 = 5.43478. Solved money gets two decimals, a solved
// yield drops trailing zeros, and the two given values appear on the tape as typed.
void TestDividendSolve::solves_data()
{
    QTest::addColumn<QString>("dividend");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("yield");
    QTest::addColumn<DividendItem>("selected");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("tape");

    // The yield field keeps 7 characters, rounded, and the tape shows what the field holds.
    QTest::newRow("yield rounded to the field")
        << "1.25"
        << "23"
        << "" << DividendItem::Yield << "YieldEnter"
        << "5.43478"
        << "------ Dividend ------|Dividend ($): 1.25|Price per Share ($): 23|Yield (%): 5.43478";
    QTest::newRow("whole yield")
        << "3"
        << "60"
        << "" << DividendItem::Yield << "YieldEnter"
        << "5"
        << "------ Dividend ------|Dividend ($): 3|Price per Share ($): 60|Yield (%): 5";
    QTest::newRow("a third")
        << "1"
        << "3"
        << "" << DividendItem::Yield << "YieldEnter"
        << "33.3333"
        << "------ Dividend ------|Dividend ($): 1|Price per Share ($): 3|Yield (%): 33.3333";
    // 2 / 5 x 100 = 40. The price is money, so it is padded to 40.00, while a whole yield stays a
    // bare "5".
    QTest::newRow("price")
        << "2"
        << ""
        << "5" << DividendItem::Price << "PriceEnter"
        << "40.00"
        << "------ Dividend ------|Dividend ($): 2|Price per Share ($): 40.00|Yield (%): 5";
    // 50 x 4 / 100 = 2, the same relation turned round to give the dividend.
    QTest::newRow("dividend")
        << ""
        << "50"
        << "4" << DividendItem::Dividend << "DivEnter"
        << "2.00"
        << "------ Dividend ------|Dividend ($): 2.00|Price per Share ($): 50|Yield (%): 4";
    // Ten digits, the separator and two decimals come to exactly 13 characters, so nothing has to
    // be rounded away.
    QTest::newRow("ten digit price fills 13")
        << "1234567890"
        << ""
        << "100" << DividendItem::Price << "PriceEnter"
        << "1234567890.00"
        << "------ Dividend ------|Dividend ($): 1234567890|Price per Share ($): "
           "1234567890.00|Yield (%): 100";
    // With two decimals the price would take 14 characters. One decimal is given up and the whole
    // part stays complete.
    QTest::newRow("eleven digit price keeps its digits")
        << "12345678901"
        << ""
        << "100" << DividendItem::Price << "PriceEnter"
        << "12345678901.0"
        << "------ Dividend ------|Dividend ($): 12345678901|Price per Share ($): "
           "12345678901.0|Yield (%): 100";
    // Cutting the text at seven characters would leave 66.6666; rounding gives 66.6667.
    QTest::newRow("a yield is rounded to its field, not cut")
        << "2"
        << "3"
        << "" << DividendItem::Yield << "YieldEnter"
        << "66.6667"
        << "------ Dividend ------|Dividend ($): 2|Price per Share ($): 3|Yield (%): 66.6667";
    // "0.0" is not the text "0", so it passes the check for missing input and is solved as a true
    // zero: 0 / 20 x 100 = 0.
    QTest::newRow("dividend 0.0 gives yield 0")
        << "0.0"
        << "20"
        << "" << DividendItem::Yield << "YieldEnter"
        << "0"
        << "------ Dividend ------|Dividend ($): 0.0|Price per Share ($): 20|Yield (%): 0";
    // Re-solving from a cut yield gives the price back only to 7 characters' precision.
    QTest::newRow("price from a cut yield") << "1.25"
                                            << "23"
                                            << "5.43478" << DividendItem::Price << "PriceEnter"
                                            << "23.00"
                                            << "------ Dividend ------|Dividend ($): 1.25|Price "
                                               "per Share ($): 23.00|Yield (%): 5.43478";
    // The number is read without its surrounding spaces, but the tape repeats the text as typed,
    // spaces included.
    QTest::newRow("spaces around are read")
        << " 1.25 "
        << "23"
        << "" << DividendItem::Yield << "YieldEnter"
        << "5.43478"
        << "------ Dividend ------|Dividend ($):  1.25 |Price per Share ($): 23|Yield (%): 5.43478";
}

// Only the selected field may be written, even when it already held text, as in the row that
// solves the price again from 5.43478.
void TestDividendSolve::solves()
{
    QFETCH(QString, dividend);
    QFETCH(QString, price);
    QFETCH(QString, yield);
    QFETCH(DividendItem, selected);
    QFETCH(QString, field);
    QFETCH(QString, result);
    QFETCH(QString, tape);
    // The members are filled by position: dividend, price, yield, item, separator. The first three
    // are all strings, so swapping two of them would still compile.
    const DialogOutcome out = SolveDividend(
        { dividend.toStdString(), price.toStdString(), yield.toStdString(), selected, '.' });
    QCOMPARE(out.message.box, DialogMessage::Box::None);
    // Must come before the indexing below: a failed comparison returns from the slot, so writes[0]
    // is not touched when the list is empty.
    QCOMPARE(out.writes.size(), size_t(1));
    QCOMPARE(QString::fromStdString(out.writes[0].field), field);
    QCOMPARE(QString::fromStdString(out.writes[0].text), result);
    QVERIFY(!out.writes[0].wholeText);
    QCOMPARE(Joined(out.tapeLines), tape);
}

// Both inputs of the chosen item are required, and the message names those two fields. The field
// being solved may be empty without causing a refusal. An input of "0" counts as missing, just
// like empty text.
void TestDividendSolve::missingInput_data()
{
    QTest::addColumn<QString>("dividend");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("yield");
    QTest::addColumn<DividendItem>("selected");
    QTest::addColumn<QString>("message");

    const QString forDividend =
        "You must enter non-zero values in the \"Yield\" and \"Price per Share\" fields.";
    const QString forPrice =
        "You must enter non-zero values in the \"Yield\" and \"Dividend\" fields.";
    const QString forYield =
        "You must enter non-zero values in the \"Dividend\" and \"Price per Share\" fields.";
    QTest::newRow("dividend: no yield") << ""
                                        << "50"
                                        << "" << DividendItem::Dividend << forDividend;
    // The yield is given, so the price "0" alone causes the refusal. The message still names both
    // fields, not only the one at fault.
    QTest::newRow("dividend: price 0") << ""
                                       << "0"
                                       << "4" << DividendItem::Dividend << forDividend;
    QTest::newRow("price: no dividend") << ""
                                        << ""
                                        << "5" << DividendItem::Price << forPrice;
    QTest::newRow("price: yield 0") << "2"
                                    << ""
                                    << "0" << DividendItem::Price << forPrice;
    QTest::newRow("yield: dividend 0") << "0"
                                       << "20"
                                       << "" << DividendItem::Yield << forYield;
    QTest::newRow("yield: nothing") << ""
                                    << ""
                                    << "" << DividendItem::Yield << forYield;
}

// Missing input uses the Error box, while faults in reading or arithmetic use the Standard box.
void TestDividendSolve::missingInput()
{
    QFETCH(QString, dividend);
    QFETCH(QString, price);
    QFETCH(QString, yield);
    QFETCH(DividendItem, selected);
    QFETCH(QString, message);
    const DialogOutcome out = SolveDividend(
        { dividend.toStdString(), price.toStdString(), yield.toStdString(), selected, '.' });
    QCOMPARE(out.message.box, DialogMessage::Box::Error);
    QCOMPARE(QString::fromStdString(out.message.text), message);
    QVERIFY(out.writes.empty());
    QVERIFY(out.tapeLines.empty());
}

// These texts get past the check for missing input, which compares text with "0", and fail later,
// in the reading or in the division.
void TestDividendSolve::faults_data()
{
    QTest::addColumn<QString>("dividend");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("yield");
    QTest::addColumn<DividendItem>("selected");
    QTest::addColumn<QString>("message");

    // The price "0.0" counts as entered, so the division 1 / 0 is really attempted. A price typed
    // as "0" would give the missing-input message instead.
    QTest::newRow("price 0.0 divides by zero")
        << "1"
        << "0.0"
        << "" << DividendItem::Yield << "Floating point division by zero";
    // "00" is likewise not the text "0", but its value is zero, and here the yield is the divisor.
    QTest::newRow("yield 00 divides by zero")
        << "1"
        << ""
        << "00" << DividendItem::Price << "Floating point division by zero";
    // The whole text is converted, so a second line makes the field unreadable.
    QTest::newRow("two lines") << "1.25\n3"
                               << "23"
                               << "" << DividendItem::Yield
                               << "'1.25\n3' is not a valid floating point value";
    QTest::newRow("letters") << "1"
                             << "2x"
                             << "" << DividendItem::Yield
                             << "'2x' is not a valid floating point value";
    // The yield is about to be replaced, yet its old text is still read first, so leftovers in
    // that field stop the solve.
    QTest::newRow("solved field is read too")
        << "1"
        << "23"
        << "abc" << DividendItem::Yield << "'abc' is not a valid floating point value";
}

// No fault may leave a partial result: even when the division itself fails, there is no write and
// no tape line.
void TestDividendSolve::faults()
{
    QFETCH(QString, dividend);
    QFETCH(QString, price);
    QFETCH(QString, yield);
    QFETCH(DividendItem, selected);
    QFETCH(QString, message);
    const DialogOutcome out = SolveDividend(
        { dividend.toStdString(), price.toStdString(), yield.toStdString(), selected, '.' });
    QCOMPARE(out.message.box, DialogMessage::Box::Standard);
    QCOMPARE(QString::fromStdString(out.message.text), message);
    QVERIFY(out.writes.empty());
    QVERIFY(out.tapeLines.empty());
}

int main(int argc, char **argv)
{
    // Fixes the decimal point of the C library for the whole run; the rows use a full stop and
    // pass '.' as the separator.
    std::setlocale(LC_ALL, "C");
    TestDividendSolve test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DividendSolve.moc"
