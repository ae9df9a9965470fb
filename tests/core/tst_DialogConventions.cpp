// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DialogNumbers.h"
#include "core/FormatNumber.h"
#include "core/NumberFormat.h"
#include "core/NumericKey.h"
#include "core/Periods.h"
#include "core/Real48.h"

#include <QTest>

#include <clocale>
#include <cmath>
#include <cstdlib>

// Values arrive from text so the compiler cannot fold them.
static Extended FromText(const char *text) { return std::strtold(text, nullptr); }

// Slots whose names end in _data fill the table for the slot of the same name, which Qt Test then
// runs once for each row; QFETCH finds a column by its name and type, so the two slots must agree
// on both. Numbers are kept as text in the tables and converted by FromText or TextToNumber,
// because a double column would round a value such as 0.005 before the tested function saw it.
class TestDialogConventions : public QObject
{
    Q_OBJECT
private slots:
    void formatNumber_data();
    void formatNumber();
    void formatNumberSeparator();
    void acceptNumericKey_data();
    void acceptNumericKey();
    void real48_data();
    void real48();
    void real48Overflow();
    void periodsPerYear();
    void requiredField_data();
    void requiredField();
    void readNumber_data();
    void readNumber();
    void guardedStepFaults_data();
    void guardedStepFaults();
    void resultsFitTheirField_data();
    void resultsFitTheirField();
    void dialogTapeSkipsEmptyLaterLines();
};

// Fixed takes its decimals from digits and its significant digits from precision. General rows
// carry a digits value too, but it leaves no mark on the result: zero with digits 3 gives "0" in
// General and "0.000" in Fixed.
void TestDialogConventions::formatNumber_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fixed pads decimals") << "1234.5" << true << 10 << 2 << "1234.50";
    // 0.125 is exact in binary, so this is a true tie; rounding half to even would give 0.12.
    QTest::newRow("fixed half rounds up") << "0.125" << true << 10 << 2 << "0.13";
    // 0.005 has no exact binary form, so it becomes a tie only once the value has been taken to
    // decimal digits. Rounding the binary value directly would depend on which side of 0.005 it
    // fell.
    QTest::newRow("fixed 0.005 from 18 digits") << "0.005" << true << 10 << 2 << "0.01";
    // The sign goes when the rounded digits are all zero, so the text is not "-0.00".
    QTest::newRow("fixed tiny negative has no minus") << "-0.001" << true << 10 << 2 << "0.00";
    // Precision is applied before the decimals: ten significant digits turn 1234567890.5 into
    // 1234567891, and the two decimals are then filled with zeros.
    QTest::newRow("fixed carry at precision")
        << "1234567890.5" << true << 10 << 2 << "1234567891.00";
    // Eleven integer digits do not fit in precision 10, so Fixed changes to scientific form. The
    // tenth digit is a zero and is dropped, which leaves 1.23456789E10.
    QTest::newRow("fixed beyond precision is scientific")
        << "12345678901" << true << 10 << 2 << "1.23456789E10";
    QTest::newRow("fixed whole with four decimals") << "1" << true << 8 << 4 << "1.0000";
    QTest::newRow("general ten digits") << "5.4347826087" << false << 10 << 3 << "5.434782609";
    // This row and the next differ by a factor of ten and mark where General leaves plain notation
    // for an exponent.
    QTest::newRow("general plain down to e-3") << "0.0001234" << false << 10 << 3 << "0.0001234";
    QTest::newRow("general scientific below") << "0.00001234" << false << 10 << 3 << "1.234E-5";
    QTest::newRow("general three digits") << "11.3866" << false << 3 << 2 << "11.4";
    QTest::newRow("general whole number") << "12" << false << 3 << 2 << "12";
    QTest::newRow("general zero") << "0" << false << 10 << 3 << "0";
    QTest::newRow("fixed zero") << "0" << true << 10 << 3 << "0.000";
    QTest::newRow("general negative") << "-20" << false << 10 << 3 << "-20";
    QTest::newRow("fixed negative") << "-20" << true << 10 << 3 << "-20.000";
    // Rounding to three digits carries 999.96 to 1000, which has four integer digits, so the
    // choice of notation must follow the rounding and not the original value.
    QTest::newRow("general carry raises exponent") << "999.96" << false << 3 << 2 << "1E3";
    QTest::newRow("general 1000 at three digits") << "1000" << false << 3 << 2 << "1E3";
    QTest::newRow("general 1234.5 at three digits") << "1234.5" << false << 3 << 2 << "1.23E3";
    // With precision 0 the result still has two significant digits; a single digit would give "1".
    QTest::newRow("precision clamped up to 2") << "1.26" << false << 0 << 0 << "1.3";
    // No digit of 0.0005 lies within three decimals, yet its 5 stands just after the last place
    // and must create a 1 there.
    QTest::newRow("fixed half below rounds up into place")
        << "0.0005" << true << 10 << 3 << "0.001";
    // The first digit, 4, stands two places below the last decimal kept, so the value cannot round
    // up into it.
    QTest::newRow("fixed far below is zero") << "0.00049" << true << 10 << 2 << "0.00";
    QTest::newRow("fixed no decimals") << "2.5" << true << 10 << 0 << "3";
    // The integer part uses all ten digits of precision, so .123 is lost and the decimals are
    // zeros. The text is 10 + 1 + 2 = 13 characters long.
    QTest::newRow("ten integer digits in 13 characters")
        << "1234567890.123" << true << 10 << 2 << "1234567890.00";
    QTest::newRow("general large scientific") << "1.5e300" << false << 10 << 2 << "1.5E300";
}

