// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/InvestSolve.h"

#include <QtTest>

#include <clocale>

namespace {

// "Field=text" for each write, in order.
QStringList Writes(const DialogOutcome &out)
{
    QStringList list;
    for (const FieldWrite &w : out.writes)
        list << QString::fromStdString(w.field + "=" + w.text);
    return list;
}

// Builds one dialog state, with numbers as the texts a user would type. Group 0 solves for the
// start, 1 for the target, and -1 with periodic on solves for the regular amount. Members without
// a parameter, such as decimalChar and future, keep their defaults unless a test sets them
// afterwards.
InvestInput Input(int group, bool periodic, const char *start, const char *target, int years,
    const char *ret, const char *amount, int period, const char *tax = "0",
    const char *inflation = "0")
{
    InvestInput in;
    in.startGroupIndex = group;
    in.periodicOn = periodic;
    in.start = start;
    in.target = target;
    in.years = years;
    in.annualReturn = ret;
    in.amount = amount;
    in.period = period;
    in.tax = tax;
    in.inflation = inflation;
    return in;
}

// The values serve as the period index in InvestInput, so their order is part of the contract. It
// is alphabetical and not by length of period.
enum Period { Annually, BiMonthly, BiWeekly, Monthly, Quarterly, SemiAnnually, Weekly };

} // namespace

// Lets InvestInput travel through QVariant, which the test data columns need. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(InvestInput)

class TestInvestSolve : public QObject
{
    Q_OBJECT

private slots:
    void solves_data()
    {
        QTest::addColumn<InvestInput>("in");
        QTest::addColumn<QStringList>("writes");

        // The start grows to 1000 * 1.08^10 = 2158.92, and ten additions of 100, each made at the
        // end of its year, come to 1448.66. Together that is 3607.58.
        QTest::newRow("target from start, yearly additions") << Input(1, false, "1000", "", 10, "8",
            "100", Annually) << QStringList { "TargetEnter=3607.58", "FutureShow=3607.58" };
        // Dividing 3607.58 by 1.03^10 gives 2684.38. The solved target stays in nominal money.
        QTest::newRow("inflation deflates only the future value")
            << Input(1, false, "1000", "", 10, "8", "100", Annually, "0", "3")
            << QStringList { "TargetEnter=3607.58", "FutureShow=2684.38" };
        // The yearly 6 % is split into 0.5 % for each of 60 months, and 10000 / 1.005^60 =
        // 7413.72.
        QTest::newRow("start from target, monthly") << Input(0, false, "", "10000", 5, "6", "0",
            Monthly) << QStringList { "StartEnter=7413.72", "FutureShow=10000.00" };
        // What the start does not reach by itself, 10000 - 2158.92, is divided by 14.4866, the
        // value of ten yearly additions of 1. This gives 541.27.
        QTest::newRow("periodic amount") << Input(-1, true, "1000", "10000", 10, "8", "0",
            Annually) << QStringList { "AmountEnter=541.27", "FutureShow=10000.00" };
        // The tax reduces the rate before growth is worked out: 8 * (1 - 0.25) = 6, and 1000 *
        // 1.06^10 = 1790.85.
        QTest::newRow("tax 25 of a return of 8 leaves 6") << Input(1, false, "1000", "", 10, "8",
            "0", Annually, "25") << QStringList { "TargetEnter=1790.85", "FutureShow=1790.85" };
        // The rate is chosen to show the count: 10.4 / 104 is 0.1 % a period, and 1.001^104 gives
        // 1109.54. A count of 26 would give another amount.
        QTest::newRow("bi-weekly is 104 periods a year") << Input(1, false, "1000", "", 1, "10.4",
            "0", BiWeekly) << QStringList { "TargetEnter=1109.54", "FutureShow=1109.54" };
        QTest::newRow("bi-monthly is 24 periods a year") << Input(1, false, "1000", "", 1, "24",
            "0", BiMonthly) << QStringList { "TargetEnter=1269.73", "FutureShow=1269.73" };
        // Inflation is split by period like the return. Four half-years at 5 % give 1215.51, which
        // is divided by 1.02^4 to reach 1122.94.
        QTest::newRow("semi-annual inflation per period")
            << Input(1, false, "1000", "", 2, "10", "0", SemiAnnually, "0", "4")
            << QStringList { "TargetEnter=1215.51", "FutureShow=1122.94" };
        // No growth: the limits of the formulas, one unit of K for each period.
        QTest::newRow("return 0, target mode, amount 0") << Input(1, false, "1000", "", 10, "0",
            "0", Annually) << QStringList { "TargetEnter=1000.00", "FutureShow=1000.00" };
        // With no growth the usual formula would divide by a zero rate. The limit is a plain sum,
        // 1000 + 24 * 50 = 2200.
        QTest::newRow("return 0.0, target mode, monthly additions") << Input(1, false, "1000", "",
            2, "0.0", "50", Monthly) << QStringList { "TargetEnter=2200.00", "FutureShow=2200.00" };
        QTest::newRow("empty return counts as 0") << Input(0, false, "", "1000", 10, "", "10",
            Annually) << QStringList { "StartEnter=900.00", "FutureShow=1000.00" };
        // Without growth the gap is spread evenly: (10000 - 1000) / 10 = 900.
        QTest::newRow("return 0, periodic") << Input(-1, true, "1000", "10000", 10, "0", "0",
            Annually) << QStringList { "AmountEnter=900.00", "FutureShow=10000.00" };
        QTest::newRow("tax 100 takes the whole return") << Input(1, false, "1000", "", 10, "8",
            "50", Annually, "100") << QStringList { "TargetEnter=1500.00", "FutureShow=1500.00" };
        // "0.0" counts as an entered target, while the text "0" is refused in refuses_data().
        QTest::newRow("target 0.0 is given and solves to zero") << Input(0, false, "", "0.0", 5,
            "6", "0", Monthly) << QStringList { "StartEnter=0.00", "FutureShow=0.00" };
        // The additions alone grow to 1448.66, so the start must make up -448.66 / 2.1589 =
        // -207.81. A negative result is allowed.
        QTest::newRow("periodic additions larger than the target go negative")
            << Input(0, false, "", "1000", 10, "8", "100", Annually)
            << QStringList { "StartEnter=-207.81", "FutureShow=1000.00" };
    }

