// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FpGuard.h"
#include "core/NumberFormat.h"
#include "core/RealPower.h"
#include "support/LocaleGuard.h"

#include <QtTest>

#include <clocale>
#include <cmath>
#include <optional>

// Checks the conversions between text and extended-precision numbers, and the power function built
// on the same number type. Most cases are tables: a _data function fills the rows and the function
// of the same name runs once for each row. Power operands travel as text and pass through Num, and
// their results are compared as GeneralFormat text, so that table also depends on parsing and
// formatting being right. realPowerRoundsOnce compares the values themselves, because fifteen
// shown digits would hide an error in the last bits. The declaration below lets FpFault be a table
// column.
Q_DECLARE_METATYPE(FpFault)

namespace {

// Stops the whole run on a text that does not parse: qFatal does not return, so the dereference
// below is reached only with a value.
Extended Num(const char *text)
{
    auto v = TextToNumber(text, '.');
    if (!v)
        qFatal("bad test operand %s", text);
    return *v;
}

} // namespace

class TestNumberFormat : public QObject
{
    Q_OBJECT

private slots:
    void textToNumber_data();
    void textToNumber();
    void textToNumberRefuses_data();
    void textToNumberRefuses();
    void conversionErrorText();
    void generalFormat_data();
    void generalFormat();
    void generalFormatTies();
    void independentOfCLocale();
    void formattingKeepsCallerFlags();
    void realPower_data();
    void realPower();
    void realPowerRoundsOnce();
};

void TestNumberFormat::textToNumber_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("sep");
    QTest::addColumn<long double>("expected");
    const char dot = '.';
    QTest::newRow("plain decimal") << QByteArray("12.5") << dot << 12.5L;
    QTest::newRow("spaces around, minus") << QByteArray("  -3  ") << dot << -3.0L;
    QTest::newRow("plus sign") << QByteArray("+4") << dot << 4.0L;
    // A separator without digits on either side counts as zero, while an empty text or a lone sign
    // is refused in the other table.
    QTest::newRow("separator alone is zero") << QByteArray(".") << dot << 0.0L;
    QTest::newRow("leading separator") << QByteArray(".5") << dot << 0.5L;
    QTest::newRow("trailing separator") << QByteArray("5.") << dot << 5.0L;
    // An E with no digits after it adds no exponent, so this reads as plain 5.
    QTest::newRow("E without digits") << QByteArray("5E") << dot << 5.0L;
    QTest::newRow("lower-case exponent") << QByteArray("2.5e-3") << dot << 2.5e-3L;
    QTest::newRow("signed exponent") << QByteArray("1E+3") << dot << 1000.0L;
    QTest::newRow("comma separator") << QByteArray("1,5") << ',' << 1.5L;
    // The division is done in extended precision, so the expected value carries low bits that a
    // double 0.1 lacks.
    QTest::newRow("correctly rounded 0.1") << QByteArray("0.1") << dot << 1.0L / 10;
    QTest::newRow("largest extended") << QByteArray("1.18973149535723176502E4932") << dot
                                      << std::numeric_limits<long double>::max();
    // Too small is not an error: 1E-5000 lies below the smallest denormal, about 3.6E-4951, and
    // gives zero. Too large is refused instead.
    QTest::newRow("underflow reads as zero") << QByteArray("1E-5000") << dot << 0.0L;
    // The leading blank, the padding zeros and the four-digit exponent must all be accepted: 1.95
    // times 10 is 19.5.
    QTest::newRow("memory form") << QByteArray(" 1.95000000000000E+0001") << dot << 19.5L;
}

void TestNumberFormat::textToNumber()
{
    QFETCH(QByteArray, text);
    QFETCH(char, sep);
    QFETCH(long double, expected);
    auto v = TextToNumber(text.toStdString(), sep);
    // QVERIFY leaves the function on failure, so the dereference below never sees an empty
    // optional.
    QVERIFY(v.has_value());
    QCOMPARE(*v, expected);
}

void TestNumberFormat::textToNumberRefuses_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("sep");
    QTest::newRow("empty") << QByteArray("") << '.';
    QTest::newRow("spaces only") << QByteArray("   ") << '.';
    QTest::newRow("sign only") << QByteArray("-") << '.';
    QTest::newRow("exponent without mantissa") << QByteArray("E5") << '.';
    QTest::newRow("two separators") << QByteArray("1.2.3") << '.';
    QTest::newRow("period with comma separator") << QByteArray("1.5") << ',';
    QTest::newRow("inner space") << QByteArray("1 2") << '.';
    QTest::newRow("double sign") << QByteArray("--1") << '.';
    QTest::newRow("trailing garbage") << QByteArray("1e3x") << '.';
    QTest::newRow("display error text") << QByteArray("ERROR") << '.';
    // The C library's strtold accepts hex, inf and nan, so these three rows ask for a stricter
    // grammar than it has.
    QTest::newRow("hex") << QByteArray("0x10") << '.';
    QTest::newRow("infinity word") << QByteArray("inf") << '.';
    QTest::newRow("nan word") << QByteArray("nan") << '.';
    QTest::newRow("beyond extended range") << QByteArray("1E5000") << '.';
    // The largest value is about 1.1897E4932, so this row sits just above the one that
    // textToNumber_data still accepts.
    QTest::newRow("just beyond largest") << QByteArray("1.2E4932") << '.';
    QTest::newRow("negative beyond range") << QByteArray("-1E4933") << '.';
}

