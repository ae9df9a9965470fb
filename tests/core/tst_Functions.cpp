// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BinaryOperation.h"
#include "core/ExtendedMath.h"
#include "core/Factorial.h"
#include "core/FpGuard.h"
#include "core/Functions.h"
#include "core/MemoryForm.h"
#include "core/NumberFormat.h"

#include <QtTest>

// Lets the data tables store these enumerations in their columns and QFETCH read them back.
Q_DECLARE_METATYPE(FpFault)
Q_DECLARE_METATYPE(FunctionCode)
Q_DECLARE_METATYPE(Operator)

namespace {

// Reads operands through the program's own text reader, so they keep extended precision instead of
// passing through a double. A mistyped operand ends the run at once, as it would otherwise look
// like a failure of the function under test.
Extended Num(const QByteArray &text)
{
    auto v = TextToNumber(text.toStdString(), '.');
    if (!v)
        qFatal("bad test operand %s", text.constData());
    return *v;
}

// Formats a result to at most 15 significant digits. Tests that compare this text do not see
// errors in the last bits; those that compare the values themselves do.
QByteArray Shown(Extended v) { return QByteArray::fromStdString(GeneralFormat(v, '.')); }

} // namespace

class TestFunctions : public QObject
{
    Q_OBJECT

private slots:
    void factorial_data();
    void factorial();
    void factorialRefuses();
    void function_data();
    void function();
    void logIsExactOnPowersOfTen();
    void extendedMathIsCorrectlyRounded();
    void operation_data();
    void operation();
    void memoryForm_data();
    void memoryForm();
    void memoryTextReading();
};

// The limits come from the largest extended value, about 1.19E4932: 1754! is 1.98E4930 and fits,
// while multiplying by 1755 gives about 3.47E4933. The rows with 1E30 and 1E4000 make sure that a
// huge operand returns with an overflow instead of counting up to it.
void TestFunctions::factorial_data()
{
    QTest::addColumn<QByteArray>("n");
    QTest::addColumn<FpFault>("fault");
    QTest::addColumn<QByteArray>("shown");
    auto row = [](const char *name, const char *n, FpFault f, const char *shown) {
        QTest::newRow(name) << QByteArray(n) << f << QByteArray(shown);
    };
    row("zero", "0", FpFault::None, "1");
    row("one", "1", FpFault::None, "1");
    row("five", "5", FpFault::None, "120");
    row("twenty", "20", FpFault::None, "2.43290200817664E18");
    row("largest that fits", "1754", FpFault::None, "1.97926189010501E4930");
    row("first overflow", "1755", FpFault::Overflow, "");
    row("beyond 2^64 ends", "1E30", FpFault::Overflow, "");
    row("huge ends", "1E4000", FpFault::Overflow, "");
}

void TestFunctions::factorial()
{
    QFETCH(QByteArray, n);
    QFETCH(FpFault, fault);
    QFETCH(QByteArray, shown);
    const Extended x = Num(n);
    // The guard is set up after the operand is read and before the calculation, so that Check
    // reports on the factorial alone.
    FpGuard guard;
    auto f = Factorial(x);
    // An overflow still returns a value; it is the guard that reports the fault. An empty result
    // is kept for operands without a factorial, as tested in factorialRefuses.
    QVERIFY(f.has_value());
    QCOMPARE(guard.Check(*f), fault);
    if (fault == FpFault::None)
        QCOMPARE(Shown(*f), shown);
}

void TestFunctions::factorialRefuses()
{
    QVERIFY(!Factorial(Num("-1")).has_value());
    QVERIFY(!Factorial(Num("5.5")).has_value());
    QVERIFY(!Factorial(Num("-0.5")).has_value());
}