void TestDialogConventions::formatNumber()
{
    QFETCH(QString, value);
    QFETCH(bool, fixed);
    QFETCH(int, precision);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    // The temporary byte array from toLatin1 lives until the end of the full expression, so its
    // pointer stays valid while FromText reads it.
    const std::string text = FormatNumber(FromText(value.toLatin1().constData()),
        fixed ? FloatFormat::Fixed : FloatFormat::General, precision, digits, '.');
    QCOMPARE(QString::fromStdString(text), expected);
}

void TestDialogConventions::formatNumberSeparator()
{
    // The separator must reach both notations: the plain text here and the mantissa in the
    // scientific check below.
    QCOMPARE(
        FormatNumber(FromText("1234.5"), FloatFormat::Fixed, 10, 2, ','), std::string("1234,50"));
    QCOMPARE(FormatNumber(FromText("0.00001234"), FloatFormat::General, 10, 2, ','),
        std::string("1,234E-5"));
}

// In the rows for typed characters the line mostly holds the text with the new character already
// in it: "12." is the line for the first full stop. The verdict therefore depends on the key code
// and on the whole line together.
void TestDialogConventions::acceptNumericKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("backspace") << 8 << "12" << true;
    QTest::newRow("tab") << 9 << "" << true;
    QTest::newRow("page up, first navigation") << 33 << "" << true;
    QTest::newRow("down, last navigation") << 40 << "" << true;
    QTest::newRow("insert") << 45 << "" << true;
    QTest::newRow("delete") << 46 << "" << true;
    QTest::newRow("digit 0") << 48 << "0" << true;
    QTest::newRow("digit 9") << 57 << "9" << true;
    QTest::newRow("keypad 0") << 96 << "0" << true;
    QTest::newRow("keypad 9") << 105 << "9" << true;
    QTest::newRow("first full stop") << 190 << "12." << true;
    QTest::newRow("keypad decimal") << 110 << "12." << true;
    QTest::newRow("full stop alone") << 190 << "." << true;
    QTest::newRow("decimal key on empty line") << 110 << "" << true;
    // The 5 between the two stops is not a group of three digits, so the first stop can only be a
    // decimal mark and a second one is refused.
    QTest::newRow("second full stop") << 190 << "12.5." << false;
    QTest::newRow("second keypad decimal") << 110 << "1.." << false;
    // Three digits between the stops make them thousands marks, so another stop is accepted. In
    // the next row the comma can then still serve as the decimal mark.
    QTest::newRow("stops grouping thousands") << 190 << "1.234." << true;
    QTest::newRow("the comma after stop groups") << 188 << "1.234," << true;
    QTest::newRow("comma after a short group") << 188 << "1.2," << false;
    QTest::newRow("a blank groups") << 32 << "12 " << true;
    // 23 is a group of two digits, so the blank after it cannot be grouping thousands.
    QTest::newRow("a blank after a short group") << 32 << "1 23 " << false;
    QTest::newRow("apostrophe groups") << 222 << "1'" << true;
    QTest::newRow("digit after a stop") << 53 << "1.5" << true;
    QTest::newRow("shift") << 16 << "12" << false;
    QTest::newRow("control") << 17 << "12" << false;
    QTest::newRow("enter") << 13 << "12" << false;
    QTest::newRow("minus") << 189 << "-" << false;
    QTest::newRow("keypad minus") << 109 << "-" << false;
    QTest::newRow("letter a") << 65 << "a" << false;
    QTest::newRow("comma") << 188 << "1," << true;
    // This row and the two that follow codes 40 and 105 sit beside accepted ranges: 7 is just
    // under 8, 44 lies between 40 and 45, and 106 is just over 105. A range test that is off by
    // one fails here.
    QTest::newRow("below the table") << 7 << "" << false;
    QTest::newRow("between navigation and insert") << 44 << "" << false;
    QTest::newRow("keypad multiply") << 106 << "*" << false;
}

