// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/InterestSolve.h"

#include <QTest>

#include <clocale>

// Checks the conversion between a nominal and an actual interest rate for a given compounding
// period. Each case passes both rate texts, a period index and the item to solve for to
// SolveInterest(), then inspects the outcome it returns. A solved case has no message, exactly one
// field write and a tape report; missing input gives an Error box and a fault during the
// calculation a Standard box, both without writes or tape lines. Declaring InterestItem as a
// metatype lets it travel through the test table columns.
Q_DECLARE_METATYPE(InterestItem)

namespace {

// The values are passed on as plain indexes, so their order matters: Annual is 0 and Weekly is 6.
// Moving one would select another compounding period.
enum Period { Annual, Day360, Day365, Monthly, Quarterly, SemiAnnual, Weekly };

// Puts the whole tape into one comparable string. The expected texts end in '|' because the report
// closes with an empty line.
QString Joined(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list.join('|');
}

} // namespace

class TestInterestSolve : public QObject
{
    Q_OBJECT
private slots:
    void solves_data();
    void solves();
    void missingInput();
    void faults_data();
    void faults();
};

void TestInterestSolve::solves_data()
{
    QTest::addColumn<QString>("nominal");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<int>("period");
    QTest::addColumn<InterestItem>("selected");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("tape");

    // Twelve periods of 1% give 1.01^12 = 1.126825, or 12.6825%, shown with three significant
    // digits as 12.7.
    QTest::newRow("actual monthly")
        << "12"
        << "" << int(Monthly) << InterestItem::Actual << "12.7"
        << "Nominal Rate (%): 12|Compounding Period: Monthly|Actual Rate (%): 12.7|";
    // The inverse of the row above: 12.68 solves to about 11.998, which rounds to 12.0 and loses
    // its trailing zero.
    QTest::newRow("nominal monthly")
        << ""
        << "12.68" << int(Monthly) << InterestItem::Nominal << "12"
        << "Nominal Rate (%): 12|Compounding Period: Monthly|Actual Rate (%): 12.68|";
    QTest::newRow("actual daily 365")
        << "5"
        << "" << int(Day365) << InterestItem::Actual << "5.13"
        << "Nominal Rate (%): 5|Compounding Period: Day (365)|Actual Rate (%): 5.13|";
    // The fourth root of 1.1 is about 1.02411, and four times 2.411% gives 9.65.
    QTest::newRow("nominal quarterly")
        << ""
        << "10" << int(Quarterly) << InterestItem::Nominal << "9.65"
        << "Nominal Rate (%): 9.65|Compounding Period: Quarterly|Actual Rate (%): 10|";
    // 1.05^2 gives exactly 10.25%, halfway between two results of three digits; 10.3 is expected.
    QTest::newRow("actual semi-annual")
        << "10"
        << "" << int(SemiAnnual) << InterestItem::Actual << "10.3"
        << "Nominal Rate (%): 10|Compounding Period: Semi-Annual|Actual Rate (%): 10.3|";
    QTest::newRow("annual is whole")
        << "10"
        << "" << int(Annual) << InterestItem::Actual << "10"
        << "Nominal Rate (%): 10|Compounding Period: Annual|Actual Rate (%): 10|";
    // Only the solved rate is reformatted, so the tape shows 1000 for the source and 1E3 for the
    // result.
    QTest::newRow("1000 is scientific")
        << "1000"
        << "" << int(Annual) << InterestItem::Actual << "1E3"
        << "Nominal Rate (%): 1000|Compounding Period: Annual|Actual Rate (%): 1E3|";
    // This row and the next fix where small results switch from plain to scientific notation.
    QTest::newRow("small plain")
        << "0.000123"
        << "" << int(Annual) << InterestItem::Actual << "0.000123"
        << "Nominal Rate (%): 0.000123|Compounding Period: Annual|Actual Rate (%): 0.000123|";
    QTest::newRow("tiny scientific")
        << "0.0000123"
        << "" << int(Annual) << InterestItem::Actual << "1.23E-5"
        << "Nominal Rate (%): 0.0000123|Compounding Period: Annual|Actual Rate (%): 1.23E-5|";
    QTest::newRow("source as typed")
        << "12.50"
        << "" << int(Weekly) << InterestItem::Actual << "13.3"
        << "Nominal Rate (%): 12.50|Compounding Period: Weekly|Actual Rate (%): 13.3|";
    // A source of "0" counts as entered; only an empty first line is refused, as missingInput()
    // shows.
    QTest::newRow("zero source is accepted")
        << ""
        << "0" << int(Day360) << InterestItem::Nominal << "0"
        << "Nominal Rate (%): 0|Compounding Period: Day (360)|Actual Rate (%): 0|";
    // Only the first line of the source is read; the target is neither tested nor read.
    QTest::newRow("source first line only")
        << "12\nxyz"
        << "junk\nmore" << int(Monthly) << InterestItem::Actual << "12.7"
        << "Nominal Rate (%): 12|Compounding Period: Monthly|Actual Rate (%): 12.7|";
}