    void solves()
    {
        QFETCH(InvestInput, in);
        QFETCH(QStringList, writes);
        const DialogOutcome out = SolveInvest(in);
        QCOMPARE(out.message.box, DialogMessage::Box::None);
        QCOMPARE(Writes(out), writes);
        // The heading and one line for each of nine fields, as tape_report() spells out.
        QCOMPARE(out.tapeLines.size(), std::size_t(10));
    }

    void comma_separator()
    {
        InvestInput in = Input(1, false, "1000", "", 1, "10,4", "0", BiWeekly);
        // The separator applies both ways: "10,4" is read with it and the results are written with
        // it. The amounts match the bi-weekly row above.
        in.decimalChar = ',';
        const DialogOutcome out = SolveInvest(in);
        QCOMPARE(Writes(out), (QStringList { "TargetEnter=1109,54", "FutureShow=1109,54" }));
    }

    void refuses_data()
    {
        QTest::addColumn<InvestInput>("in");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("message");

        // The box goes into the table as an int, so its enum needs no metatype of its own.
        const int error = int(DialogMessage::Box::Error);
        const int standard = int(DialogMessage::Box::Standard);
        const QString needTarget = "You must enter a value in the \"Target Amount\" field.";
        const QString needStart = "You must enter a value in the \"Starting Amount\" field.";
        // Periodic mode needs both amounts, and its message names both even if only one is absent.
        const QString needBoth =
            "You must enter values in the \"Starting Amount\" and \"Target Amount\" fields.";

        QTest::newRow("start mode, empty target")
            << Input(0, false, "5", "", 5, "6", "0", Monthly) << error << needTarget;
        QTest::newRow("start mode, target 0")
            << Input(0, false, "5", "0", 5, "6", "0", Monthly) << error << needTarget;
        QTest::newRow("target mode, empty start")
            << Input(1, false, "", "9", 5, "6", "0", Monthly) << error << needStart;
        QTest::newRow("periodic, empty target")
            << Input(-1, true, "1000", "", 10, "8", "0", Annually) << error << needBoth;
        QTest::newRow("periodic, start 0")
            << Input(-1, true, "0", "10000", 10, "8", "0", Annually) << error << needBoth;
        // The return of 1e4000 is itself a valid input, so the expected message is the overflow
        // from compounding and not a conversion error.
        QTest::newRow("growth beyond the range overflows") << Input(1, false, "1000", "", 100,
            "1e4000", "0", Weekly) << standard << "Floating point overflow";
        QTest::newRow("amount not a number") << Input(1, false, "1000", "", 10, "8", "1x",
            Annually) << standard << "'1x' is not a valid floating point value";
        // An empty tax is an error, unlike an empty return, which counts as 0 in solves_data().
        QTest::newRow("empty tax still has the focus") << Input(1, false, "1000", "", 10, "8", "0",
            Annually, "") << standard << "'' is not a valid floating point value";
        // The start is the result in this mode, yet its old text is converted and can stop the
        // calculation.
        QTest::newRow("unused start text is still converted") << Input(0, false, "1.2.3", "1000",
            10, "8", "0", Annually) << standard << "'1.2.3' is not a valid floating point value";
        // The target is empty too, but the inflation text is reported. All conversions therefore
        // come before the check for required fields.
        QTest::newRow("conversion error before missing input") << Input(0, false, "", "", 10, "8",
            "0", Annually, "0", "e") << standard << "'e' is not a valid floating point value";
        // Both the target and the return are bad, and the target is named because it is read
        // first.
        QTest::newRow("first bad field in reading order") << Input(1, false, "1000", "t", 10, "r",
            "0", Annually) << standard << "'t' is not a valid floating point value";
    }