void TestFunctions::function_data()
{
    QTest::addColumn<FunctionCode>("code");
    QTest::addColumn<QByteArray>("operand");
    QTest::addColumn<FpFault>("fault");
    QTest::addColumn<QByteArray>("shown");
    auto ok = [](const char *name, FunctionCode c, const char *v, const char *shown) {
        QTest::newRow(name) << c << QByteArray(v) << FpFault::None << QByteArray(shown);
    };
    auto bad = [](const char *name, FunctionCode c, const char *v, FpFault f) {
        QTest::newRow(name) << c << QByteArray(v) << f << QByteArray();
    };
    using F = FunctionCode;
    ok("reciprocal", F::Reciprocal, "4", "0.25");
    ok("square", F::Square, "3", "9");
    ok("square root", F::SquareRoot, "2", "1.4142135623731");
    ok("ln 1", F::Ln, "1", "0");
    ok("log 100", F::Log, "100", "2");
    // The operand is pi cut to 15 digits, about 3.24E-15 too small, and the sine shows just that
    // difference. Snapping such a result to 0 would break this row.
    ok("sin of shown pi", F::Sin, "3.14159265358979", "3.23846172363808E-15");
    // Here rounding raised the operand to slightly above pi/2, so the cosine is negative.
    ok("cos of shown half pi", F::Cos, "1.5707963267949", "-3.38078429703236E-15");
    ok("tan", F::Tan, "0.785398163397448", "0.999999999999999");
    ok("abs", F::Abs, "-3", "3");
    ok("percent", F::Percent, "0.25", "25");
    ok("arc tangent", F::ArcTan, "1", "0.785398163397448");
    ok("arc sine of 1", F::ArcSin, "1", "1.5707963267949");
    ok("arc sine of -0.5", F::ArcSin, "-0.5", "-0.523598775598299");
    ok("arc cosine of -1", F::ArcCos, "-1", "3.14159265358979");
    ok("arc cosine of 0.5", F::ArcCos, "0.5", "1.0471975511966");
    ok("arc cosine of -0.9", F::ArcCos, "-0.9", "2.69056584179353");
    ok("sinh 1", F::Sinh, "1", "1.1752011936438");
    // The form (exp(v) - exp(-v)) / 2 subtracts two numbers close to 1 here and would keep only
    // about 9 correct digits, so 1E-10 has to come out unchanged through another path.
    ok("sinh near zero keeps its digits", F::Sinh, "1E-10", "1E-10");
    ok("cosh 1", F::Cosh, "1", "1.54308063481524");
    ok("tanh near zero keeps its digits", F::Tanh, "1E-10", "1E-10");
    ok("tanh 2", F::Tanh, "2", "0.964027580075817");
    // exp(10000) is about 8.8E4342 and still fits, but its square does not. The result must settle
    // at 1 without reporting an overflow.
    ok("tanh beyond the bound", F::Tanh, "10000", "1");
    ok("tanh below the bound", F::Tanh, "-10000", "-1");
    ok("arc sinh 1", F::ArcSinh, "1", "0.881373587019543");
    ok("arc sinh of large negative", F::ArcSinh, "-1E10", "-23.7189981105004");
    ok("arc cosh 1", F::ArcCosh, "1", "0");
    // The result is close to sqrt(2 * 1E-10) = 1.41421E-5, so it depends entirely on the small
    // distance of the operand from 1.
    ok("arc cosh just above 1", F::ArcCosh, "1.0000000001", "1.41421356260244E-5");
    ok("arc cosh 10", F::ArcCosh, "10", "2.99322284612638");
    ok("arc tanh 0.5", F::ArcTanh, "0.5", "0.549306144334055");
    ok("arc tanh near zero keeps its digits", F::ArcTanh, "1E-10", "1E-10");
    // Where 1 - v*v cancels, and where exp(v) squared or v*v leaves the range first.
    ok("arc cosine near 1", F::ArcCos, "0.9999999999", "1.41421356224268E-5");
    ok("arc cosine near -1", F::ArcCos, "-0.99999999987", "3.1415765290743");
    ok("arc sine near 1", F::ArcSin, "0.99999999936", "1.57076054970725");
    ok("arc sine near -1", F::ArcSin, "-0.99999999927", "-1.57075811684854");
    ok("sinh near overflow", F::Sinh, "5700", "1.50493191680912E2475");
    ok("cosh near overflow", F::Cosh, "-5700", "1.50493191680912E2475");
    // exp(11357) alone is about 1.92E4932 and overflows, but half of it, the actual result, fits.
    // The next integer, 11358, is expected to overflow further down.
    ok("sinh at the top of the range", F::Sinh, "11357", "9.58078246712971E4931");
    // The square of 1E3000 is out of range, while the result is only ln(2) + 3000 * ln(10) =
    // 6908.448.
    ok("arc sinh of huge", F::ArcSinh, "1E3000", "6908.4484261627");
    ok("arc sinh of the largest negative", F::ArcSinh, "-1E4932", "-11357.0428258272");
    ok("arc cosh of huge", F::ArcCosh, "1E3000", "6908.4484261627");
    bad("reciprocal of zero", F::Reciprocal, "0", FpFault::DivByZero);
    bad("square overflows", F::Square, "1E3000", FpFault::Overflow);
    bad("root of negative", F::SquareRoot, "-1", FpFault::Invalid);
    // A pole and an undefined operand are different faults: ln 0 tends to infinity and counts as a
    // division by zero, the logarithm of a negative number is invalid. The arc tanh rows at 1 and
    // beyond 1 follow the same split.
    bad("ln 0", F::Ln, "0", FpFault::DivByZero);
    bad("ln of negative", F::Ln, "-1", FpFault::Invalid);
    bad("log 0", F::Log, "0", FpFault::DivByZero);
    bad("arc sine beyond 1", F::ArcSin, "2", FpFault::Invalid);
    bad("arc cosine beyond -1", F::ArcCos, "-1.5", FpFault::Invalid);
    bad("arc cosh below 1", F::ArcCosh, "0.5", FpFault::Invalid);
    bad("arc tanh at 1", F::ArcTanh, "1", FpFault::DivByZero);
    bad("arc tanh beyond 1", F::ArcTanh, "2", FpFault::Invalid);
    bad("sinh beyond the range", F::Sinh, "11358", FpFault::Overflow);
    bad("cosh beyond the range", F::Cosh, "-11358", FpFault::Overflow);
    // Percent multiplies by 100, which takes 1E4931 beyond the largest value.
    bad("percent overflows", F::Percent, "1E4931", FpFault::Overflow);
}

