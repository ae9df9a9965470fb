// SPDX-License-Identifier: GPL-3.0-or-later
// Every key of the Trig/Hyperbolic group in both modes: the function it computes, read on the
// display, and the operand line it writes to the tape.
#include "CalcTestWindow.h"

#include <cmath>

// Runs one test per row of a table: it starts the window, switches to hyperbolic mode if the row
// asks for it, types the operand and clicks the key. The number on the display is compared with
// the one from the standard math library, and the end of the tape with the operand line and the
// result line. Six buttons serve both modes, so the same button appears in two rows with different
// functions.
class TstCalcTrig : public CalcWindowTest
{
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void eachKeyInEachMode_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("hyperbolic");
        QTest::addColumn<QString>("operand");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("tape");

        // Operands where no other function of the group gives the same value.
        QTest::newRow("aSin") << "ButtonArcSin" << false << "0.5" << std::asin(0.5)
                              << "ArcSin(0.5)";
        QTest::newRow("aCos") << "ButtonArcCos" << false << "0.5" << std::acos(0.5)
                              << "ArcCos(0.5)";
        QTest::newRow("aTan") << "ButtonArcTan" << false << "0.5" << std::atan(0.5)
                              << "ArcTan(0.5)";
        QTest::newRow("Sin") << "ButtonSin" << false << "0.5" << std::sin(0.5) << "Sin(0.5)";
        QTest::newRow("Cos") << "ButtonCos" << false << "0.5" << std::cos(0.5) << "Cos(0.5)";
        QTest::newRow("Tan") << "ButtonTan" << false << "0.5" << std::tan(0.5) << "Tan(0.5)";
        QTest::newRow("aSinh") << "ButtonArcSin" << true << "2" << std::asinh(2.0) << "ArcSinh(2)";
        QTest::newRow("aCosh") << "ButtonArcCos" << true << "2" << std::acosh(2.0) << "ArcCosh(2)";
        // The inverse hyperbolic tangent is finite just between -1 and 1, so this row keeps 0.5,
        // while the inverse hyperbolic cosine above needs at least 1.
        QTest::newRow("aTanh") << "ButtonArcTan" << true << "0.5" << std::atanh(0.5)
                               << "ArcTanh(0.5)";
        QTest::newRow("Sinh") << "ButtonSin" << true << "2" << std::sinh(2.0) << "Sinh(2)";
        QTest::newRow("Cosh") << "ButtonCos" << true << "2" << std::cosh(2.0) << "Cosh(2)";
        QTest::newRow("Tanh") << "ButtonTan" << true << "2" << std::tanh(2.0) << "Tanh(2)";
    }

    void eachKeyInEachMode()
    {
        QFETCH(QString, key);
        QFETCH(bool, hyperbolic);
        QFETCH(QString, operand);
        QFETCH(double, expected);
        QFETCH(QString, tape);
        TestCalc &w = Start();
        // The window starts in Trig mode, so one click is enough, and the button's text confirms
        // the mode before anything is computed.
        if (hyperbolic)
            Click(w.ButtonTrigType);
        QCOMPARE(w.ButtonTrigType->text(), QString(hyperbolic ? "Hyp" : "Trig"));
        Type(operand);
        Click(Key(w, qPrintable(key)));
        bool number = false;
        const double shown = w.display->text().toDouble(&number);
        QVERIFY2(number, qPrintable(w.display->text()));
        // The tolerance is relative: for Sin(0.5), about 0.479, it allows a difference of about
        // 4.8e-13.
        QVERIFY2(std::abs(shown - expected) <= 1e-12 * std::abs(expected),
            qPrintable(QString("%1 shows %2, not %3").arg(key, w.display->text()).arg(expected)));
        const QStringList lines = w.TapeBox->AllLines();
        QVERIFY(lines.size() >= 2);
        // The result line must repeat the display's text exactly, not just a nearly equal number.
        QCOMPARE(lines.mid(lines.size() - 2), (QStringList { tape, "= " + w.display->text() }));
    }
};

QTEST_MAIN(TstCalcTrig)
#include "tst_CalcTrig.moc"
