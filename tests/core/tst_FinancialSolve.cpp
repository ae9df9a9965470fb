// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FinancialSolve.h"

#include <QtTest>

#include <clocale>

namespace {

// Index into the list of compounding periods. The expected tape texts below tie 0 to "Annual", 3
// to "Monthly" and the bare 6 in some rows to "Weekly". The index also sets how many compoundings
// or payments fall in the one-year term the expected values assume: 1, 12 or 52.
constexpr int kAnnual = 0;
constexpr int kMonthly = 3;

// Flattens each write to "field=text", so a single comparison covers both the target field and its
// exact text. Order and duplicates are kept, so an unexpected second write shows up as an extra
// entry.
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

// The four amounts stay text, as typed, because the tests rely on differences a number would lose:
// empty, "0" and "0.0" are handled as distinct inputs. Rows that name no period or separator run
// monthly with a point.
FinancialInput Input(FinancialType type, FinancialItem item, const char *pv, const char *fv,
    const char *rate, const char *payment, int period = kMonthly, char sep = '.')
{
    FinancialInput in;
    in.type = type;
    in.selected = item;
    in.presentValue = pv;
    in.futureValue = fv;
    in.rate = rate;
    in.payment = payment;
    in.periodIndex = period;
    in.decimalChar = sep;
    return in;
}

using T = FinancialType;
using Q = FinancialItem;

} // namespace

// Qt's meta-type system must know these types before addColumn and QFETCH can carry them through
// the data tables. The macro has to stand outside any namespace, hence its place after the
// anonymous one.
Q_DECLARE_METATYPE(FinancialInput)
Q_DECLARE_METATYPE(FinancialType)
Q_DECLARE_METATYPE(FinancialItem)
Q_DECLARE_METATYPE(DialogMessage::Box)

class tst_FinancialSolve : public QObject
{
    Q_OBJECT

private slots:
    void solves_data();
    void solves();
    void reports_data();
    void reports();
    void compoundPaymentDoesNothing();
    void refuses_data();
    void refuses();
    void annuityGroupCheck_data();
    void annuityGroupCheck();
};