void TestFunctions::function()
{
    QFETCH(FunctionCode, code);
    QFETCH(QByteArray, operand);
    QFETCH(FpFault, fault);
    QFETCH(QByteArray, shown);
    const Extended v = Num(operand);
    // The operand is read outside the guarded call, so a fault can only come from the function
    // itself.
    auto r = Guarded([&] { return ComputeFunction(code, v); });
    QCOMPARE(r.fault, fault);
    // After a fault the value has no meaning and is not compared, which is why the faulting rows
    // leave the text empty.
    if (r.Ok())
        QCOMPARE(Shown(r.value), shown);
}

void TestFunctions::logIsExactOnPowersOfTen()
{
    // The engine keeps the full value: a Log that misses 15 by an ulp would make
    // Log(1E15) - 15 show a tiny number instead of 0.
    for (int n = 0; n <= 27; ++n) {
        const Extended v = Num("1E" + QByteArray::number(n));
        QCOMPARE(ComputeFunction(FunctionCode::Log, v), Extended(n));
    }
    QCOMPARE(Shown(ComputeFunction(FunctionCode::Log, Num("2"))), QByteArray("0.301029995663981"));
}

void TestFunctions::extendedMathIsCorrectlyRounded()
{
    // Reference values rounded from 20000-bit results: arguments next to multiples of pi/2,
    // one that needs the long reduction, the largest binade, a tiny one.
    struct Case {
        Extended x, sin, cos;
    };
    // Hexadecimal literals state each bit of the expected value, so no decimal conversion comes
    // between. The first two operands are the extended values nearest to pi and pi/2: the tiny
    // sine or cosine is their distance from the true multiple. The pair with opposite signs checks
    // that sine is odd and cosine even.
    const Case cases[] = {
        { 0xc.90fdaa22168c235p-2L, -0xe.ce675d1fc8f8cbbp-68L, -1 },
        { 0xc.90fdaa22168c235p-3L, 1, -0xe.ce675d1fc8f8cbbp-69L },
        { 1e22L, -0xd.a29d5bb5f9cb87dp-4L, 0x8.5f167780e479c9ap-4L },
        { 0xcp+16380L, -0x9.08788b2250d224ep-4L, -0xd.34c87a22a09181fp-4L },
        { -0xcp+16380L, 0x9.08788b2250d224ep-4L, -0xd.34c87a22a09181fp-4L },
        { 0x9.c3d73864f3805cp-13291L, 0x9.c3d73864f3805cp-13291L, 1 },
    };
    for (const Case &c : cases) {
        // Compared with == because a single wrong bit must fail. The conversion to double only
        // serves the failure text, where the largest operands print as inf and the tiny one as 0.
        QVERIFY2(ExtendedSin(c.x) == c.sin, qPrintable(QString::number(double(c.x))));
        QVERIFY2(ExtendedCos(c.x) == c.cos, qPrintable(QString::number(double(c.x))));
    }
    // Cases the textbook forms and the C library's long double functions miss by an ulp or
    // more; the last is a denormal result.
    using F = FunctionCode;
    QVERIFY(ComputeFunction(F::Cosh, Num("-5700")) == 0xa.479d997116447edp+8219L);
    QVERIFY(ComputeFunction(F::Tanh, Num("0.5")) == 0xe.c9a9ebab4579b29p-5L);
    // The operand has 21 significant digits, enough to select one particular extended value.
    QVERIFY(ComputeFunction(F::ArcTan, Num("1.37032588734481392185")) == 0xf.0bcb520510d382dp-4L);
    QVERIFY(ComputeFunction(F::ArcCos, Num("0.9999999999")) == 0xe.d44028ef6271f73p-20L);
    // The result, about 1.41E-4940, lies below the smallest normal value of about 3.36E-4932, so
    // it has fewer mantissa bits, and rounding once at full precision and again on storing could
    // miss it.
    QVERIFY(ApplyOperator(Operator::Hypot, Num("1E-4940"), Num("1E-4940"))
        == 0x0.000000908752b68p-16385L);
}

