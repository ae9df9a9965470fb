// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Cp1252.h"
#include "core/FpGuard.h"
#include "core/NumberFormat.h"

#include <QtTest>

#include <cmath>

// Checks how floating point faults in extended precision are caught and named, and how text is
// converted between Windows-1252 and UTF-8. Guarded runs an operation and returns its value with
// the fault it raised, while FpGuard is the object form, checked by hand after the calculation.
// Both rest on the processor's sticky exception flags, so what ran before the guard matters and
// has a test of its own.
Q_DECLARE_METATYPE(FpFault)

class TestFpGuard : public QObject
{
    Q_OBJECT

private slots:
    void guarded_data();
    void guarded();
    void guardClearsEarlierFlags();
    void cp1252RoundTrip();
    void cp1252Replacements();
};

void TestFpGuard::guarded_data()
{
    QTest::addColumn<QByteArray>("a");
    // '/' and '*' use both operands; 'q' takes the square root of the first and ignores the
    // second.
    QTest::addColumn<char>("op");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<FpFault>("fault");
    QTest::newRow("division by zero")
        << QByteArray("1") << '/' << QByteArray("0") << FpFault::DivByZero;
    QTest::newRow("zero by zero") << QByteArray("0") << '/' << QByteArray("0") << FpFault::Invalid;
    // 1E4000 fits the x87 extended format, whose limit is about 1.19E4932, but the product 1E8000
    // does not.
    QTest::newRow("overflow") << QByteArray("1E4000") << '*' << QByteArray("1E4000")
                              << FpFault::Overflow;
    QTest::newRow("square root of negative")
        << QByteArray("-1") << 'q' << QByteArray("0") << FpFault::Invalid;
    // The product 1E-8000 becomes zero, which is accepted as a result and not reported.
    QTest::newRow("underflow is silent")
        << QByteArray("1E-4000") << '*' << QByteArray("1E-4000") << FpFault::None;
    QTest::newRow("plain") << QByteArray("2") << '/' << QByteArray("3") << FpFault::None;
}

void TestFpGuard::guarded()
{
    QFETCH(QByteArray, a);
    QFETCH(char, op);
    QFETCH(QByteArray, b);
    QFETCH(FpFault, fault);
    // Operands from text, so that the compiler cannot fold the operation at -O2.
    const long double x = *TextToNumber(a.toStdString(), '.');
    const long double y = *TextToNumber(b.toStdString(), '.');
    auto r = Guarded([&] { return op == '/' ? x / y : op == '*' ? x * y : std::sqrt(x); });
    QCOMPARE(r.fault, fault);
    QCOMPARE(r.Ok(), fault == FpFault::None);
}

void TestFpGuard::guardClearsEarlierFlags()
{
    const long double zero = *TextToNumber("0", '.');
    // Leaves the divide-by-zero flag set before the guard exists. The volatile keeps the unused
    // division from being removed.
    volatile long double stale = 1 / zero;
    (void)stale;
    FpGuard guard;
    const long double one = *TextToNumber("1", '.');
    // An ordinary sum must report no fault, which holds if constructing the guard dropped the
    // earlier flag.
    QCOMPARE(guard.Check(one + one), FpFault::None);
    QCOMPARE(FpFaultMessage(FpFault::Overflow), std::string("Floating point overflow"));
}

void TestFpGuard::cp1252RoundTrip()
{
    std::string all;
    // Starts at 1, which gives 255 bytes and leaves the zero byte out.
    for (int i = 1; i < 256; ++i)
        all += static_cast<char>(i);
    const std::string utf8 = Cp1252ToUtf8(all);
    QCOMPARE(Utf8ToCp1252(utf8), all);
    // The size counts UTF-16 units, so 255 means that no byte was dropped or expanded to several
    // characters.
    QCOMPARE(QString::fromStdString(utf8).size(), 255);
}

void TestFpGuard::cp1252Replacements()
{
    QCOMPARE(Cp1252ToUtf8("(3)\xB2"), std::string("(3)\u00B2"));
    QCOMPARE(Cp1252ToUtf8("\x80"), std::string("\u20AC"));
    QCOMPARE(Utf8ToCp1252("\u20AC\u00F7"), std::string("\x80\xF7"));
    // Greek pi has no place in the code page and becomes a question mark.
    QCOMPARE(Utf8ToCp1252("\u03C0"), std::string("?"));
    // A lone 0xFF is not valid UTF-8; it is replaced and reading resumes at the next byte. The
    // literal is split because "b" would otherwise be taken as a further hex digit.
    QCOMPARE(Utf8ToCp1252("a\xFF"
                          "b"),
        std::string("a?b"));
}

QTEST_GUILESS_MAIN(TestFpGuard)
#include "tst_FpGuard.moc"
