// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PricingSolve.h"

#include <QTest>

#include <clocale>

// Makes PricingItem known to Qt's meta type system, through which addColumn stores a cell and
// QFETCH gets it back by type. It stands ahead of the tables because the registration must come
// before its first use.
Q_DECLARE_METATYPE(PricingItem)

class TestPricingSolve : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its data slot by name: solves_data fills the table, then solves
    // runs once per row. Renaming one of a pair without the other breaks the link.
    void solves_data();
    void solves();
    void missingInput_data();
    void missingInput();
    void faults_data();
    void faults();
    void eitherMarkInACommaLocale();
};

// Flattens the tape to one string so that a failed comparison prints all of it. The '|' stands for
// a line break; the expected lines contain none of their own, so the joined text stays
// unambiguous.
static QString Joined(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list.join('|');
}

void TestPricingSolve::solves_data()
{
    // Cells are streamed into a row in the order of these calls and must match them in type. Cost,
    // sell and margin hold the text as typed, and an empty string is a blank field.
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("sell");
    QTest::addColumn<QString>("margin");
    QTest::addColumn<PricingItem>("selected");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("tape");

    // The margin is a share of the selling price, not of the cost: 100 * (1 - 25/100) = 75. The
    // solved amount gets two decimals, while the typed 100 and 25 reach the tape unchanged.
    QTest::newRow("cost from price and margin")
        << ""
        << "100"
        << "25" << PricingItem::Cost << "CostEnter"
        << "75.00"
        << "------ Profit/Loss ------|Cost ($): 75.00|Selling Price ($): 100|Profit Margin (%): 25";
    // The inverse of the row above: 75 / (1 - 0.25) = 100. Adding 25% to the cost would give 93.75
    // instead.
    QTest::newRow("price from cost and margin")
        << "75"
        << ""
        << "25" << PricingItem::Sell << "SellEnter"
        << "100.00"
        << "------ Profit/Loss ------|Cost ($): 75|Selling Price ($): 100.00|Profit Margin (%): 25";
    // (100 - 75) / 100 = 25%. A solved margin is written with three decimals, a solved price or
    // cost with two.
    QTest::newRow("margin from price and cost") << "75"
                                                << "100"
                                                << "" << PricingItem::Margin << "ProfitEnter"
                                                << "25.000"
                                                << "------ Profit/Loss ------|Cost ($): 75|Selling "
                                                   "Price ($): 100|Profit Margin (%): 25.000";
    // (29.99 - 19.99) / 29.99 = 0.333444..., so the three decimals show 33.344.
    QTest::newRow("margin of cents") << "19.99"
                                     << "29.99"
                                     << "" << PricingItem::Margin << "ProfitEnter"
                                     << "33.344"
                                     << "------ Profit/Loss ------|Cost ($): 19.99|Selling Price "
                                        "($): 29.99|Profit Margin (%): 33.344";
    // 19.99 / (1 - 0.333) = 29.97001..., which rounds to 29.97.
    QTest::newRow("price of cents") << "19.99"
                                    << ""
                                    << "33.3" << PricingItem::Sell << "SellEnter"
                                    << "29.97"
                                    << "------ Profit/Loss ------|Cost ($): 19.99|Selling Price "
                                       "($): 29.97|Profit Margin (%): 33.3";
    // (100 - 120) / 100 = -20%. Selling below cost is an ordinary result and raises no message.
    QTest::newRow("loss is a negative margin") << "120"
                                               << "100"
                                               << "" << PricingItem::Margin << "ProfitEnter"
                                               << "-20.000"
                                               << "------ Profit/Loss ------|Cost ($): 120|Selling "
                                                  "Price ($): 100|Profit Margin (%): -20.000";
    // Margins are not held to a range: 50 / (1 - 1.5) = -100, and the negative price is written
    // like any other.
    QTest::newRow("margin above 100") << "50"
                                      << ""
                                      << "150" << PricingItem::Sell << "SellEnter"
                                      << "-100.00"
                                      << "------ Profit/Loss ------|Cost ($): 50|Selling Price "
                                         "($): -100.00|Profit Margin (%): 150";
    // A zero spelled "0.0" is a value, and 40 / (1 - 0) = 40. Spelled "0" it counts as missing, as
    // the "price: margin 0" row of missingInput_data shows, so the test for a blank field must
    // look at the text and not at the number.
    QTest::newRow("margin 0.0 is accepted")
        << "40"
        << ""
        << "0.0" << PricingItem::Sell << "SellEnter"
        << "40.00"
        << "------ Profit/Loss ------|Cost ($): 40|Selling Price ($): 40.00|Profit Margin (%): 0.0";
    // The same distinction for the cost: "0.0" gives (50 - 0) / 50 = 100%, while "0" is refused in
    // missingInput_data.
    QTest::newRow("cost 0.0 is accepted") << "0.0"
                                          << "50"
                                          << "" << PricingItem::Margin << "ProfitEnter"
                                          << "100.000"
                                          << "------ Profit/Loss ------|Cost ($): 0.0|Selling "
                                             "Price ($): 50|Profit Margin (%): 100.000";
    // The solved field's old text is converted too, but then replaced.
    QTest::newRow("old result replaced")
        << "99"
        << "100"
        << "25" << PricingItem::Cost << "CostEnter"
        << "75.00"
        << "------ Profit/Loss ------|Cost ($): 75.00|Selling Price ($): 100|Profit Margin (%): 25";
    // 100.50 * 0.75 = 75.375, shown as 75.38. The leading zero of 025 and the trailing zero of
    // 100.50 survive on the tape, so inputs must be copied there as text and not formatted again
    // from their numbers.
    QTest::newRow("inputs on the tape as typed")
        << ""
        << "100.50"
        << "025" << PricingItem::Cost << "CostEnter"
        << "75.38"
        << "------ Profit/Loss ------|Cost ($): 75.38|Selling Price ($): 100.50|Profit Margin (%): "
           "025";
    // Converting the whole text would fail on "abc". The second line is left off the tape as well.
    QTest::newRow("only the first line is read")
        << ""
        << "100\nabc"
        << "25" << PricingItem::Cost << "CostEnter"
        << "75.00"
        << "------ Profit/Loss ------|Cost ($): 75.00|Selling Price ($): 100|Profit Margin (%): 25";
}