// Each row solves one item and gives the single write expected from it. The last column is the
// number of tape lines: 5 for compound interest (title, period, three values) and 6 for the
// annuities, which add the payment.
void tst_FinancialSolve::solves_data()
{
    QTest::addColumn<FinancialInput>("in");
    QTest::addColumn<QString>("write");
    QTest::addColumn<int>("lines");

    // 12 % a year is 1 % a month, so 1000 * 1.01^12 = 1126.825, shown with two decimals as
    // 1126.83.
    QTest::newRow("compound, future value") << Input(T::CompoundInterest, Q::FutureValue, "1000",
        "", "12", "0") << "AFVEnter=1126.83" << 5;
    // The rate comes back as 12.0004 and not 12 because 1126.83 is already rounded up from
    // 1126.825. The "12" typed in the rate field has no influence on the result. Rates are written
    // with four decimals, amounts with two.
    QTest::newRow("compound, rate back from the values")
        << Input(T::CompoundInterest, Q::InterestRate, "1000", "1126.83", "12", "0")
        << "AIREnter=12.0004" << 5;
    QTest::newRow("compound, present value")
        << Input(T::CompoundInterest, Q::PresentValue, "", "1126.83", "12", "0")
        << "APVEnter=1000.00" << 5;
    QTest::newRow("compound, annual future value")
        << Input(T::CompoundInterest, Q::FutureValue, "1000", "", "10", "0", kAnnual)
        << "AFVEnter=1100.00" << 5;
    QTest::newRow("compound, annual rate")
        << Input(T::CompoundInterest, Q::InterestRate, "1000", "1100", "", "0", kAnnual)
        << "AIREnter=10.0000" << 5;
    // "0.0" counts as an entered rate, while a bare "0" is refused as missing (see refuses_data).
    // The growth factor is then 1 and the value comes back unchanged.
    QTest::newRow("compound, rate of 0.0 keeps the value")
        << Input(T::CompoundInterest, Q::PresentValue, "", "500", "0.0", "0") << "APVEnter=500.00"
        << 5;
    // A rate typed as 0.0 takes the formulas' limits: the payments' plain sum.
    QTest::newRow("compound, rate of 0.0 for the future value")
        << Input(T::CompoundInterest, Q::FutureValue, "500", "", "0.0", "0") << "AFVEnter=500.00"
        << 5;
    // The ratio 500 / 500 is 1, whose twelfth root less 1 is 0: a solved rate of zero is a valid
    // result, not an error.
    QTest::newRow("compound, equal values solve to a rate of 0")
        << Input(T::CompoundInterest, Q::InterestRate, "500", "500", "", "0") << "AIREnter=0.0000"
        << 5;
    // At a zero rate the annuity formula (1 - (1 + r)^-n) / r becomes 0 / 0, so its limit n has to
    // be used: 12 payments of 100 give 1200.
    QTest::newRow("ordinary annuity, rate of 0.0, present value")
        << Input(T::OrdinaryAnnuity, Q::PresentValue, "", "", "0.0", "100") << "APVEnter=1200.00"
        << 6;
    // Index 6 is weekly, so the plain sum is 52 * 100 = 5200.
    QTest::newRow("ordinary annuity, rate of 0.0, future value")
        << Input(T::OrdinaryAnnuity, Q::FutureValue, "", "", "0.0", "100", 6) << "AFVEnter=5200.00"
        << 6;
    QTest::newRow("annuity due, rate of 0.0, present value")
        << Input(T::AnnuityDue, Q::PresentValue, "", "", "0.0", "100") << "APVEnter=1200.00" << 6;
    // One annual payment of 2,5 gives 2,50. The rate is written with a point although the
    // separator is a comma, so this row also needs both marks to be accepted on input, while the
    // output uses the comma.
    QTest::newRow("annuity due, rate of 0.00, future value")
        << Input(T::AnnuityDue, Q::FutureValue, "", "", "0.00", "2,5", kAnnual, ',')
        << "AFVEnter=2,50" << 6;
    // With r = 0.01 and n = 12, 100 * (1 - 1.01^-12) / 0.01 = 1125.51.
    QTest::newRow("ordinary annuity, present value") << Input(T::OrdinaryAnnuity, Q::PresentValue,
        "", "", "12", "100") << "APVEnter=1125.51" << 6;
    QTest::newRow("ordinary annuity, future value") << Input(T::OrdinaryAnnuity, Q::FutureValue, "",
        "", "12", "100") << "AFVEnter=1268.25" << 6;
    // Payments at the start of a period earn interest for one period more than in an ordinary
    // annuity, so both results are the ordinary ones times 1.01: 1125.51 becomes 1136.76 and
    // 1268.25 becomes 1280.93.
    QTest::newRow("annuity due, present value")
        << Input(T::AnnuityDue, Q::PresentValue, "", "", "12", "100") << "APVEnter=1136.76" << 6;
    QTest::newRow("annuity due, future value")
        << Input(T::AnnuityDue, Q::FutureValue, "", "", "12", "100") << "AFVEnter=1280.93" << 6;
    // Eleven integer digits and two decimals do not fit 13 characters: a decimal is rounded
    // away, never a digit of the value cut.
    QTest::newRow("11 digits keep every digit")
        << Input(T::CompoundInterest, Q::FutureValue, "12345678901", "", "0.0", "0")
        << "AFVEnter=12345678901.0" << 5;
    QTest::newRow("11 digits ending in 0 are not read as 12.3")
        << Input(T::CompoundInterest, Q::FutureValue, "12345678910", "", "0.0", "0")
        << "AFVEnter=12345678910.0" << 5;
    // Ten digits, the separator and two decimals make exactly 13 characters, the longest amount
    // that still keeps both decimals.
    QTest::newRow("ten digits keep their cents")
        << Input(T::CompoundInterest, Q::FutureValue, "4166666666.67", "", "0.0", "0")
        << "AFVEnter=4166666666.67" << 5;
    QTest::newRow("comma separator")
        << Input(T::CompoundInterest, Q::FutureValue, "1000", "", "12,0", "0", kMonthly, ',')
        << "AFVEnter=1126,83" << 5;
}

void tst_FinancialSolve::solves()
{
    QFETCH(FinancialInput, in);
    QFETCH(QString, write);
    QFETCH(int, lines);

    const DialogOutcome out = SolveFinancial(in);
    QCOMPARE(out.message.box, DialogMessage::Box::None);
    // Comparing with a one-element list also proves that nothing but the solved field is written.
    QCOMPARE(Writes(out), QStringList(write));
    QCOMPARE(out.tapeLines.size(), std::size_t(lines));
}

