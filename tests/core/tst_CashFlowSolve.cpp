// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CashFlowSolve.h"

#include "core/DialogNumbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <clocale>

namespace {

// Checks the cash flow solver from typed text to written results, and its rate search and value
// functions on their own. A Python script works out the reference series once, before the other
// tests run, and its answers are kept as text under each series' name. The comparison test then
// feeds the same series through SolveCashFlow and compares the written fields as strings, so
// rounding and the number of decimals count too. The remaining tests use figures that can be
// worked by hand: tape lines, notes, refused input, the comma as decimal mark, and the period in
// which a payback falls.
constexpr int kAnnual = 0;
constexpr int kDay365 = 2;
constexpr int kMonthly = 3;
constexpr int kQuarterly = 4;

struct Series {
    QString name;
    std::vector<std::pair<QString, int>> rows; // amount text, count; row 0 the initial flow
    // Percent per year as typed; the solver gets the text, not a number.
    QString rate;
    int period = kAnnual;
    QString finance; // empty: the rate
    QString reinvest;
};

using Rows = std::vector<std::pair<QString, int>>;
// Takes its arguments by value and moves them on. With the defaults, a series has annual periods
// and blank finance and reinvest rates.
Series S(QString name, Rows rows, QString rate, int period = kAnnual, QString finance = {},
    QString reinvest = {})
{
    return { std::move(name), std::move(rows), std::move(rate), period, std::move(finance),
        std::move(reinvest) };
}

// Periods per year, looked up by the same index that goes to the solver as periodIndex, so the
// order here must match the solver's. The script gets the looked-up number instead: index 3
// (monthly) gives 12, index 4 (quarterly) gives 4.
constexpr int kPerYear[] = { 1, 360, 365, 12, 4, 2, 52 };

// The series checked against the reference: each shows one behaviour of the search or of the
// geometric sums of repeated flows.
std::vector<Series> ReferenceSeries()
{
    // The names are the keys of the script's answer, so they must differ. Some series have results
    // that can be checked by hand. "two rates" is zero at growth factors 1.1 and 1.2, since 100(w
    // - 1.1)(w - 1.2) = 100w^2 - 230w + 132. In "single flow after the outlay" 1331 = 1000 x
    // 1.1^3, which gives a rate of 10 %. In "net present value zero to the cent" both later flows
    // are worth 500 today. "negative rate" returns 900 for an outlay of 1000.
    std::vector<Series> all = {
        S("conventional project", { { "-1000", 1 }, { "300", 3 }, { "400", 1 } }, "10"),
        S("two rates", { { "-100", 1 }, { "230", 1 }, { "-132", 1 } }, "15"),
        S("no rate", { { "-100", 1 }, { "230", 1 }, { "-140", 1 } }, "10"),
        S("counts and three sign changes",
            { { "-5000", 1 }, { "1000", 4 }, { "1500", 2 }, { "-2000", 1 }, { "800", 3 } }, "12",
            kMonthly, "6", "9"),
        S("single flow after the outlay", { { "-1000", 1 }, { "0", 2 }, { "1331", 1 } }, "10"),
        S("net present value zero to the cent", { { "-1000", 1 }, { "550", 1 }, { "605", 1 } },
            "10"),
        S("negative rate", { { "-1000", 1 }, { "300", 3 } }, "5", kQuarterly),
        S("daily flows with cents", { { "-2500.75", 1 }, { "10.25", 300 }, { "3.5", 2 } }, "7.5",
            kDay365),
    };
    // The rows come from a formula, not from random numbers, because this function is called
    // several times and must return the same list each time. For k = 1 the amount is 137.15 with
    // count 8, and for k = 10 it is 470.05 with count 8. Amounts run from 100 to just under 600,
    // counts from 1 to 9.
    Series big { "1000 rows with counts", { { "-1500000", 1 } }, "0.5", kMonthly, "5", "7" };
    for (int k = 1; k <= 1000; ++k)
        big.rows.push_back(
            { QString::number(100 + (k * 37) % 500) + "." + QString::number(k % 10) + "5",
                1 + (k * 7) % 9 });
    all.push_back(big);
    return all;
}

// Turns a series into what the dialog would hold. A count of 1 becomes a blank count, so these
// series also test that a blank count means one flow. The decimal mark is only passed on: the
// texts themselves are not converted to it.
CashFlowInput InputOf(const Series &s, char dec = '.')
{
    CashFlowInput in;
    for (const auto &[amount, count] : s.rows)
        in.rows.push_back({ amount.toStdString(), count == 1 ? "" : std::to_string(count) });
    in.rate = s.rate.toStdString();
    in.financeRate = s.finance.toStdString();
    in.reinvestRate = s.reinvest.toStdString();
    in.periodIndex = s.period;
    in.decimalChar = dec;
    return in;
}

// Returns the first text written to the field. A missing write gives a marker instead of an empty
// string, so a failed comparison shows that nothing was written.
QString WriteOf(const DialogOutcome &out, const char *field)
{
    for (const FieldWrite &w : out.writes) {
        if (w.field == field)
            return QString::fromStdString(w.text);
    }
    return "(not written)";
}

// Converts to a QStringList so that QCOMPARE can name the first differing line and the tests can
// use contains().
QStringList Lines(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list;
}

// Prefers the fixed path, because a bare "python3" is looked up in PATH and could be another
// interpreter without that package.
QString Python()
{
    // Debian's interpreter, which the python3-mpmath package serves.
    return QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

} // namespace

// Qt Test runs the private slots as tests: initTestCase first, and each slot ending in _data just
// before the test it supplies with rows. If initTestCase fails, the tests after it do not run.
class tst_CashFlowSolve : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesIndependentReference_data();
    void matchesIndependentReference();
    void tapeReport();
    void severalRatesAndNoneAreNoted();
    void badInputChangesNothing_data();
    void badInputChangesNothing();
    void commaSeparator();
    void searchFindsClosePairAndEnds();
    void valuesKeepPowersBelowResolution();
    void paybackTurns_data();
    void paybackTurns();

private:
    // Series name to an object of expected texts; filled in initTestCase and only read after that.
    // The two rate lists, "irr" and "irrYear", are arrays because a series can have several rates
    // or none.
    QJsonObject reference;
};