void TestPricingSolve::solves()
{
    QFETCH(QString, cost);
    QFETCH(QString, sell);
    QFETCH(QString, margin);
    QFETCH(PricingItem, selected);
    QFETCH(QString, field);
    QFETCH(QString, result);
    QFETCH(QString, tape);
    // The braces fill the input in member order: cost, sell, margin, the item to solve and the
    // decimal mark. Cost and sell are both strings, so swapping them would still compile.
    const DialogOutcome out = SolvePricing(
        { cost.toStdString(), sell.toStdString(), margin.toStdString(), selected, '.' });
    QCOMPARE(out.message.box, DialogMessage::Box::None);
    // QCOMPARE returns from the slot on a mismatch, so the indexing below is not reached when
    // there is no write.
    QCOMPARE(out.writes.size(), size_t(1));
    QCOMPARE(QString::fromStdString(out.writes[0].field), field);
    QCOMPARE(QString::fromStdString(out.writes[0].text), result);
    QVERIFY(!out.writes[0].wholeText);
    QCOMPARE(Joined(out.tapeLines), tape);
}

void TestPricingSolve::missingInput_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("sell");
    QTest::addColumn<QString>("margin");
    QTest::addColumn<PricingItem>("selected");
    QTest::addColumn<QString>("message");

    // The wording depends on the item being solved and not on which input is blank. It names both
    // inputs even when one of them is filled, as in the two cost rows below.
    const QString forCost =
        "You must enter values in the \"Selling Price\" and \"Profit Margin\" fields";
    const QString forSell = "You must enter values in the \"Cost\" and \"Profit Margin\" fields";
    const QString forMargin = "You must enter values in the \"Selling Price\" and \"Cost\" fields";
    QTest::newRow("cost: no price") << ""
                                    << ""
                                    << "25" << PricingItem::Cost << forCost;
    // A plain "0" is treated as a blank field, although 100 * (1 - 0) could be computed.
    QTest::newRow("cost: margin 0") << ""
                                    << "100"
                                    << "0" << PricingItem::Cost << forCost;
    QTest::newRow("price: no cost") << ""
                                    << ""
                                    << "25" << PricingItem::Sell << forSell;
    QTest::newRow("price: margin 0") << "75"
                                     << ""
                                     << "0" << PricingItem::Sell << forSell;
    // The empty margin is the item being solved and is no obstacle; the empty price causes the
    // message.
    QTest::newRow("margin: no price") << "75"
                                      << ""
                                      << "" << PricingItem::Margin << forMargin;
    QTest::newRow("margin: cost 0") << "0"
                                    << "100"
                                    << "" << PricingItem::Margin << forMargin;
    // The first line is empty and the 75 below it is not looked at, so the cost counts as missing.
    QTest::newRow("margin: empty first line") << "\n75"
                                              << "100"
                                              << "" << PricingItem::Margin << forMargin;
}

void TestPricingSolve::missingInput()
{
    QFETCH(QString, cost);
    QFETCH(QString, sell);
    QFETCH(QString, margin);
    QFETCH(PricingItem, selected);
    QFETCH(QString, message);
    const DialogOutcome out = SolvePricing(
        { cost.toStdString(), sell.toStdString(), margin.toStdString(), selected, '.' });
    // Missing input uses the Error box, while the failures in faults() use the Standard one. The
    // two checks keep these paths apart.
    QCOMPARE(out.message.box, DialogMessage::Box::Error);
    QCOMPARE(QString::fromStdString(out.message.text), message);
    // A refusal leaves both the fields and the tape untouched.
    QVERIFY(out.writes.empty());
    QVERIFY(out.tapeLines.empty());
}