void TestNumberFormat::textToNumberRefuses()
{
    QFETCH(QByteArray, text);
    QFETCH(char, sep);
    QVERIFY(!TextToNumber(text.toStdString(), sep).has_value());
}

void TestNumberFormat::conversionErrorText()
{
    QCOMPARE(
        ConversionErrorText("1,5x"), std::string("'1,5x' is not a valid floating point value"));
}

void TestNumberFormat::generalFormat_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<QByteArray>("dot");
    QTest::addColumn<QByteArray>("comma");
    // One value serves both columns, so the two texts should differ in the decimal mark alone.
    auto row = [](const char *name, long double v, const char *d, const char *c) {
        QTest::newRow(name) << v << QByteArray(d) << QByteArray(c);
    };
    row("zero", 0.0L, "0", "0");
    row("negative zero", -0.0L, "0", "0");
    row("two thirds rounds up", 2.0L / 3, "0.666666666666667", "0,666666666666667");
    row("negative fraction", -12.5L, "-12.5", "-12,5");
    row("1E15 goes scientific", 1e15L, "1E15", "1E15");
    row("15 nines stay fixed", 999999999999999.0L, "999999999999999", "999999999999999");
    // Rounding to 15 digits comes before the choice of form. The half carries 999999999999999.5 up
    // to 1000000000000000, which has 16 digits and therefore goes scientific.
    row("carry into 16th digit", 999999999999999.5L, "1E15", "1E15");
    row("16 digits rounded", 1234567890123456.0L, "1.23456789012346E15", "1,23456789012346E15");
    row("1E-5 scientific", 1e-5L, "1E-5", "1E-5");
    // The lower limit of the fixed form: 0.0001 is still written out, while 1E-5 above is not.
    row("0.0001 fixed", 1e-4L, "0.0001", "0,0001");
    row("e = -3 fixed", 0.0001234L, "0.0001234", "0,0001234");
    // The carry moves the leading digit up one place, and the zeros it leaves behind are dropped.
    row("carry crosses e = -3", 0.0009999999999999999L, "0.001", "0,001");
    row("negative scientific", -2.75e20L, "-2.75E20", "-2,75E20");
    row("zeros before the point", 120000.0L, "120000", "120000");
    row("fraction cut to 15 digits", 123456789012345.6L, "123456789012346", "123456789012346");
    row("pi", 3.14159265358979323851L, "3.14159265358979", "3,14159265358979");
    row("largest extended", std::numeric_limits<long double>::max(), "1.18973149535723E4932",
        "1,18973149535723E4932");
    row("smallest denormal", std::numeric_limits<long double>::denorm_min(),
        "3.64519953188247E-4951", "3,64519953188247E-4951");
}

void TestNumberFormat::generalFormat()
{
    QFETCH(long double, value);
    QFETCH(QByteArray, dot);
    QFETCH(QByteArray, comma);
    QCOMPARE(QByteArray::fromStdString(GeneralFormat(value, '.')), dot);
    QCOMPARE(QByteArray::fromStdString(GeneralFormat(value, ',')), comma);
}

void TestNumberFormat::generalFormatTies()
{
    // An exact tie rounds up (ties to even would keep ...0); a value one step below the tie
    // rounds down even though its 17-digit nearest rendering ends in 5.
    const Extended tie = Num("1000000000000005");
    // The 15 digits kept are 100000000000000 with exactly one half left over, which goes up to end
    // in 01.
    QCOMPARE(GeneralFormat(tie, '.'), std::string("1.00000000000001E15"));
    // One step here is 2^-14, about 0.00006. Rounding first to 17 digits would give
    // 1000000000000005.0 and then wrongly go up.
    QCOMPARE(GeneralFormat(std::nextafter(tie, 0.0L), '.'), std::string("1E15"));
    // Ties go away from zero, so the sign does not change the digits.
    QCOMPARE(GeneralFormat(-tie, '.'), std::string("-1.00000000000001E15"));
}