// Sends the series to the script as one JSON array on standard input and reads one JSON object
// back from its standard output. One process serves the whole list, so the interpreter starts once
// and not once per series.
void tst_CashFlowSolve::initTestCase()
{
    QJsonArray list;
    for (const Series &s : ReferenceSeries()) {
        QJsonArray rows;
        // The amount stays text in the JSON, so the script gets the decimal digits as typed and
        // not a value already rounded to binary.
        for (const auto &[amount, count] : s.rows)
            rows.append(QJsonArray { amount, count });
        list.append(QJsonObject { { "name", s.name }, { "rows", rows }, { "rate", s.rate },
            { "finance", s.finance }, { "reinvest", s.reinvest },
            { "perYear", kPerYear[s.period] } });
    }
    QProcess python;
    python.start(Python(), { QUANTORA_REFERENCE_SCRIPT });
    QVERIFY2(python.waitForStarted(), "python3 does not start");
    python.write(QJsonDocument(list).toJson());
    // Ends the script's input. A script that reads to the end would otherwise wait for more until
    // the time limit below.
    python.closeWriteChannel();
    // The limit is in milliseconds, four minutes in all, well above Qt's default of 30 seconds.
    QVERIFY(python.waitForFinished(240000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    reference = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    // Catches a short or unreadable answer, since output that does not parse gives an object of
    // size 0. Two series of the same name would also fail here, as they share one key.
    QCOMPARE(reference.size(), static_cast<qsizetype>(ReferenceSeries().size()));
}

void tst_CashFlowSolve::matchesIndependentReference_data()
{
    // The row carries an index and the test builds the list again, which relies on ReferenceSeries
    // returning the same order on each call.
    QTest::addColumn<int>("index");
    const std::vector<Series> all = ReferenceSeries();
    for (std::size_t i = 0; i < all.size(); ++i)
        QTest::newRow(qPrintable(all[i].name)) << static_cast<int>(i);
}

void tst_CashFlowSolve::matchesIndependentReference()
{
    QFETCH(int, index);
    const Series s = ReferenceSeries()[static_cast<std::size_t>(index)];
    const QJsonObject want = reference.value(s.name).toObject();
    const CashFlowOutcome got = SolveCashFlow(InputOf(s));
    // An empty message means the input was accepted; checked first, because a refused input writes
    // no fields to compare.
    QCOMPARE(got.dialog.message.text, std::string());
    const DialogOutcome &out = got.dialog;
    // Brings the script's list of rates into the form of the dialog field: one rate per line, or
    // the word for none when the list is empty.
    const auto joined = [](const QJsonValue &v) {
        QStringList parts;
        for (const QJsonValue &p : v.toArray())
            parts << p.toString();
        return parts.isEmpty() ? QString(kCashFlowNone) : parts.join('\n');
    };
    QCOMPARE(WriteOf(out, kCFNpvShow), want["npv"].toString());
    QCOMPARE(WriteOf(out, kCFNfvShow), want["nfv"].toString());
    QCOMPARE(WriteOf(out, kCFIrrShow), joined(want["irr"]));
    QCOMPARE(WriteOf(out, kCFIrrYearShow), joined(want["irrYear"]));
    QCOMPARE(WriteOf(out, kCFMirrShow), want["mirr"].toString());
    QCOMPARE(WriteOf(out, kCFMirrYearShow), want["mirrYear"].toString());
    QCOMPARE(WriteOf(out, kCFPaybackShow), want["payback"].toString());
    QCOMPARE(WriteOf(out, kCFDiscPaybackShow), want["disc"].toString());
}

// Pins the whole tape text and its order. The blank finance rate is reported as the annual rate of
// 10, the spaces around 400 are dropped, and a count is shown only when it is above 1. The simple
// payback is 3.25 because 900 has come back after three periods and the missing 100 is a quarter
// of the 400 that follows.
void tst_CashFlowSolve::tapeReport()
{
    CashFlowInput in;
    in.rows = { { "-1000", "" }, { "300", "3" }, { " 400 ", "1" } };
    in.rate = "10";
    in.reinvestRate = "12";
    const CashFlowOutcome out = SolveCashFlow(in);
    const QStringList expected = { "------- Cash Flow -------", "Payment Period: Annual",
        "Annual Rate (%): 10", "Finance Rate (%): 10", "Reinvest Rate (%): 12", "CF0: -1000",
        "CF1: 300 x 3", "CF2: 400", "NPV: 19.26", "NFV: 28.20", "IRR per Period (%): 10.847887",
        "IRR per Year (%): 10.847887", "MIRR per Period (%): 11.286394",
        "MIRR per Year (%): 11.286394", "Payback (periods): 3.25", "Disc. Payback (periods): 3.93",
        " " };
    QCOMPARE(Lines(out.dialog.tapeLines), expected);
}

void tst_CashFlowSolve::severalRatesAndNoneAreNoted()
{
    // Monthly periods show how a rate per period becomes a rate per year: it is multiplied by 12,
    // not compounded, so 10 % and 20 % become 120 % and 240 %.
    CashFlowInput in;
    in.rows = { { "-100", "" }, { "230", "" }, { "-132", "" } };
    in.rate = "120";
    in.periodIndex = kMonthly;
    CashFlowOutcome out = SolveCashFlow(in);
    QCOMPARE(out.note, std::string(kCashFlowSeveralRates));
    QCOMPARE(WriteOf(out.dialog, kCFIrrShow), QString("10.000000\n20.000000"));
    QCOMPARE(WriteOf(out.dialog, kCFIrrYearShow), QString("120.000000\n240.000000"));
    QVERIFY(Lines(out.dialog.tapeLines).contains(kCashFlowSeveralRates));

    // With -140 the quadratic 100w^2 - 230w + 140 has the discriminant 52900 - 56000 = -3100, so
    // no real rate exists. This is a result and not an error: the field is still written, with the
    // word for none, and the tape is still printed.
    in.rows[2].amount = "-140";
    out = SolveCashFlow(in);
    QCOMPARE(out.note, std::string(kCashFlowNoRate));
    QCOMPARE(WriteOf(out.dialog, kCFIrrShow), QString(kCashFlowNone));
    QVERIFY(Lines(out.dialog.tapeLines).contains("IRR per Period (%): none"));
}

void tst_CashFlowSolve::badInputChangesNothing_data()
{
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("finance");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("message");
    // The enum goes through the table as int, which QFETCH and QCOMPARE handle without further
    // registration.
    const int error = static_cast<int>(DialogMessage::Box::Error);
    const int standard = static_cast<int>(DialogMessage::Box::Standard);
    // Wholly blank rows count as no flows, so this gives the same message as the initial flow
    // alone.
    QTest::newRow("empty table") << QStringList { "", "", "" } << QStringList { "", "", "" } << "10"
                                 << "" << error << kCashFlowEmpty;
    QTest::newRow("initial flow alone") << QStringList { "-100" } << QStringList { "" } << "10"
                                        << "" << error << kCashFlowEmpty;
    // Without both an outflow and an inflow the value cannot cross zero; rows of zeros are refused
    // with the same message.
    QTest::newRow("all flows of one sign")
        << QStringList { "100", "50" } << QStringList { "", "3" } << "10"
        << "" << error << kCashFlowOneSign;
    QTest::newRow("all zero") << QStringList { "0", "0" } << QStringList { "", "" } << "10"
                              << "" << error << kCashFlowOneSign;
    QTest::newRow("count 0") << QStringList { "-100", "50" } << QStringList { "", "0" } << "10"
                             << "" << error
                             << "The count of CF1 must be a whole number from 1 to 9,999.";
    // One above the upper limit of 9,999; the message names the row by its CF number, counted from
    // 0 for the initial flow.
    QTest::newRow("count 10000") << QStringList { "-100", "50", "5" }
                                 << QStringList { "", "1", "10000" } << "10"
                                 << "" << error
                                 << "The count of CF2 must be a whole number from 1 to 9,999.";
    QTest::newRow("count not whole")
        << QStringList { "-100", "50" } << QStringList { "", "2.5" } << "10"
        << "" << error << "The count of CF1 must be a whole number from 1 to 9,999.";
    QTest::newRow("count without amount")
        << QStringList { "-100", "", "50" } << QStringList { "", "2", "" } << "10"
        << "" << error << "Enter the amount of CF1, or clear its count.";
    QTest::newRow("amount not a number")
        << QStringList { "-100", "5x" } << QStringList { "", "" } << "10"
        << "" << standard << "'5x' is not a valid floating point value";
    QTest::newRow("rate missing") << QStringList { "-100", "110" } << QStringList { "", "" } << ""
                                  << "" << error << kCashFlowNoRateGiven;
    // At exactly -100 % the growth factor 1 + rate is 0 and discounting would divide by it, so the
    // limit itself is refused too.
    QTest::newRow("rate -100 %")
        << QStringList { "-100", "110" } << QStringList { "", "" } << "-100"
        << "" << error
        << "The \"Annual Rate (%)\" gives a rate per period at or below -100 %: it must be above.";
    QTest::newRow("finance rate below -100 %")
        << QStringList { "-100", "110" } << QStringList { "", "" } << "10"
        << "-150" << error
        << "The \"Finance Rate (%)\" gives a rate per period at or below -100 %: it must be "
           "above.";
}

// Runs each refused input and checks that nothing but the message comes back: no field writes, no
// tape lines and no figures. Amounts and counts are parallel lists, so a data row must give both
// the same length.
void tst_CashFlowSolve::badInputChangesNothing()
{
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, counts);
    QFETCH(QString, rate);
    QFETCH(QString, finance);
    QFETCH(int, box);
    QFETCH(QString, message);
    CashFlowInput in;
    for (qsizetype i = 0; i < amounts.size(); ++i)
        in.rows.push_back({ amounts[i].toStdString(), counts[i].toStdString() });
    in.rate = rate.toStdString();
    in.financeRate = finance.toStdString();
    const CashFlowOutcome out = SolveCashFlow(in);
    QCOMPARE(static_cast<int>(out.dialog.message.box), box);
    QCOMPARE(QString::fromStdString(out.dialog.message.text), message);
    QVERIFY(out.dialog.writes.empty());
    QVERIFY(out.dialog.tapeLines.empty());
    QVERIFY(!out.figures);
}

void tst_CashFlowSolve::commaSeparator()
{
    CashFlowInput in;
    // Read by the grouping rule: "1.000,5" groups thousands; a lone full stop is the decimal
    // mark too, except before exactly three digits, where it groups (605.605 would be 605605).
    in.rows = { { "-1.000,5", "" }, { "550,55", "" }, { "605.6050", "" } };
    in.rate = "10";
    in.decimalChar = ',';
    const CashFlowOutcome out = SolveCashFlow(in);
    // 550.55 / 1.1 and 605.605 / 1.21 are both 500.50, so the value is 1001.00 - 1000.50 = 0.50.
    // The results are written with the comma as well.
    QCOMPARE(WriteOf(out.dialog, kCFNpvShow), QString("0,50"));
    QCOMPARE(WriteOf(out.dialog, kCFIrrShow), QString("10,036646"));
}

// Calls the search directly with the flows as coefficients, the initial flow belonging to the
// highest power of w. The rates come back as fractions in rising order, hence the factor 100
// before formatting.
void tst_CashFlowSolve::searchFindsClosePairAndEnds()
{
    // (w - 1.10)(w - 1.11) and (w - 0.0002)(w - 10000), w = 1 + rate: the pair a point apart
    // needs the finer grids; the other pair lies near the range's two ends.
    const std::vector<CashFlow> close = { { 1, 1 }, { -2.21L, 1 }, { 1.221L, 1 } };
    const std::vector<Extended> a = InternalRates(close, 1, 6);
    QCOMPARE(a.size(), std::size_t(2));
    QCOMPARE(FixedResult(a[0] * 100, 10, 6, '.'), std::string("10.000000"));
    QCOMPARE(FixedResult(a[1] * 100, 10, 6, '.'), std::string("11.000000"));

    const std::vector<CashFlow> ends = { { 1, 1 }, { -10000.0002L, 1 }, { 2, 1 } };
    const std::vector<Extended> b = InternalRates(ends, 1, 6);
    QCOMPARE(b.size(), std::size_t(2));
    QCOMPARE(FixedResult(b[0] * 100, 10, 6, '.'), std::string("-99.980000"));
    QCOMPARE(FixedResult(b[1] * 100, 10, 6, '.'), std::string("999900.000000"));
}

// The first two checks mirror each other: at rate 99 the discount factor is 0.01, and at rate
// -0.99 the growth factor is 0.01. Both bring the huge flow down to 1000, and the flow of -1
// leaves 999.
void tst_CashFlowSolve::valuesKeepPowersBelowResolution()
{
    // 0.01^20 = 1E-40 is below what 1 + (0.01^20 - 1) can hold: the flow after it must still
    // count, 1E45 x 0.01^21 = 1000.
    const std::vector<CashFlow> late = { { -1, 1 }, { 0, 20 }, { 1e45L, 1 } };
    QCOMPARE(FixedResult(NetPresentValue(late, 99), 10, 2, '.'), std::string("999.00"));
    const std::vector<CashFlow> early = { { 1e45L, 1 }, { 0, 20 }, { -1, 1 } };
    QCOMPARE(FixedResult(NetFutureValue(early, -0.99L), 10, 2, '.'), std::string("999.00"));
    // A series whose rate search once took a lost power for a sign change: no rate where the
    // value keeps its sign (about -1183 at -45.3 %).
    const std::vector<CashFlow> big = { { -1, 1 }, { 2, 61 }, { 2, 6044 }, { 23501, 1 }, { 2, 1 },
        { -11111111111111111111.0L, 1 }, { 2, 61 } };
    // Each rate found must be a true crossing: the future value just below and just above it may
    // not have the same sign. The step is one part in 1E9 of the rate, or 1E-9 when the rate is
    // smaller than 1.
    for (const Extended r : InternalRates(big, 1, 6)) {
        const Extended step = std::max(std::fabs(r), Extended(1)) * 1e-9L;
        QVERIFY2(NetFutureValue(big, r - step) * NetFutureValue(big, r + step) <= 0,
            qPrintable(QString::fromStdString(FixedResult(r * 100, 10, 6, '.'))));
    }
}

void tst_CashFlowSolve::paybackTurns_data()
{
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QString>("simple");
    QTest::addColumn<QString>("discounted"); // at 10 % per period
    // After two flows 200 of the 1000 is still open, half of the next 400, hence 2.50. Discounted,
    // three flows bring back 994.74, and the missing 5.26 is about 0.02 of the fourth flow's
    // 273.21.
    QTest::newRow("turns inside a repeated row")
        << QStringList { "-1000", "400" } << QStringList { "", "5" } << "2.50"
        << "3.02";
    QTest::newRow("never") << QStringList { "-1000", "100" } << QStringList { "", "5" }
                           << kCashFlowNever << kCashFlowNever;
    // The running total goes -100, 100, -200, -100, 0, 100. The first crossing, inside period 1,
    // does not count because the total falls below zero again; the last one does, at period 4.
    QTest::newRow("falls below again, turns last in the final row")
        << QStringList { "-100", "200", "-300", "100" } << QStringList { "", "", "", "3" } << "4.00"
        << "4.37";
    // The total is 100 and then 50, never below zero, so there is nothing to pay back and the
    // answer is 0 rather than "never".
    QTest::newRow("starts above zero and stays")
        << QStringList { "100", "-50" } << QStringList { "", "" } << "0.00"
        << "0.00";
}

// The period is left at its default, annual, so the rate of 10 is also the rate per period that
// the discounted column assumes.
void tst_CashFlowSolve::paybackTurns()
{
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, counts);
    QFETCH(QString, simple);
    QFETCH(QString, discounted);
    CashFlowInput in;
    for (qsizetype i = 0; i < amounts.size(); ++i)
        in.rows.push_back({ amounts[i].toStdString(), counts[i].toStdString() });
    in.rate = "10";
    const CashFlowOutcome out = SolveCashFlow(in);
    QCOMPARE(WriteOf(out.dialog, kCFPaybackShow), simple);
    QCOMPARE(WriteOf(out.dialog, kCFDiscPaybackShow), discounted);
}

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QCoreApplication app(argc, argv);
    tst_CashFlowSolve test;
    // The result becomes the exit code, so a failed test makes the program return a nonzero value.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CashFlowSolve.moc"