void TestPricingSolve::faults_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("sell");
    QTest::addColumn<QString>("margin");
    QTest::addColumn<PricingItem>("selected");
    QTest::addColumn<QString>("message");

    // 1 - 100/100 is 0, so the price would be 75 / 0. This is reported as a fault and not written
    // out as an infinity.
    QTest::newRow("margin of 100 divides by zero")
        << "75"
        << ""
        << "100" << PricingItem::Sell << "Floating point division by zero";
    // "0.0" passes the check for missing input and then becomes the divisor in (0 - 75) / 0.
    QTest::newRow("price 0.0 divides by zero")
        << "75"
        << "0.0"
        << "" << PricingItem::Margin << "Floating point division by zero";
    // The message quotes the text as typed, so the user can tell which field to correct.
    QTest::newRow("letters in a field")
        << "7a5"
        << "100"
        << "" << PricingItem::Margin << "'7a5' is not a valid floating point value";
    // Every filled field is read, the one being solved included.
    QTest::newRow("bad text in the solved field")
        << "x"
        << "100"
        << "25" << PricingItem::Cost << "'x' is not a valid floating point value";
    // The blank margin alone would bring up the missing input message. Conversion of the filled
    // fields has to come first for this fault to win.
    QTest::newRow("bad text beats missing input")
        << ""
        << "1..2"
        << "" << PricingItem::Cost << "'1..2' is not a valid floating point value";
    // The largest double is about 1.8e308, so 1e400 is well formed but cannot be held. It gets its
    // own message and not the one for invalid text.
    QTest::newRow("beyond the double range")
        << "1e400"
        << "100"
        << "" << PricingItem::Margin << "Floating point overflow";
    // 0.0 / (1 - 1) is zero by zero, which has no value at all and is told apart from a nonzero
    // number divided by zero.
    QTest::newRow("zero by zero") << "0.0"
                                  << ""
                                  << "100" << PricingItem::Sell
                                  << "Invalid floating point operation";
}

void TestPricingSolve::faults()
{
    QFETCH(QString, cost);
    QFETCH(QString, sell);
    QFETCH(QString, margin);
    QFETCH(PricingItem, selected);
    QFETCH(QString, message);
    const DialogOutcome out = SolvePricing(
        { cost.toStdString(), sell.toStdString(), margin.toStdString(), selected, '.' });
    QCOMPARE(out.message.box, DialogMessage::Box::Standard);
    QCOMPARE(QString::fromStdString(out.message.text), message);
    // Nothing is written before the fault is found, so no half-finished result appears.
    QVERIFY(out.writes.empty());
    QVERIFY(out.tapeLines.empty());
}

// The comma locale exists only as the mark passed in; the process itself stays in the "C" locale
// that main sets. Parsing and formatting must therefore follow the argument.
void TestPricingSolve::eitherMarkInACommaLocale()
{
    const DialogOutcome out = SolvePricing({ "19,99", "29,99", "", PricingItem::Margin, ',' });
    // The same sum as "margin of cents", with a comma in the result. at() throws on an empty list,
    // where [] would read past its end.
    QCOMPARE(out.writes.at(0).text, std::string("33,344"));
    // A full stop typed in a comma locale is the decimal mark too; the result takes the comma.
    const DialogOutcome point = SolvePricing({ "19.99", "29,99", "", PricingItem::Margin, ',' });
    QCOMPARE(point.message.box, DialogMessage::Box::None);
    QCOMPARE(point.writes.at(0).text, std::string("33,344"));
    // Grouping is read as grouping: 1.234,56 is 1234,56, not 1,23456.
    const DialogOutcome grouped = SolvePricing({ "1", "1.234,56", "", PricingItem::Margin, ',' });
    QCOMPARE(grouped.message.box, DialogMessage::Box::None);
    // (1234.56 - 1) / 1234.56 = 99.919%. Read as 1.23456 the price would give about 19%, so this
    // value proves how the marks were taken.
    QCOMPARE(grouped.writes.at(0).text, std::string("99,919"));
    // With '.' as the mark the roles swap: the comma groups and the full stop divides.
    const DialogOutcome groupedC = SolvePricing({ "1", "1,234.56", "", PricingItem::Margin, '.' });
    QCOMPARE(groupedC.writes.at(0).text, std::string("99.919"));
}

int main(int argc, char **argv)
{
    // Keeps number handling in the C library independent of the environment. No application object
    // is created here; on Unix, QCoreApplication would adopt the user's locale.
    std::setlocale(LC_ALL, "C");
    TestPricingSolve test;
    // qExec returns zero when all tests pass, and that becomes the exit status.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PricingSolve.moc"