void TestDialogConventions::acceptNumericKey()
{
    QFETCH(int, key);
    QFETCH(QString, line);
    QFETCH(bool, accepted);
    QCOMPARE(AcceptNumericKey(key, line.toStdString()), accepted);
}

void TestDialogConventions::real48_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected"); // exact, as a hexadecimal float

    QTest::newRow("small whole number is exact") << "12"
                                                 << "0x1.8p+3";
    // Ten hexadecimal digits hold 40 fraction bits, of which 39 are kept. The tenth digit, 5, is
    // 0101: 010 stays, and the dropped 1 with the bits after it is more than half, so 010 becomes
    // 011 and the digit reads 6.
    QTest::newRow("one third to 40 bits") << "0x1.5555555555555556p-2"
                                          << "0x1.5555555556p-2";
    // 1 + 2^-40 lies halfway between 1 and 1 + 2^-39: ties go to the even significand.
    QTest::newRow("tie to even, down") << "0x1.0000000001p+0"
                                       << "0x1p+0";
    // 1 + 3 x 2^-40 lies halfway between 1 + 2^-39, whose last kept bit is 1, and 1 + 2^-38, whose
    // last kept bit is 0, so the tie goes up.
    QTest::newRow("tie to even, up") << "0x1.0000000003p+0"
                                     << "0x1.0000000004p+0";
    // The excess over the tie is 2^-56, which the 52 fraction bits of a double cannot hold.
    // Passing through double would make this a tie and round it down to 1.
    QTest::newRow("above tie rounds up") << "0x1.00000000010001p+0"
                                         << "0x1.0000000002p+0";
    QTest::newRow("below tie rounds down") << "0x1.0000000000ffffp+0"
                                           << "0x1p+0";
    // All kept bits are ones and the dropped part is over half, so the carry runs through the
    // whole significand and gives 2.
    QTest::newRow("carry into the exponent") << "0x1.ffffffffffcp+0"
                                             << "0x1p+1";
    QTest::newRow("negative") << "-0x1.5555555555555556p-2"
                              << "-0x1.5555555556p-2";
    // The range ends sharply at the small end: 2^-128 is kept, and half of it becomes zero.
    QTest::newRow("smallest kept") << "0x1p-128"
                                   << "0x1p-128";
    QTest::newRow("below range is zero") << "0x1p-129"
                                         << "0";
    QTest::newRow("largest kept") << "0x1.fffffffffep+126"
                                  << "0x1.fffffffffep+126";
}

void TestDialogConventions::real48()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    const Extended rounded = RoundToReal48(FromText(value.toLatin1().constData()));
    QCOMPARE(rounded, FromText(expected.toLatin1().constData()));
}

