// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+V into the calculator window: the number the dialog fields' grouping rule reads,
// entered as typing would enter it.
#include "CalcTestWindow.h"
#include "support/BoxAnswerer.h"

#include <QClipboard>

// Pastes text into the calculator window under a point or a comma as decimal separator and checks
// the number that arrives. For accepted text, the display is read right after the paste and again
// after more typing, which shows that the pasted number can still be extended. For refused text,
// the message and the untouched display are checked. The clipboard has to be filled before Ctrl+V
// is sent, and that key goes to the widget holding the focus.
class TstCalcPaste : public CalcWindowTest
{
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void pasteThenType_data()
    {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed"); // after the paste
        QTest::addColumn<QString>("then");

        // The pasted text is not kept as it stands: 1e5 is written out as 100000, so a typed 2
        // gives 1000002 and not the exponent 52.
        QTest::newRow("an exponent becomes digits that typing extends") << '.' << "1e5"
                                                                        << "100000"
                                                                        << "2"
                                                                        << "1000002";
        QTest::newRow("C: commas group") << '.' << "1,234.56"
                                         << "1234.56"
                                         << "7"
                                         << "1234.567";
        QTest::newRow("de: blanks group") << ',' << "1 234,56"
                                          << "1234,56"
                                          << "7"
                                          << "1234,567";
        // U+202F is accepted as a group separator like the ordinary blank. Nothing is typed
        // afterwards, so both expected values are equal.
        QTest::newRow("de: narrow no-break spaces group")
            << ',' << QString("1\u202F234,56") << "1234,56"
            << ""
            << "1234,56";
        QTest::newRow("de: stops group") << ',' << "1.234,56"
                                         << "1234,56"
                                         << ""
                                         << "1234,56";
        // U+2212 is turned into the ASCII hyphen on the display, and the typed 2 still extends the
        // fraction.
        QTest::newRow("de: the minus sign character") << ',' << QString("\u22120,5") << "-0,5"
                                                      << "2"
                                                      << "-0,52";
    }

    void pasteThenType()
    {
        QFETCH(char, separator);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, then);
        TestCalc &w = Start(true, separator);
        // Created before the paste so that any message box would be recorded; the empty list at
        // the end shows that none appeared.
        BoxAnswerer boxes;
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.display->text(), shown);
        Type(typed);
        QCOMPARE(w.display->text(), then);
        QCOMPARE(boxes.seen, QStringList {});
    }

    // Refused whole: the display keeps its number.
    void textTheRuleCannotReadIsRefused()
    {
        TestCalc &w = Start();
        Type("7");
        BoxAnswerer boxes;
        // The middle group has two digits where grouping needs three, so the commas cannot be read
        // as thousands separators, and two of them cannot be one decimal separator.
        QGuiApplication::clipboard()->setText("1,23,456");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(boxes.seen,
            QStringList { "Quantora: '1,23,456' is not a valid floating point value." });
        QCOMPARE(w.display->text(), QString("7"));
    }
};

QTEST_MAIN(TstCalcPaste)
#include "tst_CalcPaste.moc"