// For Root the first operand is the radicand and the second the degree, so the result is a^(1/c).
void TestFunctions::operation_data()
{
    QTest::addColumn<Operator>("op");
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("c");
    QTest::addColumn<FpFault>("fault");
    QTest::addColumn<QByteArray>("shown");
    auto ok = [](const char *name, Operator op, const char *a, const char *c, const char *shown) {
        QTest::newRow(name) << op << QByteArray(a) << QByteArray(c) << FpFault::None
                            << QByteArray(shown);
    };
    auto bad = [](const char *name, Operator op, const char *a, const char *c, FpFault f) {
        QTest::newRow(name) << op << QByteArray(a) << QByteArray(c) << f << QByteArray();
    };
    ok("cube root", Operator::Root, "27", "3", "3");
    ok("odd root of negative is real", Operator::Root, "-8", "3", "-2");
    ok("fifth root of negative", Operator::Root, "-32", "5", "-2");
    // The cube root of -8 is -2, and the negative degree turns it into its reciprocal, -0.5.
    ok("negative odd root of negative", Operator::Root, "-8", "-3", "-0.5");
    // The degree need not be an integer when the radicand is positive: 16^(1/0.5) = 16^2 = 256.
    ok("half root is a square", Operator::Root, "16", "0.5", "256");
    ok("first root of negative", Operator::Root, "-5", "1", "-5");
    bad("even root of negative", Operator::Root, "-8", "2", FpFault::Invalid);
    bad("fractional root of negative", Operator::Root, "-8", "2.5", FpFault::Invalid);
    bad("zeroth root", Operator::Root, "8", "0", FpFault::DivByZero);
    // The squares of these leave the range although the hypotenuse does not.
    ok("hypot 3 4", Operator::Hypot, "3", "4", "5");
    // The square of 1E2467 would be 1E4934, above the largest value.
    ok("hypot of huge and one", Operator::Hypot, "1E2467", "1", "1E2467");
    // The square of 1E-2500 would vanish to 0, and the result with it.
    ok("hypot of tiny and zero", Operator::Hypot, "1E-2500", "0", "1E-2500");
    ok("hypot of the largest and zero", Operator::Hypot, "-1.18973149535723E4932", "0",
        "1.18973149535723E4932");
    // Each operand fits, but the hypotenuse is about 1.41E4932, above the limit of 1.19E4932, so
    // this overflow is genuine.
    bad("hypot beyond the range", Operator::Hypot, "1E4932", "1E4932", FpFault::Overflow);
}