void TestDialogConventions::real48Overflow()
{
    // Beyond the range, and a value that only rounding carries beyond it.
    for (const char *text : { "0x1p+127", "0x1.ffffffffffffp+126", "1e300" }) {
        // The conversion from text runs inside the guard as well, but 1e300 is far within the
        // range of a long double, so the overflow comes from the rounding. The second value is
        // below 2^127 and reaches it only when its 48 fraction bits are cut to 39.
        const auto result = Guarded([&] { return RoundToReal48(FromText(text)); });
        QCOMPARE(result.fault, FpFault::Overflow);
    }
    // 2^127 is about 1.70e38, so 1e38 still fits and must raise no fault.
    QVERIFY(Guarded([] { return RoundToReal48(FromText("1e38")); }).Ok());
}

void TestDialogConventions::periodsPerYear()
{
    // Both arrays follow the order of kPeriodItems, since one index selects the item's text and
    // its number of periods. They need kPeriodCount entries each, because the loop below runs to
    // that count.
    const double expected[] = { 1, 360, 365, 12, 4, 2, 52 };
    const char *names[] = { "Annual", "Day (360)", "Day (365)", "Monthly", "Quarterly",
        "Semi-Annual", "Weekly" };
    for (int i = 0; i < kPeriodCount; ++i) {
        QCOMPARE(PeriodsPerYear(i), expected[i]);
        QCOMPARE(std::string(kPeriodItems[static_cast<size_t>(i)]), std::string(names[i]));
    }
}

// The test is on the text of the first line, not on its numeric value: only an empty line or
// exactly "0" counts as missing, so "0.0", "00" and "0 " pass although they equal zero. Later
// lines do not rescue an empty first one.
void TestDialogConventions::requiredField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("missing");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("single zero") << "0" << true;
    QTest::newRow("zero then more lines") << "0\n5" << true;
    QTest::newRow("empty first line") << "\n5" << true;
    QTest::newRow("0.0 is present") << "0.0" << false;
    QTest::newRow("00 is present") << "00" << false;
    QTest::newRow("a number") << "25" << false;
    QTest::newRow("zero with a space") << "0 " << false;
}

void TestDialogConventions::requiredField()
{
    QFETCH(QString, text);
    QFETCH(bool, missing);
    QCOMPARE(IsMissingField(text.toStdString()), missing);
}

void TestDialogConventions::readNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("value"); // empty: the conversion error
    // The separator column is the configured decimal mark. A single mark of either kind is read as
    // the decimal point whichever is configured.
    QTest::newRow("full stop with a comma separator") << "19.99" << ',' << "19.99";
    QTest::newRow("comma with a full stop separator") << "29,99" << '.' << "29.99";
    QTest::newRow("comma with a comma separator") << "29,99" << ',' << "29.99";
    QTest::newRow("a mark alone is zero") << "." << ',' << "0";
    QTest::newRow("two marks of different kinds") << "1.2,3" << ',' << "";
    QTest::newRow("two commas") << "1,2,3" << '.' << "";
    QTest::newRow("a letter") << "12a" << '.' << "";
}

void TestDialogConventions::readNumber()
{
    QFETCH(QString, text);
    QFETCH(char, separator);
    QFETCH(QString, value);
    DialogOutcome out;
    const std::optional<Extended> read = ReadNumber(out, text.toStdString(), separator);
    // A failed conversion must do both things: return no value and leave the message in out. The
    // return below keeps these rows away from the dereference of read.
    if (value.isEmpty()) {
        QVERIFY(!read);
        QCOMPARE(out.message.box, DialogMessage::Box::Standard);
        QCOMPARE(
            out.message.text, "'" + text.toStdString() + "' is not a valid floating point value");
        return;
    }
    QVERIFY(read);
    // The value column is written with a full stop, so it is read with '.' whatever separator the
    // row uses. Both sides are converted to the same type, which allows an exact comparison.
    QCOMPARE(*read, *TextToNumber(value.toStdString(), '.'));
    QCOMPARE(out.message.box, DialogMessage::Box::None);
}

// The three faults must stay apart: 1/0 and 0/0 both divide by zero but give different messages.
// In the overflow row both operands are within the range of a long double, and only the quotient,
// 1e8000, is beyond it.
void TestDialogConventions::guardedStepFaults_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("message");
    QTest::newRow("division by zero") << "1"
                                      << "0"
                                      << "Floating point division by zero";
    QTest::newRow("zero by zero") << "0"
                                  << "0"
                                  << "Invalid floating point operation";
    QTest::newRow("overflow") << "1e4000"
                              << "1e-4000"
                              << "Floating point overflow";
    QTest::newRow("no fault") << "1"
                              << "4"
                              << "";
}

