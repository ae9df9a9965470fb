// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CurrencySolve.h"

#include <QtTest>

#include <clocale>

namespace {

// Flattens each write to "field=text", such as "CurToEnter=155.00", so one comparison covers field
// names, texts and their order. The wholeText flag of a write is left out, so it is not checked
// here. No writes gives an empty list, which the unreadable-amount row expects.
QStringList Writes(const DialogOutcome &out)
{
    QStringList list;
    for (const FieldWrite &w : out.writes)
        list << QString::fromStdString(w.field + "=" + w.text);
    return list;
}

QStringList Lines(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list;
}

// The slot that Input fills with the factor under test, and the one the tests read back from the
// outcome. Tests that spoil another slot must pick a different index, as
// solve_normalises_whole_table does with 7.
constexpr int kPound = 1;

// Builds a complete input around one factor and two typed texts. The separator is not set here, so
// it stays at the default of CurrencyInput unless the test changes it afterwards, as
// comma_separator does.
CurrencyInput Input(
    double poundFactor, CurrencyDirection direction, const char *from, const char *to)
{
    CurrencyInput in;
    // A factor of 1 is already valid, so normalising changes no slot except one that a test spoils
    // on purpose.
    in.factors.fill(1);
    in.factors[kPound] = poundFactor;
    in.currency = kPound;
    in.currencyName = "British Pound";
    in.direction = direction;
    in.fromText = from;
    in.toText = to;
    return in;
}

constexpr auto kForeign = CurrencyDirection::FromForeign;
constexpr auto kDollars = CurrencyDirection::FromDollars;

} // namespace

Q_DECLARE_METATYPE(CurrencyInput)

class TestCurrencySolve : public QObject
{
    Q_OBJECT

private slots:
    // Zero and negative factors must become 1, while positive ones stay exactly as they are.
    void normalise()
    {
        CurrencyFactorTable table;
        table.fill(2.5);
        table[0] = 0;
        table[5] = -3;
        // Tiny but positive, so it must survive. A test for zero with a tolerance would wrongly
        // turn it into 1.
        table[12] = 1e-300;
        NormaliseCurrencyFactors(table);
        QCOMPARE(table[0], 1.0);
        QCOMPARE(table[5], 1.0);
        QCOMPARE(table[12], 1e-300);
        QCOMPARE(table[1], 2.5);
    }