void TestNumberFormat::independentOfCLocale()
{
    // Declared outside the block so that the comparisons run after the guard is destroyed.
    std::optional<Extended> parsed, parsedComma;
    std::string shown;
    {
        const LocaleGuard german(LC_NUMERIC, "de_DE.UTF-8");
        QVERIFY2(german.Active(), "cannot set de_DE.UTF-8 (LOCPATH?)");
        parsed = TextToNumber("2.5", '.');
        shown = GeneralFormat(2.5L, '.');
        parsedComma = TextToNumber("2,5", ',');
    }
    QVERIFY(parsed.has_value());
    QCOMPARE(*parsed, 2.5L);
    QCOMPARE(shown, std::string("2.5"));
    QVERIFY(parsedComma.has_value());
    QCOMPARE(*parsedComma, 2.5L);
}

void TestNumberFormat::formattingKeepsCallerFlags()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_DIVBYZERO);
    // The results are dropped on purpose, as only the floating-point state counts here. 2/3 has to
    // be rounded and 1E5000 is out of range, so the work inside could clear the raised flag, leave
    // an overflow flag behind or change the rounding mode.
    GeneralFormat(Num("2") / Num("3"), '.');
    TextToNumber("1E5000", '.');
    QVERIFY(std::fetestexcept(FE_DIVBYZERO));
    QVERIFY(!std::fetestexcept(FE_OVERFLOW));
    QCOMPARE(std::fegetround(), FE_TONEAREST);
    // Keeps the flag raised above from reaching the next test.
    std::feclearexcept(FE_ALL_EXCEPT);
}

void TestNumberFormat::realPower_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("exponent");
    QTest::addColumn<FpFault>("fault");
    QTest::addColumn<QByteArray>("shown");
    auto ok = [](const char *name, const char *b, const char *e, const char *shown) {
        QTest::newRow(name) << QByteArray(b) << QByteArray(e) << FpFault::None << QByteArray(shown);
    };
    // The shown text stays empty for a faulting row, since realPower compares it only when the
    // result is Ok.
    auto bad = [](const char *name, const char *b, const char *e, FpFault f) {
        QTest::newRow(name) << QByteArray(b) << QByteArray(e) << f << QByteArray();
    };
    ok("whole power", "2", "10", "1024");
    // The 15 digits are 1.41421356237310, and the final zero is dropped.
    ok("fractional power", "2", "0.5", "1.4142135623731");
    ok("zero to positive", "0", "5", "0");
    ok("zero to zero", "0", "0", "1");
    ok("negative base to zero", "-2", "0", "1");
    ok("negative base odd power", "-2", "3", "-8");
    ok("negative base even power", "-2", "4", "16");
    ok("negative base negative power", "-2", "-3", "-0.125");
    ok("underflow is silent zero", "10", "-5000", "0");
    // The exponent is only close to one third, so the power is only close to 3 and becomes 3 when
    // rounded for display.
    ok("cube root", "27", "0.333333333333333333333", "3");
    ok("denormal result", "0.5", "16400", "1.28254056667789E-4937");
    // The same number as the row above, 2^-16400. It must not be worked out as 1 / 2^16400,
    // because that divisor is past the largest extended value, just under 2^16384.
    ok("denormal result of a negative power", "2", "-16400", "1.28254056667789E-4937");
    bad("zero to negative", "0", "-1", FpFault::DivByZero);
    bad("negative base fractional", "-8", "0.5", FpFault::Invalid);
    bad("minus one square root", "-1", "0.5", FpFault::Invalid);
    bad("overflow", "10", "5000", FpFault::Overflow);
    bad("negative overflow", "-10", "4933", FpFault::Overflow);
}

void TestNumberFormat::realPower()
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, exponent);
    QFETCH(FpFault, fault);
    QFETCH(QByteArray, shown);
    const Extended b = Num(base.constData());
    const Extended e = Num(exponent.constData());
    // The operands are converted before this call, so a fault reported here comes from the power
    // alone.
    auto r = Guarded([&] { return RealPower(b, e); });
    QCOMPARE(r.fault, fault);
    if (r.Ok())
        QCOMPARE(QByteArray::fromStdString(GeneralFormat(r.value, '.')), shown);
}

void TestNumberFormat::realPowerRoundsOnce()
{
    // Correctly rounded results (from MPFR); powl's step-by-step squaring misses each whole
    // power by 1 or 2 ulps, and its fractional powers by up to 0.9 ulp.
    QVERIFY(RealPower(Num("3.7"), Num("-3")) == 0xa.1ba535c4fabd217p-9L);
    // Hexadecimal literals name the expected bits exactly, and == allows no tolerance.
    QVERIFY(RealPower(Num("0.7"), Num("-3")) == 0xb.a96c38b918a1368p-2L);
    QVERIFY(RealPower(Num("0.99"), Num("1000")) == 0xb.512c620df0a3b1fp-18L);
    // An odd power of a negative base must mirror the result for 0.7 above to the last bit.
    QVERIFY(RealPower(Num("-0.7"), Num("-3")) == -0xb.a96c38b918a1368p-2L);
    QVERIFY(RealPower(Num("1.01"), Num("23.5")) == 0xa.1b82dd2def614cbp-3L);
}

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_NumberFormat.moc"