    // Nothing is written and nothing reaches the tape.
    void refuses()
    {
        QFETCH(InvestInput, in);
        QFETCH(int, box);
        QFETCH(QString, message);
        const DialogOutcome out = SolveInvest(in);
        QCOMPARE(int(out.message.box), box);
        QCOMPARE(QString::fromStdString(out.message.text), message);
        QVERIFY(out.writes.empty());
        QVERIFY(out.tapeLines.empty());
    }

    // A fault in the deflation comes after the solved field was written, which stays.
    void fault_after_first_write()
    {
        // The target 1000 * 1.08 = 1080 is solved first. Inflation of -100 % then makes the
        // deflator 1 - 1 = 0, and the division fails.
        const DialogOutcome out =
            SolveInvest(Input(1, false, "1000", "", 1, "8", "0", Annually, "0", "-100"));
        QCOMPARE(out.message.box, DialogMessage::Box::Standard);
        QCOMPARE(out.message.text, std::string("Floating point division by zero"));
        QCOMPARE(Writes(out), QStringList { "TargetEnter=1080.00" });
        // The tape gets its report only after the whole calculation has succeeded.
        QVERIFY(out.tapeLines.empty());
    }

    void tape_report()
    {
        InvestInput in = Input(-1, true, "1000", "10000", 10, "8", "0", Annually, "0", "3");
        // The future value is an output, so the stale text must be replaced on the tape, by 10000
        // / 1.03^10 = 7440.94. The amount typed as "0" likewise gives way to the solved 541.27.
        in.future = "stale";
        const DialogOutcome out = SolveInvest(in);
        const std::vector<std::string> expected {
            "------ Investment ------",
            "Starting amount ($): 1000",
            "Target amount ($): 10000",
            "Future value: 7440.94",
            "Number of Years: 10",
            "% Annual return on Investment (expected): 8",
            "Investment  Amount ($): 541.27",
            "How Often?: Annually",
            "Tax rate (%): 0",
            "Inflation rate (%): 3",
        };
        // Comparing the whole vector fixes the order and number of the lines as well as their
        // wording, down to the two blanks in "Investment  Amount".
        QCOMPARE(out.tapeLines, expected);
    }

    // Inputs reach the tape as typed, only solved fields are reformatted.
    void tape_keeps_typed_texts()
    {
        InvestInput in = Input(0, false, "", "10000.5", 3, "6.25", "12", Quarterly, "", "");
        in.tax = "0.0";
        // "2." converts as a number, and the tape must still show it with its mark at the end.
        in.inflation = "2.";
        const DialogOutcome out = SolveInvest(in);
        QCOMPARE(out.message.box, DialogMessage::Box::None);
        // The heading is at index 0, so the target, the second field, is at index 2. It keeps one
        // decimal, where a solved value would have two.
        QCOMPARE(out.tapeLines.at(2), std::string("Target amount ($): 10000.5"));
        QCOMPARE(
            out.tapeLines.at(5), std::string("% Annual return on Investment (expected): 6.25"));
        QCOMPARE(out.tapeLines.at(6), std::string("Investment  Amount ($): 12"));
        QCOMPARE(out.tapeLines.at(7), std::string("How Often?: Quarterly"));
        QCOMPARE(out.tapeLines.at(8), std::string("Tax rate (%): 0.0"));
        QCOMPARE(out.tapeLines.at(9), std::string("Inflation rate (%): 2."));
    }
};

int main(int argc, char **argv)
{
    // The expected texts assume the stop as the C library's decimal mark, so the locale is fixed
    // before the tests start.
    std::setlocale(LC_ALL, "C");
    TestInvestSolve test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_InvestSolve.moc"