    // Five decimals are the least shown, so 1 gives "1.00000". Further decimals appear when the
    // factor has them, and a factor too small for that is written with an exponent.
    void factor_text_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("text");
        QTest::newRow("default factor at opening") << 1.0 << 8 << "1.00000";
        QTest::newRow("small factor keeps its digits") << 0.000634 << 10 << "0.000634";
        // Five decimals would show 0.00000 for a factor that is not zero, so the sixth decimal has
        // to stay.
        QTest::newRow("factor below five decimals is not 0") << 0.000004 << 10 << "0.000004";
        QTest::newRow("a third to ten digits") << 1.0 / 3 << 10 << "0.3333333333";
        // The value has nine significant digits, yet precision 8 must not cut the last one: the
        // text is the same as with precision 10.
        QTest::newRow("opening shows the decimals held") << 1234.56789 << 8 << "1234.56789";
        // Plain notation would need 22 decimals to reach the last digit, so the exponent form is
        // expected.
        QTest::newRow("tiny factor in general form") << 2.5e-21 << 10 << "2.5E-21";
        QTest::newRow("picking keeps 10 digits") << 1234.56789 << 10 << "1234.56789";
    }

    void factor_text()
    {
        QFETCH(double, factor);
        QFETCH(int, precision);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(CurrencyFactorText(factor, precision, '.')), text);
    }

    // Each row expects the factor write first and the result second. The tape repeats the amount
    // as it was typed but shows the result with two decimals.
    void converts_data()
    {
        QTest::addColumn<CurrencyInput>("in");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QStringList>("tape");

        const QString head = "--- Currency Conversion ---";
        QTest::newRow("pounds into dollars")
            << Input(1.55, kForeign, "100", "")
            << QStringList { "CurFactor=1.55000", "CurToEnter=155.00" }
            << QStringList { head, "100 British Pound", "converts to", "155.00 US $" };
        QTest::newRow("dollars into pounds")
            << Input(1.55, kDollars, "", "155")
            << QStringList { "CurFactor=1.55000", "CurFromEnter=100.00" }
            << QStringList { head, "155 US $", "converts to", "100.00 British Pound" };
        // 1000000 x 0.000634 = 634. Using a factor cut to five decimals, 0.00063, would give
        // 630.00 instead.
        QTest::newRow("converts with the factor as held")
            << Input(0.000634, kForeign, "1000000", "")
            << QStringList { "CurFactor=0.000634", "CurToEnter=634.00" }
            << QStringList { head, "1000000 British Pound", "converts to", "634.00 US $" };
        // 5 / 0.000001 = 5000000. At five decimals the factor would be 0 and there would be
        // nothing valid to divide by.
        QTest::newRow("into a factor below five decimals")
            << Input(0.000001, kDollars, "", "5")
            << QStringList { "CurFactor=0.000001", "CurFromEnter=5000000.00" }
            << QStringList { head, "5 US $", "converts to", "5000000.00 British Pound" };
        // The factor becomes 1 before the division, so 7.5 / 1 gives 7.50 and no division by zero
        // arises.
        QTest::newRow("zero factor is normalised to 1")
            << Input(0, kDollars, "", "7.5")
            << QStringList { "CurFactor=1.00000", "CurFromEnter=7.50" }
            << QStringList { head, "7.5 US $", "converts to", "7.50 British Pound" };
        // A typed "0" is a usable amount here; it is empty text that gets refused.
        QTest::newRow("amount 0 converts to 0.00")
            << Input(1.55, kForeign, "0", "")
            << QStringList { "CurFactor=1.55000", "CurToEnter=0.00" }
            << QStringList { head, "0 British Pound", "converts to", "0.00 US $" };
        // Parsing "junk" would produce an error box, so this row passes only if the unused field
        // is left alone.
        QTest::newRow("other direction's text is not read")
            << Input(2, kForeign, "3", "junk")
            << QStringList { "CurFactor=2.00000", "CurToEnter=6.00" }
            << QStringList { head, "3 British Pound", "converts to", "6.00 US $" };
    }

    void converts()
    {
        QFETCH(CurrencyInput, in);
        QFETCH(QStringList, writes);
        QFETCH(QStringList, tape);
        const CurrencyOutcome out = SolveCurrency(in);
        QCOMPARE(out.dialog.message.box, DialogMessage::Box::None);
        QCOMPARE(Writes(out.dialog), writes);
        QCOMPARE(Lines(out.dialog.tapeLines), tape);
        // Holds for the row that starts with factor 0 as well, because the outcome returns the
        // normalised table.
        QVERIFY(out.factors[kPound] > 0);
    }

    // 100.5 x 1.55 = 155.775, which rounds to 155,78. The comma must appear in both written texts,
    // the factor as well as the result.
    void comma_separator()
    {
        CurrencyInput in = Input(1.55, kForeign, "100,5", "");
        in.decimalChar = ',';
        const CurrencyOutcome out = SolveCurrency(in);
        QCOMPARE(Writes(out.dialog), (QStringList { "CurFactor=1,55000", "CurToEnter=155,78" }));
    }

    // Slot 7 is not the selected currency, yet it must come back as 1: the whole table is
    // normalised, not just the slot used.
    void solve_normalises_whole_table()
    {
        CurrencyInput in = Input(1.55, kForeign, "1", "");
        in.factors[7] = -4;
        const CurrencyOutcome out = SolveCurrency(in);
        QCOMPARE(out.factors[7], 1.0);
        QCOMPARE(out.factors[kPound], 1.55);
    }

    // The writes column records how far the solve got before it stopped. A missing amount or an
    // overflow still leaves the factor write, while unreadable text leaves none.
    void refuses_data()
    {
        QTest::addColumn<CurrencyInput>("in");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<bool>("hideGroup");

        const int error = int(DialogMessage::Box::Error);
        const int standard = int(DialogMessage::Box::Standard);
        // The dollar text "155" does not make up for the empty foreign amount, since the direction
        // decides which field is required. Of these rows, this is the one that asks for the group
        // to be hidden during the box.
        QTest::newRow("empty foreign amount") << Input(1.55, kForeign, "", "155") << error
                                              << "The \"Convert From [foreign currency]\" and "
                                                 "\"Conversion Factor\" fields must contain "
                                                 "valid data."
                                              << QStringList { "CurFactor=1.55000" } << true;
        // Factor 0 is written as 1.00000, so normalising takes effect even when the conversion is
        // refused.
        QTest::newRow("empty dollar amount")
            << Input(0, kDollars, "100", "") << error
            << "The \"Convert From United States $\" and \"Conversion Factor\" fields must contain "
               "valid data."
            << QStringList { "CurFactor=1.00000" } << false;
        QTest::newRow("amount not a number")
            << Input(1.55, kForeign, "1.2.", "") << standard
            << "'1.2.' is not a valid floating point value" << QStringList {} << false;
        // Both inputs fit a double, whose largest value is about 1.8e308, but their product 1e309
        // does not.
        QTest::newRow("product beyond the double range")
            << Input(10, kForeign, "1e308", "") << standard << "Floating point overflow"
            << QStringList { "CurFactor=10.00000" } << false;
        // The text is a well-formed number that is too large, so it gives the overflow message and
        // not the "not a valid" one.
        QTest::newRow("amount beyond the double range")
            << Input(1, kDollars, "", "1e400") << standard << "Floating point overflow"
            << QStringList { "CurFactor=1.00000" } << false;
    }

    // Whatever the reason for a refusal, nothing may reach the tape.
    void refuses()
    {
        QFETCH(CurrencyInput, in);
        QFETCH(int, box);
        QFETCH(QString, message);
        QFETCH(QStringList, writes);
        QFETCH(bool, hideGroup);
        const CurrencyOutcome out = SolveCurrency(in);
        QCOMPARE(int(out.dialog.message.box), box);
        QCOMPARE(QString::fromStdString(out.dialog.message.text), message);
        QCOMPARE(Writes(out.dialog), writes);
        QVERIFY(out.dialog.tapeLines.empty());
        QCOMPARE(out.hideGroupDuringBox, hideGroup);
    }

    // The factor column counts only when taken is true, and the message only when it is false; the
    // other value in a row is a filler.
    void typed_factor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << "1.55" << true << 1.55 << "";
        QTest::newRow("zero is taken, Solve normalises it") << "0" << true << 0.0 << "";
        // A lone mark reads as 0, unlike empty text, which is an error.
        QTest::newRow("only a full stop reads as 0") << "." << true << 0.0 << "";
        QTest::newRow("empty") << "" << false << 0.0 << "'' is not a valid floating point value";
        QTest::newRow("two points")
            << "1.5.5" << false << 0.0 << "'1.5.5' is not a valid floating point value";
        QTest::newRow("beyond the double range")
            << "1e400" << false << 0.0 << "Floating point overflow";
    }

    // A failed QCOMPARE returns from the slot, so the check of has_value also protects the
    // dereference below it.
    void typed_factor()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(double, factor);
        QFETCH(QString, message);
        const TypedFactor typed = ReadTypedFactor(text.toStdString(), '.');
        QCOMPARE(typed.factor.has_value(), taken);
        if (taken) {
            QCOMPARE(*typed.factor, factor);
            QCOMPARE(typed.message.box, DialogMessage::Box::None);
        } else {
            QCOMPARE(typed.message.box, DialogMessage::Box::Standard);
            QCOMPARE(QString::fromStdString(typed.message.text), message);
        }
    }
};

int main(int argc, char **argv)
{
    // Pins the C library's decimal point to a full stop before any test runs. The separator under
    // test is passed as an argument instead.
    std::setlocale(LC_ALL, "C");
    TestCurrencySolve test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CurrencySolve.moc"