void TestInterestSolve::solves()
{
    QFETCH(QString, nominal);
    QFETCH(QString, actual);
    QFETCH(int, period);
    QFETCH(InterestItem, selected);
    QFETCH(QString, result);
    QFETCH(QString, tape);
    const DialogOutcome out =
        SolveInterest({ nominal.toStdString(), actual.toStdString(), period, selected, '.' });
    QCOMPARE(out.message.box, DialogMessage::Box::None);
    // Checked before the element is used, since the lines below index it without a test of their
    // own.
    QCOMPARE(out.writes.size(), size_t(1));
    // The write goes to the field being solved for, not to the one that was read.
    QCOMPARE(out.writes[0].field,
        std::string(selected == InterestItem::Actual ? "ActualRateEnter" : "NominalRateEnter"));
    QCOMPARE(QString::fromStdString(out.writes[0].text), result);
    QVERIFY(out.writes[0].wholeText);
    QCOMPARE(Joined(out.tapeLines), tape);
}

void TestInterestSolve::missingInput()
{
    // The filled target doesn't make up for the empty source.
    const DialogOutcome noNominal = SolveInterest({ "", "12", Monthly, InterestItem::Actual, '.' });
    QCOMPARE(noNominal.message.box, DialogMessage::Box::Error);
    QCOMPARE(noNominal.message.text,
        std::string("You must enter a value in the \"Nominal Rate\" field."));
    QVERIFY(noNominal.writes.empty() && noNominal.tapeLines.empty());

    // The first line of the source is empty, so the 5 on the second line doesn't count as input.
    const DialogOutcome noActual =
        SolveInterest({ "12", "\n5", Monthly, InterestItem::Nominal, '.' });
    QCOMPARE(noActual.message.box, DialogMessage::Box::Error);
    QCOMPARE(
        noActual.message.text, std::string("You must enter a value in the \"Actual Rate\" field."));
    QVERIFY(noActual.writes.empty() && noActual.tapeLines.empty());
}

void TestInterestSolve::faults_data()
{
    QTest::addColumn<QString>("nominal");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<InterestItem>("selected");
    QTest::addColumn<QString>("message");

    QTest::newRow("source not a number")
        << "1.2.3"
        << "" << InterestItem::Actual << "'1.2.3' is not a valid floating point value";
    QTest::newRow("actual not a number")
        << ""
        << "abc" << InterestItem::Nominal << "'abc' is not a valid floating point value";
    // 1e41 % is 1e39, beyond the 6-byte real.
    QTest::newRow("beyond the 6-byte range")
        << ""
        << "1e41" << InterestItem::Nominal << "Floating point overflow";
    // The growth factor is about 8.3E296, and its twelfth power is near 1E3563, far beyond a
    // double.
    QTest::newRow("power overflows") << "1e300"
                                     << "" << InterestItem::Actual << "Floating point overflow";
}

void TestInterestSolve::faults()
{
    QFETCH(QString, nominal);
    QFETCH(QString, actual);
    QFETCH(InterestItem, selected);
    QFETCH(QString, message);
    // The period is fixed here because the rows vary only the texts and the selected item.
    const DialogOutcome out =
        SolveInterest({ nominal.toStdString(), actual.toStdString(), Monthly, selected, '.' });
    QCOMPARE(out.message.box, DialogMessage::Box::Standard);
    QCOMPARE(QString::fromStdString(out.message.text), message);
    QVERIFY(out.writes.empty());
    QVERIFY(out.tapeLines.empty());
}

int main(int argc, char **argv)
{
    // Keeps '.' as the decimal separator of the C library whatever the environment says. No
    // application object is created, which on Unix would set the locale from the environment.
    std::setlocale(LC_ALL, "C");
    TestInterestSolve test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_InterestSolve.moc"