// Checks the tape text line by line. Compound interest moves the solved item to the end, whereas
// the annuities keep a fixed order whichever item is solved. Entered values appear as typed
// ("1000"), solved ones as formatted ("1126.83").
void tst_FinancialSolve::reports_data()
{
    QTest::addColumn<FinancialInput>("in");
    QTest::addColumn<QStringList>("tape");

    QTest::newRow("compound, future value")
        << Input(T::CompoundInterest, Q::FutureValue, "1000", "", "12", "0")
        << QStringList { "------ Compound Interest ------", "Compounding Period: Monthly",
               "Present Value ($): 1000", "Interest Rate (%): 12", "Future Value ($): 1126.83" };
    // The "7" sits in the field being solved: it must neither affect the result nor reach the
    // tape, which shows the computed 1000.00.
    QTest::newRow("compound, present value last")
        << Input(T::CompoundInterest, Q::PresentValue, "7", "1126.83", "12", "0")
        << QStringList { "------ Compound Interest ------", "Compounding Period: Monthly",
               "Future Value ($): 1126.83", "Interest Rate (%): 12", "Present Value ($): 1000.00" };
    QTest::newRow("compound, rate last")
        << Input(T::CompoundInterest, Q::InterestRate, "1000", "1100", "", "0", kAnnual)
        << QStringList { "------ Compound Interest ------", "Compounding Period: Annual",
               "Present Value ($): 1000", "Future Value ($): 1100", "Interest Rate (%): 10.0000" };
    QTest::newRow("ordinary annuity: empty future value keeps its label, payment sixth")
        << Input(T::OrdinaryAnnuity, Q::PresentValue, "", "", "12", "100")
        << QStringList { "------ Ordinary Annuity ------", "Compounding Period: Monthly",
               "Present Value ($): 1125.51", "Future Value ($): ", "Interest Rate (%): 12",
               "Payment ($): 100" };
    // The present value "5" is not part of this formula, yet it is still echoed on the tape as
    // entered.
    QTest::newRow("annuity due") << Input(T::AnnuityDue, Q::FutureValue, "5", "", "12", "100", 6)
                                 << QStringList { "------ Annuity Due ------",
                                        "Compounding Period: Weekly", "Present Value ($): 5",
                                        "Future Value ($): 5530.84", "Interest Rate (%): 12",
                                        "Payment ($): 100" };
    QTest::newRow("the tape holds the value the field shows")
        << Input(T::CompoundInterest, Q::FutureValue, "12345678910", "", "0.0", "0", kAnnual)
        << QStringList { "------ Compound Interest ------", "Compounding Period: Annual",
               "Present Value ($): 12345678910", "Interest Rate (%): 0.0",
               "Future Value ($): 12345678910.0" };
}

void tst_FinancialSolve::reports()
{
    QFETCH(FinancialInput, in);
    QFETCH(QStringList, tape);
    QCOMPARE(Lines(SolveFinancial(in).tapeLines), tape);
}

// Solving a compound payment yields neither a message nor a result. The explanation to the user
// comes from AnnuityGroupCheck, tested further down.
void tst_FinancialSolve::compoundPaymentDoesNothing()
{
    const DialogOutcome out =
        SolveFinancial(Input(T::CompoundInterest, Q::Payment, "1000", "1100", "10", "5"));
    QCOMPARE(out.message.box, DialogMessage::Box::None);
    QVERIFY(out.writes.empty());
    QVERIFY(out.tapeLines.empty());
}