void TestFunctions::operation()
{
    QFETCH(Operator, op);
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, c);
    QFETCH(FpFault, fault);
    QFETCH(QByteArray, shown);
    const Extended x = Num(a);
    const Extended y = Num(c);
    auto r = Guarded([&] { return ApplyOperator(op, x, y); });
    QCOMPARE(r.fault, fault);
    if (r.Ok())
        QCOMPARE(Shown(r.value), shown);
}

// The form has a fixed width of 23 characters: a blank or minus, one digit, the point, 14
// decimals, E, the exponent's sign and four exponent digits.
void TestFunctions::memoryForm_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<QByteArray>("form");
    QTest::newRow("positive") << 12.5L << QByteArray(" 1.25000000000000E+0001");
    QTest::newRow("negative small") << -0.004L << QByteArray("-4.00000000000000E-0003");
    QTest::newRow("zero") << 0.0L << QByteArray(" 0.00000000000000E+0000");
    QTest::newRow("negative zero has no minus") << -0.0L << QByteArray(" 0.00000000000000E+0000");
    QTest::newRow("rounded half up") << 2.0L / 3 << QByteArray(" 6.66666666666667E-0001");
    // All 15 digits are nines and the next is a 5, so rounding carries through to 10.0... and the
    // mantissa must be shifted back to one leading digit, raising the exponent from 14 to 15.
    QTest::newRow("carry raises exponent")
        << 999999999999999.5L << QByteArray(" 1.00000000000000E+0015");
    QTest::newRow("largest") << std::numeric_limits<long double>::max()
                             << QByteArray(" 1.18973149535723E+4932");
    // The smallest denormal still shows 15 digits and needs all four exponent digits.
    QTest::newRow("smallest denormal")
        << -std::numeric_limits<long double>::denorm_min() << QByteArray("-3.64519953188247E-4951");
}

void TestFunctions::memoryForm()
{
    QFETCH(long double, value);
    QFETCH(QByteArray, form);
    const std::string text = MemoryForm(value);
    QCOMPARE(QByteArray::fromStdString(text), form);
    QCOMPARE(text.size(), std::size_t(23));
    // Writer and recogniser have to agree: a form that IsMemoryForm rejected would be read as
    // ordinary text.
    QVERIFY(IsMemoryForm(text));
}

void TestFunctions::memoryTextReading()
{
    // The form is read with the period whatever the separator; other texts take either mark,
    // so a text stored under another locale is not lost.
    QCOMPARE(MemoryTextToNumber(" 1.95000000000000E+0001", ','), std::optional<Extended>(19.5L));
    QCOMPARE(MemoryTextToNumber("12,5", ','), std::optional<Extended>(12.5L));
    QCOMPARE(MemoryTextToNumber("12.5", ','), std::optional<Extended>(12.5L));
    QCOMPARE(MemoryTextToNumber("72,5", '.'), std::optional<Extended>(72.5L));
    // Either mark is accepted, but not both in one number.
    QVERIFY(!MemoryTextToNumber("1,2.5", '.').has_value());
    QVERIFY(!MemoryTextToNumber(" 1.95000000000000E+00x1", '.').has_value());
    // The settings file's reader drops the blank in front of a positive form.
    QCOMPARE(MemoryTextToNumber("1.95000000000000E+0001", ','), std::optional<Extended>(19.5L));
    // Only a text that becomes a complete form gets its blank back. The next one is a decimal
    // short and stays as it is, as does plain "12.5".
    QCOMPARE(RestoreMemoryForm("7.00000000000000E+0000"), std::string(" 7.00000000000000E+0000"));
    QCOMPARE(RestoreMemoryForm("7.0000000000000E+0000"), std::string("7.0000000000000E+0000"));
    QCOMPARE(RestoreMemoryForm("12.5"), std::string("12.5"));
    QVERIFY(!IsMemoryForm(" 1.9500000000000E+0001"));
    // A positive form starts with a blank, so a plus sign in that place is not accepted.
    QVERIFY(!IsMemoryForm("+1.95000000000000E+0001"));
}

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestFunctions)
#include "tst_Functions.moc"
