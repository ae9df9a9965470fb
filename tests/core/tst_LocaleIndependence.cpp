// SPDX-License-Identifier: GPL-3.0-or-later
// Qt sets the C library's locale from the environment at start-up, so on a German desktop
// printf writes "," and strtold expects it. The number texts must not change with it.
#include "core/FormatNumber.h"
#include "core/NumberFormat.h"
#include "support/LocaleGuard.h"

#include <QtTest>

#include <clocale>
#include <optional>

// Checks that formatting and parsing follow the separator passed in, even while the whole C
// library locale is German. The guard is set up in initTestCase, which Qt Test runs before the
// data functions, so the texts in numberTexts_data are already produced under German rules.
// numberTexts then only compares those finished strings.
class tst_LocaleIndependence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // An optional member, because the guard has to outlive this function and last until
        // cleanupTestCase.
        german.emplace(LC_ALL, "de_DE.UTF-8");
        QVERIFY2(german->Active(), "cannot set de_DE.UTF-8 (LOCPATH?)");
    }
    void cleanupTestCase() { german.reset(); }

    void numberTexts_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fixed with decimals")
            << QString::fromStdString(FormatNumber(1234.5L, FloatFormat::Fixed, 10, 2, '.'))
            << "1234.50";
        // 0.125 is exact in binary, so this is a true tie, and it goes up to 0,13 where
        // ties-to-even would give 0,12.
        QTest::newRow("fixed, comma separator")
            << QString::fromStdString(FormatNumber(0.125L, FloatFormat::Fixed, 10, 2, ','))
            << "0,13";
        QTest::newRow("general, scientific")
            << QString::fromStdString(FormatNumber(0.00001234L, FloatFormat::General, 10, 3, '.'))
            << "1.234E-5";
        QTest::newRow("display format")
            << QString::fromStdString(GeneralFormat(2.0L / 3.0L, '.')) << "0.666666666666667";
    }
    void numberTexts()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }

    void textToNumberReadsTheGivenSeparatorOnly()
    {
        // value_or(0) turns a refused text into a plain mismatch.
        QCOMPARE(TextToNumber("12.5", '.').value_or(0), 12.5L);
        QCOMPARE(TextToNumber("12,5", ',').value_or(0), 12.5L);
        QVERIFY(!TextToNumber("12,5", '.').has_value());
    }

private:
    std::optional<LocaleGuard> german;
};

QTEST_GUILESS_MAIN(tst_LocaleIndependence)
#include "tst_LocaleIndependence.moc"