void TestDialogConventions::guardedStepFaults()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, message);
    // The operands are converted before the guard, so the division is the only step in it that can
    // fault.
    const Extended x = FromText(a.toLatin1().constData());
    const Extended y = FromText(b.toLatin1().constData());
    DialogOutcome out;
    const std::optional<Extended> result = GuardedStep(out, [&] { return x / y; });
    QCOMPARE(QString::fromStdString(out.message.text), message);
    QCOMPARE(result.has_value(), message.isEmpty());
    if (result)
        QCOMPARE(*result, Extended(0.25));
}

// maxLength counts characters, including the sign and the decimal mark, and 0 means no limit.
// Where a result is too long, decimals are rounded away; digits of the whole part are not cut.
void TestDialogConventions::resultsFitTheirField_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("expected");
    QTest::newRow("money as FormatNumber gives it")
        << "1234.5" << true << 10 << 2 << 13 << "1234.50";
    // FormatNumber with ten digits would give 4166666667.00. Here the cents are kept, and the text
    // is exactly 13 characters long.
    QTest::newRow("cents beyond ten digits are the value's")
        << "4166666666.6667" << true << 10 << 2 << 13 << "4166666666.67";
    QTest::newRow("carry into an eleventh digit")
        << "9999999999.996" << true << 10 << 2 << 0 << "10000000000.00";
    // 12345678910.00 has 14 characters, so one decimal goes and 13 remain.
    QTest::newRow("a decimal rounded away to fit, no digit cut")
        << "12345678910" << true << 10 << 2 << 13 << "12345678910.0";
    // The fifteen integer digits already exceed 13, so dropping decimals could not make the text
    // fit, and both are left in place.
    QTest::newRow("a whole part too long stays whole")
        << "123456789012345" << true << 10 << 2 << 13 << "123456789012345.00";
    QTest::newRow("a rate rounded to fit") << "123.456" << true << 8 << 3 << 6 << "123.46";
    // The minus takes one of the six places: -156.44 would be seven characters, so only one
    // decimal is left.
    QTest::newRow("a negative rate rounded to fit")
        << "-156.4404" << true << 8 << 3 << 6 << "-156.4";
    QTest::newRow("no limit") << "123.456" << true << 8 << 3 << 0 << "123.456";
    QTest::newRow("yield rounded to seven characters")
        << "5.4347826087" << false << 10 << 0 << 7 << "5.43478";
    QTest::newRow("yield rounds up") << "66.666666667" << false << 10 << 0 << 7 << "66.6667";
    QTest::newRow("yield whole part never dropped")
        << "123456789.5" << false << 10 << 0 << 7 << "123456789.5";
}

void TestDialogConventions::resultsFitTheirField()
{
    QFETCH(QString, value);
    QFETCH(bool, fixed);
    QFETCH(int, precision);
    QFETCH(int, digits);
    QFETCH(int, maxLength);
    QFETCH(QString, expected);
    const Extended v = *TextToNumber(value.toStdString(), '.');
    // Only FixedResult takes digits, so the value in that column has no effect in the General
    // rows.
    const std::string text = fixed ? FixedResult(v, precision, digits, '.', maxLength)
                                   : GeneralResult(v, precision, '.', maxLength);
    QCOMPARE(QString::fromStdString(text), expected);
}

void TestDialogConventions::dialogTapeSkipsEmptyLaterLines()
{
    DialogOutcome empty;
    AddDialogTape(empty, "", "", "", "", "");
    // An empty first text still makes a tape line, while the later empty ones add nothing.
    QCOMPARE(empty.tapeLines, std::vector<std::string> { "" });

    DialogOutcome some;
    AddDialogTape(some, "a", "", "b", "", "");
    QCOMPARE(some.tapeLines, (std::vector<std::string> { "a", "b" }));
}

int main(int argc, char **argv)
{
    // strtold takes its decimal mark from the C locale, so this must run before the rows are read;
    // under a locale with a comma "1234.5" would stop at 1234.
    std::setlocale(LC_ALL, "C");
    TestDialogConventions test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DialogConventions.moc"
