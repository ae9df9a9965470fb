// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/GroupedNumber.h"

#include "core/NumberFormat.h"

#include <QtTest>

#include <algorithm>
#include <clocale>
#include <random>

// The expected form is written with "." standing for the separator given.
class TestGroupedNumber : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a separator, a text and its normal form, and reads() runs once for each row.
    // Most rows turn on whether a stop, comma or blank groups digits or is the decimal mark, and
    // the separator settles only what the text itself leaves open.
    void reads_data()
    {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QByteArray>("text");
        // The normal form is written with the row's own separator, so "1234,56" belongs to a comma
        // row. reads() swaps that mark for a stop before it works out the expected value.
        QTest::addColumn<QByteArray>("normal");

        // The separators are plain arguments. The process locale is not switched for the comma
        // rows.
        const char de = ',';
        const char c = '.';
        QTest::newRow("de: stops group, the comma is the mark")
            << de << QByteArray("1.234,56") << QByteArray("1234,56");
        QTest::newRow("de: a million") << de << QByteArray("1.000.000") << QByteArray("1000000");
        // A single stop under the comma separator is judged by what surrounds it. Three digits
        // after it make it grouping, so "1.000" is 1000, while "29.99" has only two and "0.5"
        // follows a zero, so there the stop is the mark.
        QTest::newRow("de: a lone stop where grouping stands")
            << de << QByteArray("1.000") << QByteArray("1000");
        QTest::newRow("de: the comma") << de << QByteArray("29,99") << QByteArray("29,99");
        QTest::newRow("de: a lone stop before two digits is the mark")
            << de << QByteArray("29.99") << QByteArray("29,99");
        QTest::newRow("de: a stop after 0 is the mark")
            << de << QByteArray("0.5") << QByteArray("0,5");
        QTest::newRow("de: blank groups") << de << QByteArray("1 234,56") << QByteArray("1234,56");
        // The literal is split after \xA0 because a hex escape takes in every hex digit that
        // follows, and the digits 234 would become part of it.
        QTest::newRow("de: no-break space groups") << de
                                                   << QByteArray("1\xA0"
                                                                 "234,56")
                                                   << QByteArray("1234,56");
        // With both kinds present the order decides, not the separator: the comma comes first and
        // groups, the stop comes last and is the mark. The result still uses the separator given,
        // hence 1234,56.
        QTest::newRow("de: both kinds the other way, the last is the mark")
            << de << QByteArray("1,234.56") << QByteArray("1234,56");
        // A lone separator is not taken for grouping even where a group would fit. The text stays
        // one and a fraction here, whereas "1,000" under the stop separator is a thousand.
        QTest::newRow("de: a lone comma before three digits is still the mark")
            << de << QByteArray("1,234") << QByteArray("1,234");
        QTest::newRow("C: commas group") << c << QByteArray("1,234.56") << QByteArray("1234.56");
        QTest::newRow("C: a lone comma where grouping stands")
            << c << QByteArray("1,000") << QByteArray("1000");
        QTest::newRow("C: a lone comma before two digits is the mark")
            << c << QByteArray("29,99") << QByteArray("29.99");
        QTest::newRow("C: the stop") << c << QByteArray("1.5") << QByteArray("1.5");
        // Three digits follow the comma, but the group in front is 0, so the comma is the mark.
        // The zeros at the end are kept in 0.500.
        QTest::newRow("C: a group never starts with 0")
            << c << QByteArray("0,500") << QByteArray("0.500");
        QTest::newRow("C: four digits after a lone comma")
            << c << QByteArray("1,2345") << QByteArray("1.2345");
        // A number has one decimal mark at most, so a repeated stop must be grouping, even though
        // the stop is the separator here.
        QTest::newRow("C: stops more than once group")
            << c << QByteArray("1.234.567") << QByteArray("1234567");
        QTest::newRow("C: apostrophes group")
            << c << QByteArray("1'234'567.5") << QByteArray("1234567.5");
        QTest::newRow("blanks around, a plus sign")
            << c << QByteArray("  +12.5 \t") << QByteArray("12.5");
        QTest::newRow("minus kept") << de << QByteArray("-0,5") << QByteArray("-0,5");
        QTest::newRow("minus with grouping")
            << c << QByteArray("-1,234.5") << QByteArray("-1234.5");
        // The exponent moves the mark and vanishes from the form: 1e5 becomes 100000, 2,5E-3 moves
        // three places left to 0,0025, and 1.2345E2 moves two places right to 123.45.
        QTest::newRow("exponent applied") << c << QByteArray("1e5") << QByteArray("100000");
        QTest::newRow("negative exponent applied")
            << de << QByteArray("2,5E-3") << QByteArray("0,0025");
        QTest::newRow("exponent inside the digits")
            << c << QByteArray("1.2345E2") << QByteArray("123.45");
        // Grouping is settled first, 1,500 being 1500, and then e3 adds three zeros.
        QTest::newRow("exponent after grouping")
            << c << QByteArray("1,500e3") << QByteArray("1500000");
        QTest::newRow("exponent without digits counts as none")
            << c << QByteArray("5E") << QByteArray("5");
        // A mark without any digit still reads. Its expected value is whatever TextToNumber makes
        // of ".".
        QTest::newRow("a mark alone") << c << QByteArray(".") << QByteArray(".");
        // The normal form does not tidy digits: leading zeros stay, and so does a mark at the end.
        QTest::newRow("leading zeros as written") << c << QByteArray("007") << QByteArray("007");
        QTest::newRow("trailing mark as written") << de << QByteArray("12,") << QByteArray("12,");
    }

    // The value is what the normal form reads as, and the form is what typing would give.
    void reads()
    {
        QFETCH(char, separator);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, normal);
        // The limit of 80 is far above the length of any row, so the exponent form plays no part
        // here. Short limits have their own test below.
        const std::optional<std::string> shown =
            NormalNumberText(text.toStdString(), separator, 80);
        QVERIFY(shown);
        QCOMPARE(QByteArray::fromStdString(*shown), normal);

        const std::optional<Extended> value = ReadGroupedNumber(text.toStdString(), separator);
        QVERIFY(value);
        // TextToNumber is asked with a stop, so "1234,56" is turned into "1234.56" first. For rows
        // whose separator is the stop the replacement changes nothing.
        std::string plain = normal.toStdString();
        std::replace(plain.begin(), plain.end(), separator, '.');
        // The value is an optional, so it is compared with ==, without the tolerance QCOMPARE has
        // for plain float and double.
        QCOMPARE(value, TextToNumber(plain, '.'));
    }

    // There is no separator column, since refuses() tries every text with both.
    void refuses_data()
    {
        QTest::addColumn<QByteArray>("text");

        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("blanks only") << QByteArray("   ");
        QTest::newRow("sign only") << QByteArray("-");
        QTest::newRow("letter") << QByteArray("12a");
        QTest::newRow("exponent only") << QByteArray("E5");
        // Two stops can only be grouping, and then the group 23 is one digit short.
        QTest::newRow("short group") << QByteArray("1.23.456");
        QTest::newRow("long first group") << QByteArray("1234.567.890");
        QTest::newRow("group after the mark") << QByteArray("1.234,567.8");
        // The comma comes last and would be the mark, but it also stands before the stop.
        QTest::newRow("the mark twice among both kinds") << QByteArray("1,234.5,6");
        QTest::newRow("grouping marks of two kinds") << QByteArray("1 234.567.890");
        QTest::newRow("grouping in the fraction") << QByteArray("1,5 000");
        QTest::newRow("a group starting with 0") << QByteArray("0.000.001");
        QTest::newRow("a mark after the exponent") << QByteArray("1e5.5");
        QTest::newRow("two lines") << QByteArray("12\n34");
        QTest::newRow("blank before the number after a sign") << QByteArray("- 5");
        QTest::newRow("hexadecimal") << QByteArray("0x10");
        // This text is well formed and is refused for its size alone. The normal form is refused
        // as well, although "1E5000" would easily fit into 80 characters.
        QTest::newRow("beyond the range") << QByteArray("1e5000");
    }

    // Never read in part: both separators refuse the whole text.
    void refuses()
    {
        QFETCH(QByteArray, text);
        for (const char separator : { '.', ',' }) {
            QVERIFY(!ReadGroupedNumber(text.toStdString(), separator));
            QVERIFY(!NormalNumberText(text.toStdString(), separator, 80));
        }
    }

    // The last argument limits the length of the result. The plain form is preferred, the exponent
    // form is used where the plain one is too long, and nothing is returned if neither fits. With
    // a limit of 13, 1e12 just fits with its 13 digits, while 1e20 would need 21.
    void exponentKeptWhereThePlainFormDoesNotFit()
    {
        QCOMPARE(NormalNumberText("1e20", '.', 13), std::optional<std::string>("1E20"));
        QCOMPARE(NormalNumberText("-2,5e-30", ',', 13), std::optional<std::string>("-2,5E-30"));
        QCOMPARE(NormalNumberText("1e300", '.', 80), std::optional<std::string>("1E300"));
        QCOMPARE(NormalNumberText("1e12", '.', 13), std::optional<std::string>("1000000000000"));
        // Zero stays zero whatever the exponent, so the huge exponent must not lead to a long row
        // of zeros or to a refusal.
        QCOMPARE(NormalNumberText("0e99999999", '.', 13), std::optional<std::string>("0"));
        QCOMPARE(NormalNumberText("123456789012345678", '.', 13), std::nullopt);
        // Both forms are too long: 21 digits written out, 17 characters with the exponent. Digits
        // are not rounded away to make it fit.
        QCOMPARE(NormalNumberText("1.234567890123e20", '.', 13), std::nullopt);
        QCOMPARE(NormalNumberText("5", '.', 0), std::nullopt);
    }

    // These are texts as they stand while being typed. A row is true if more characters could
    // still make a number of it, even where the text so far would be refused: "1.234." may go on
    // to "1.234.567".
    void startsOfNumbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("could");

        QTest::newRow("empty") << QByteArray("") << true;
        QTest::newRow("a group being typed") << QByteArray("1.23") << true;
        QTest::newRow("a mark after a group") << QByteArray("1.234.") << true;
        QTest::newRow("the decimal mark after groups") << QByteArray("1.234,") << true;
        QTest::newRow("a blank after digits") << QByteArray("1 ") << true;
        // The second stop makes both stops grouping, and the group 5 is already closed with one
        // digit. Nothing typed after it can repair that.
        QTest::newRow("a stop after a short group") << QByteArray("12.5.") << false;
        QTest::newRow("a second mark directly") << QByteArray("1..") << false;
        QTest::newRow("the decimal mark after a short group") << QByteArray("1.2,") << false;
        QTest::newRow("a long first group before another stop") << QByteArray("1234.567.") << false;
    }

    void startsOfNumbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, could);
        QCOMPARE(CouldBeGroupedNumber(text.toStdString()), could);
    }

    // Whether a text reads cannot depend on the separator: the key filter relies on it, and
    // a text typed under one locale must not turn unreadable under the other.
    void readabilityIsTheSameForBothSeparators()
    {
        // The fixed seed gives the generator the same sequence on each run, so a failure can be
        // repeated.
        std::mt19937 random(20);
        // The blank is listed twice and is drawn twice as often as any other character. The 0
        // matters because a group must not start with it.
        const std::string alphabet = "0123.,  -e";
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
        std::uniform_int_distribution<int> length(1, 10);
        for (int n = 0; n < 200000; ++n) {
            std::string text;
            for (int k = length(random); k > 0; --k)
                text += alphabet[pick(random)];
            const bool withStop = ReadGroupedNumber(text, '.').has_value();
            const bool withComma = ReadGroupedNumber(text, ',').has_value();
            // Only readability is compared, not the value: "1,234" reads with both separators but
            // gives different numbers.
            if (withStop != withComma)
                QFAIL(qPrintable(QString("'%1' reads with only one separator").arg(text.c_str())));
        }
    }

    // The UTF-8 minus sign U+2212 becomes "-", the narrow no-break space U+202F a plain blank, and
    // the no-break space U+00A0 the single byte A0 that the reader takes as grouping. The literals
    // are split so that the digits do not run into the hex escapes.
    void unicodeMarksOfAPaste()
    {
        QCOMPARE(NumberTextFromUtf8("\xE2\x88\x92"
                                    "5"),
            std::string("-5"));
        QCOMPARE(NumberTextFromUtf8("1\xE2\x80\xAF"
                                    "234,56"),
            std::string("1 234,56"));
        QCOMPARE(NumberTextFromUtf8("1\xC2\xA0"
                                    "234"),
            std::string("1\xA0"
                        "234"));
        // Both steps in a row, as for a pasted text: the converted string must be one the reader
        // accepts.
        QCOMPARE(ReadGroupedNumber(NumberTextFromUtf8("\xE2\x88\x92"
                                                      "1\xE2\x80\xAF"
                                                      "234,5"),
                     ','),
            std::optional<Extended>(-1234.5L));
    }
};

int main(int argc, char **argv)
{
    // Set before any test runs, so that C library conversions use the stop whatever the user's
    // environment says.
    std::setlocale(LC_ALL, "C");
    TestGroupedNumber test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_GroupedNumber.moc"