// Two kinds of refusal are told apart by the box: Error for a missing entry or an item that cannot
// be selected, Standard for text that is not a number or a calculation that faults.
void tst_FinancialSolve::refuses_data()
{
    QTest::addColumn<FinancialInput>("in");
    QTest::addColumn<DialogMessage::Box>("box");
    QTest::addColumn<QString>("message");

    using Box = DialogMessage::Box;
    const QString select = "You must select \"Present Value\" or \"Future Value\".";
    const QString rateAndPayment =
        "You must enter values in the \"Interest rate\" and \"Payment\" fields";
    const QString invalid = "Invalid floating point operation";

    QTest::newRow("compound present value: no future value")
        << Input(T::CompoundInterest, Q::PresentValue, "", "", "12", "0") << Box::Error
        << "You must enter values in the \"Future Value\" and \"Interest rate\" fields";
    // A bare "0" is treated like an empty field, so the message asks for a value.
    QTest::newRow("compound present value: rate of \"0\"")
        << Input(T::CompoundInterest, Q::PresentValue, "", "1100", "0", "0") << Box::Error
        << "You must enter values in the \"Future Value\" and \"Interest rate\" fields";
    QTest::newRow("compound future value: present value of \"0\"")
        << Input(T::CompoundInterest, Q::FutureValue, "0", "", "12", "0") << Box::Error
        << "You must enter values in the \"Present Value\" and \"Interest rate\" fields";
    QTest::newRow("compound rate: no future value")
        << Input(T::CompoundInterest, Q::InterestRate, "1000", "", "", "0") << Box::Error
        << "You must enter values in the \"Present Value\" and \"Future Value\" fields";
    QTest::newRow("ordinary annuity: rate selected") << Input(T::OrdinaryAnnuity, Q::InterestRate,
        "1000", "1100", "12", "100") << Box::Error << select;
    QTest::newRow("annuity due: payment selected")
        << Input(T::AnnuityDue, Q::Payment, "1000", "1100", "12", "100") << Box::Error << select;
    QTest::newRow("annuity: the starting payment \"0\" is missing") << Input(T::OrdinaryAnnuity,
        Q::PresentValue, "", "", "12", "0") << Box::Error << rateAndPayment;
    QTest::newRow("annuity: no rate")
        << Input(T::AnnuityDue, Q::FutureValue, "", "", "", "100") << Box::Error << rateAndPayment;
    // "0.0" passes the check for missing entries, unlike "0", and so reaches the division 1100 /
    // 0.
    QTest::newRow("compound rate: present value of 0.0")
        << Input(T::CompoundInterest, Q::InterestRate, "0.0", "1100", "", "0") << Box::Standard
        << "Floating point division by zero";
    // The ratio is 1100 / -1000 = -1.1, and its twelfth root has no real value.
    QTest::newRow("compound rate: negative ratio, fractional root") << Input(T::CompoundInterest,
        Q::InterestRate, "-1000", "1100", "", "0") << Box::Standard << invalid;
    // Text in a field the formula does not use is still read, so a bad number there stops the
    // calculation as well.
    QTest::newRow("not a number in the unused payment field")
        << Input(T::CompoundInterest, Q::FutureValue, "1000", "", "12", "1.2.3") << Box::Standard
        << "'1.2.3' is not a valid floating point value";
    QTest::newRow("not a number in the solved field") << Input(T::CompoundInterest, Q::FutureValue,
        "1000", "abc", "12", "0") << Box::Standard << "'abc' is not a valid floating point value";
}

void tst_FinancialSolve::refuses()
{
    QFETCH(FinancialInput, in);
    QFETCH(DialogMessage::Box, box);
    QFETCH(QString, message);

    const DialogOutcome out = SolveFinancial(in);
    QCOMPARE(out.message.box, box);
    QCOMPARE(QString::fromStdString(out.message.text), message);
    // A refusal must leave no partial result behind: neither a field nor the tape may change.
    QVERIFY(out.writes.empty());
    QVERIFY(out.tapeLines.empty());
}

void tst_FinancialSolve::annuityGroupCheck_data()
{
    QTest::addColumn<FinancialType>("type");
    QTest::addColumn<FinancialItem>("item");
    QTest::addColumn<QString>("message");

    QTest::newRow("compound, payment")
        << T::CompoundInterest << Q::Payment
        << "Cannot calculate \"Payment\" for a \"Compound Interest\" calculation type.";
    QTest::newRow("compound, rate") << T::CompoundInterest << Q::InterestRate << "";
    // No message here, although SolveFinancial refuses a payment selected for an annuity: this
    // check covers only the compound interest case.
    QTest::newRow("ordinary annuity, payment") << T::OrdinaryAnnuity << Q::Payment << "";
    QTest::newRow("annuity due, payment") << T::AnnuityDue << Q::Payment << "";
}

void tst_FinancialSolve::annuityGroupCheck()
{
    QFETCH(FinancialType, type);
    QFETCH(FinancialItem, item);
    QFETCH(QString, message);

    const DialogMessage m = AnnuityGroupCheck(type, item);
    QCOMPARE(QString::fromStdString(m.text), message);
    // An empty expected message doubles as the expectation that no box is shown, so the table
    // needs no column for it.
    QCOMPARE(m.box, message.isEmpty() ? DialogMessage::Box::None : DialogMessage::Box::Error);
}

int main(int argc, char **argv)
{
    // Fixes the C library's decimal mark to a point for the whole run, so the results do not
    // depend on the locale of the machine.
    std::setlocale(LC_ALL, "C");
    tst_FinancialSolve test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FinancialSolve.moc"
