// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LoanSolve.h"

#include <QtTest>

#include <clocale>
#include <utility>

namespace {

// Data-driven Qt tests that run the loan solver from typed text to dialog outcome: the field
// writes, the message box, the tape lines and the clamped payment number. Each row builds a
// LoanInput through Input, a test slot passes it to SolveLoan, and Writes or Lines turn the result
// into string lists to compare whole. Solving for the number of payments is checked against
// ExactPayments, a separate calculation in integer fractions. Two smaller groups call FindLoanRate
// and DownPayExit directly. The slots share no state, so each row stands alone.
constexpr int kAnnual = 0;
// These values go into LoanInput::periodIndex. The tape checks tie 0 to "Annual" and 3 to
// "Monthly", so renumbering them changes what the rows ask for.
constexpr int kDay360 = 1;
constexpr int kDay365 = 2;
constexpr int kMonthly = 3;

// Joins each write as "field=text" and keeps the order, so comparing the list also catches a write
// that is extra, absent or out of sequence.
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

// Argument order is principal, rate, payment, down, as in the dialog texts of the rows. An empty
// string stands for a field left blank, and the field named by item may still hold text.
LoanInput Input(LoanItem item, const char *principal, const char *rate, const char *payment,
    const char *down, int period, int periods, int afterPayment, char sep = '.')
{
    LoanInput in;
    in.selected = item;
    in.principal = principal;
    in.rate = rate;
    in.payment = payment;
    in.down = down;
    in.periodIndex = period;
    in.periods = periods;
    in.afterPayment = afterPayment;
    in.decimalChar = sep;
    return in;
}

// The number of payments of payment cents that repay financed cents at the periodic rate
// num / den, and the last one rounded half up to the cent, from the exact balance: a fraction
// carried from period to period, no floating point.
struct ExactCount {
    // Stays 0 when the loan is not repaid within 5000 payments; numberOfPayments checks for that
    // before it uses the result.
    int count = 0;
    // In cents, like the amounts passed to ExactPayments.
    qint64 last = 0;
};
// Euclid's algorithm. std::exchange gets a % b worked out from the old values, then stores it in b
// and hands the old b to a. With a = 0 it returns b, so a zero amount reduces to 0/1.
__int128 Gcd(__int128 a, __int128 b)
{
    while (b != 0)
        a = std::exchange(b, a % b);
    return a;
}

// Example: 21000 cents at 1/10 with payments of 12100. Period 1 owes 23100, leaving 11000; period
// 2 owes 12100, which the payment covers, so the result is { 2, 12100 }. Needs a positive den,
// since the reduction and the comparison rely on positive denominators.
ExactCount ExactPayments(__int128 financed, __int128 payment, __int128 num, __int128 den)
{
    __int128 balanceNum = financed, balanceDen = 1;
    for (int k = 1; k <= 5000; ++k) {
        __int128 owedNum = balanceNum * (den + num), owedDen = balanceDen * den;
        // Each period multiplies the denominator by den, so the fraction is reduced at once to
        // keep the products within 128 bits. Rows with many periods and a rate above 0 would still
        // outgrow them; at 0 % the denominator stays 1, which is why 5000 periods work there.
        const __int128 common = Gcd(owedNum < 0 ? -owedNum : owedNum, owedDen);
        owedNum /= common;
        owedDen /= common;
        // Multiplied out rather than divided, so nothing is rounded before the decision. Equality
        // ends the loan here: a full final payment must not be followed by one of zero.
        if (owedNum <= payment * owedDen)
            return { k, static_cast<qint64>((2 * owedNum + owedDen) / (2 * owedDen)) };
        balanceNum = owedNum - payment * owedDen;
        balanceDen = owedDen;
    }
    // The count of 0 marks a loan not repaid in 5000 periods.
    return {};
}

} // namespace

Q_DECLARE_METATYPE(LoanInput)
Q_DECLARE_METATYPE(DialogMessage::Box)

class tst_LoanSolve : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test and calls the slot of the same name with _data
    // first to fill its rows. A renamed test therefore needs its _data partner renamed too.
    void solves_data();
    void solves();
    void reportsFourteenLines();
    void rateSearchCorrections_data();
    void rateSearchCorrections();
    void rateSearchNeedsAPositiveRatio();
    void refuses_data();
    void refuses();
    void numberOfPayments_data();
    void numberOfPayments();
    void downPayExit_data();
    void downPayExit();
};

// Expected writes start with the solved field, followed by the four values of the balance panel.
// The base case is 10000 at 1 % a month over 12 payments: payment 888.49, of which the first holds
// 100.00 interest and 788.49 principal, leaving 9211.51.
void tst_LoanSolve::solves_data()
{
    QTest::addColumn<LoanInput>("in");
    QTest::addColumn<int>("afterPayment");
    QTest::addColumn<QStringList>("writes");

    const QStringList example = { "LoanPayEnter=888.49" };
    QTest::newRow("payment, balance after payment 1")
        << Input(LoanItem::Payment, "10000", "12", "", "0", kMonthly, 12, 1) << 1
        << example
            + QStringList { "LoanBalanceShow=9211.51", "AccruedInterestShow=100.00",
                  "IntInPmtShow=100.00", "PrinInPayShow=788.49" };
    // Payment 0 means before any payment: the whole financed amount is owed, and the interest and
    // principal parts are zero.
    QTest::newRow("payment, balance after payment 0")
        << Input(LoanItem::Payment, "10000", "12", "", "0", kMonthly, 12, 0) << 0
        << example
            + QStringList { "LoanBalanceShow=10000.00", "AccruedInterestShow=0.00",
                  "IntInPmtShow=0.00", "PrinInPayShow=0.00" };
    // The panel has to work with the unrounded payment of about 888.4879: twelve of those less
    // 10000 give 661.85, while twelve times 888.49 would give 661.88. The 888.49 typed in the
    // solved field does not take part.
    QTest::newRow("payment, balance after the last payment")
        << Input(LoanItem::Payment, "10000", "12", "888.49", "0", kMonthly, 12, 12) << 12
        << example
            + QStringList { "LoanBalanceShow=0.00", "AccruedInterestShow=661.85",
                  "IntInPmtShow=8.80", "PrinInPayShow=879.69" };
    // 24 is cut to the 12 periods, so the panel matches that of the last payment.
    QTest::newRow("after payment beyond the periods is clamped")
        << Input(LoanItem::Payment, "10000", "12", "", "0", kMonthly, 12, 24) << 12
        << example
            + QStringList { "LoanBalanceShow=0.00", "AccruedInterestShow=661.85",
                  "IntInPmtShow=8.80", "PrinInPayShow=879.69" };
    // The separator applies both ways: "12,0" is read as 12, and the results are written with a
    // comma. The blank down payment counts as 0.
    QTest::newRow("comma separator")
        << Input(LoanItem::Payment, "10000", "12,0", "", "", kMonthly, 12, 1, ',') << 1
        << QStringList { "LoanPayEnter=888,49", "LoanBalanceShow=9211,51",
               "AccruedInterestShow=100,00", "IntInPmtShow=100,00", "PrinInPayShow=788,49" };
    // A down payment typed before the solve is taken off the principal, and stays.
    QTest::newRow("payment on the principal less the down payment")
        << Input(LoanItem::Payment, "12000", "12", "", "2000", kMonthly, 12, 1) << 1
        << example
            + QStringList { "LoanBalanceShow=9211.51", "AccruedInterestShow=100.00",
                  "IntInPmtShow=100.00", "PrinInPayShow=788.49" };
    // 36 payments of 500 at 0.5 % finance 16435.51. The solved principal adds the 1000 down
    // payment, while the balance shows the financed part alone.
    QTest::newRow("principal from payment and down payment")
        << Input(LoanItem::Principal, "", "6", "500", "1000", kMonthly, 36, 0) << 0
        << QStringList { "LoanPrinEnter=17435.51", "LoanBalanceShow=16435.51",
               "AccruedInterestShow=0.00", "IntInPmtShow=0.00", "PrinInPayShow=0.00" };
    QTest::newRow("rate from the principal less the down payment")
        << Input(LoanItem::AnnualRate, "12000", "", "888.49", "2000", kMonthly, 12, 1) << 1
        << QStringList { "LoanAPREnter=12.000", "LoanBalanceShow=9211.51",
               "AccruedInterestShow=100.00", "IntInPmtShow=100.00", "PrinInPayShow=788.49" };
    QTest::newRow("principal from payment")
        << Input(LoanItem::Principal, "", "6", "500", "", kMonthly, 36, 0) << 0
        << QStringList { "LoanPrinEnter=16435.51", "LoanBalanceShow=16435.51",
               "AccruedInterestShow=0.00", "IntInPmtShow=0.00", "PrinInPayShow=0.00" };
    // 20000 less the 16435.51 that the payments finance gives 3564.49. The first interest is 0.5 %
    // of the financed part, 82.18, and the remaining 417.82 of the payment lowers the balance to
    // 16017.69.
    QTest::newRow("down payment: the part the payments do not finance")
        << Input(LoanItem::Down, "20000", "6", "500", "0", kMonthly, 36, 1) << 1
        << QStringList { "DownPayEnter=3564.49", "LoanBalanceShow=16017.69",
               "AccruedInterestShow=82.18", "IntInPmtShow=82.18", "PrinInPayShow=417.82" };
    QTest::newRow("annual rate, 12 periods")
        << Input(LoanItem::AnnualRate, "10000", "", "888.49", "0", kMonthly, 12, 1) << 1
        << QStringList { "LoanAPREnter=12.000", "LoanBalanceShow=9211.51",
               "AccruedInterestShow=100.00", "IntInPmtShow=100.00", "PrinInPayShow=788.49" };
    // The 5 typed in the field being solved must not show in the result, which is 6.000.
    QTest::newRow("annual rate, 360 periods")
        << Input(LoanItem::AnnualRate, "100000", "5", "599.55", "0", kMonthly, 360, 0) << 0
        << QStringList { "LoanAPREnter=6.000", "LoanBalanceShow=100000.00",
               "AccruedInterestShow=0.00", "IntInPmtShow=0.00", "PrinInPayShow=0.00" };
    // The six characters of the field take 123.456 rounded, never cut to 123.45.
    QTest::newRow("a rate of 100 % or more is rounded to the field")
        << Input(LoanItem::AnnualRate, "1000", "", "2234.56", "0", kAnnual, 1, 1) << 1
        << QStringList { "LoanAPREnter=123.46", "LoanBalanceShow=0.00",
               "AccruedInterestShow=1234.56", "IntInPmtShow=1234.56", "PrinInPayShow=1000.00" };
    // Payments that repay the principal and no more: a rate of 0, the balance in its limit.
    QTest::newRow("interest-free loan")
        << Input(LoanItem::AnnualRate, "12000", "", "1000", "0", kMonthly, 12, 1) << 1
        << QStringList { "LoanAPREnter=0.000", "LoanBalanceShow=11000.00",
               "AccruedInterestShow=0.00", "IntInPmtShow=0.00", "PrinInPayShow=1000.00" };
    // One payment equal to the principal, so the periodic rate is 100 / 100 - 1 = 0.
    QTest::newRow("interest-free single payment")
        << Input(LoanItem::AnnualRate, "100", "", "100", "", kAnnual, 1, 0) << 0
        << QStringList { "LoanAPREnter=0.000", "LoanBalanceShow=100.00", "AccruedInterestShow=0.00",
               "IntInPmtShow=0.00", "PrinInPayShow=0.00" };
    // A typed rate of 0.0, as a solved rate of 0 is shown: the formulas' limits, plain sums.
    QTest::newRow("payment at a typed 0.0 %")
        << Input(LoanItem::Payment, "12000", "0.0", "", "", kMonthly, 12, 3) << 3
        << QStringList { "LoanPayEnter=1000.00", "LoanBalanceShow=9000.00",
               "AccruedInterestShow=0.00", "IntInPmtShow=0.00", "PrinInPayShow=1000.00" };
    // With no interest the principal is the plain sum of 12 payments of 500.
    QTest::newRow("principal at a typed 0.000 %")
        << Input(LoanItem::Principal, "", "0.000", "500", "", kMonthly, 12, 0) << 0
        << QStringList { "LoanPrinEnter=6000.00", "LoanBalanceShow=6000.00",
               "AccruedInterestShow=0.00", "IntInPmtShow=0.00", "PrinInPayShow=0.00" };
    // The payments finance 12 * 500 = 6000 of the 20000, leaving 14000 as the down payment.
    QTest::newRow("down at a typed 0.0 %")
        << Input(LoanItem::Down, "20000", "0.0", "500", "", kMonthly, 12, 12) << 12
        << QStringList { "DownPayEnter=14000.00", "LoanBalanceShow=0.00",
               "AccruedInterestShow=0.00", "IntInPmtShow=0.00", "PrinInPayShow=500.00" };
    // Payments that repay less than the principal have a negative rate, for one payment as
    // for twelve; it is rounded to the field's six characters (-156.4499 and -1164).
    QTest::newRow("negative rate, twelve payments")
        << Input(LoanItem::AnnualRate, "10000", "", "300", "0", kMonthly, 12, 1) << 1
        << QStringList { "LoanAPREnter=-156.4", "LoanBalanceShow=8396.25",
               "AccruedInterestShow=-1303.75", "IntInPmtShow=-1303.75", "PrinInPayShow=1603.75" };
    // With a single payment the rate can be followed by hand: 300 / 10000 - 1 = -0.97 a month,
    // times 12 is -1164 %. The interest of -9700.00 and the principal of 10000.00 still add up to
    // the payment of 300.
    QTest::newRow("negative rate, one payment")
        << Input(LoanItem::AnnualRate, "10000", "", "300", "0", kMonthly, 1, 1) << 1
        << QStringList { "LoanAPREnter=-1164", "LoanBalanceShow=0.00",
               "AccruedInterestShow=-9700.00", "IntInPmtShow=-9700.00", "PrinInPayShow=10000.00" };
    // A search that stops at its bound still counts as a solve: the last rate is written and no
    // message appears. rateSearchCorrections uses the same loan to pin the bound itself.
    QTest::newRow("negative rate where the search does not settle")
        << Input(LoanItem::AnnualRate, "10000", "", "1", "", kMonthly, 120, 0) << 0
        << QStringList { "LoanAPREnter=-60.69", "LoanBalanceShow=10000.00",
               "AccruedInterestShow=0.00", "IntInPmtShow=0.00", "PrinInPayShow=0.00" };
    // Rates a hair from a half in the third decimal (91.6005012 and 71.3215003): the
    // tolerance of the search alone stops at 91.600 and 71.321.
    QTest::newRow("third decimal settled, Day (360)")
        << Input(LoanItem::AnnualRate, "10000", "", "51.25", "", kDay360, 270, 0) << 0
        << QStringList { "LoanAPREnter=91.601", "LoanBalanceShow=10000.00",
               "AccruedInterestShow=0.00", "IntInPmtShow=0.00", "PrinInPayShow=0.00" };
    QTest::newRow("third decimal settled, Day (365)")
        << Input(LoanItem::AnnualRate, "10000", "", "38.71", "", kDay365, 360, 0) << 0
        << QStringList { "LoanAPREnter=71.322", "LoanBalanceShow=10000.00",
               "AccruedInterestShow=0.00", "IntInPmtShow=0.00", "PrinInPayShow=0.00" };
    // Over so many periods the payment is hardly more than the monthly interest of 500, so the
    // principal part rounds to 0.00 and the balance still shows 100000.00. The accrued interest is
    // 365 * 500 = 182500.
    QTest::newRow("5000 periods, after payment 365")
        << Input(LoanItem::Payment, "100000", "6", "", "0", kMonthly, 5000, 365) << 365
        << QStringList { "LoanPayEnter=500.00", "LoanBalanceShow=100000.00",
               "AccruedInterestShow=182500.00", "IntInPmtShow=500.00", "PrinInPayShow=0.00" };
}

void tst_LoanSolve::solves()
{
    QFETCH(LoanInput, in);
    QFETCH(int, afterPayment);
    QFETCH(QStringList, writes);

    const LoanOutcome out = SolveLoan(in);
    QCOMPARE(out.dialog.message.box, DialogMessage::Box::None);
    // The solver reports the payment number after clamping, which can differ from the one passed
    // in.
    QCOMPARE(out.afterPayment, afterPayment);
    QCOMPARE(Writes(out.dialog), writes);
    // Solves for an amount or the rate give 14 lines, the last a single space. Solving for the
    // number of payments gives 15, as numberOfPayments expects.
    QCOMPARE(out.dialog.tapeLines.size(), 14u);
    QCOMPARE(out.dialog.tapeLines.back(), " ");
}

// Pins the exact tape text. Typed values appear as they were typed ("10000", "12"), while solved
// and panel values carry two decimals, and the payment number follows two spaces.
void tst_LoanSolve::reportsFourteenLines()
{
    LoanOutcome out = SolveLoan(Input(LoanItem::Payment, "10000", "12", "", "0", kMonthly, 12, 1));
    QCOMPARE(Lines(out.dialog.tapeLines),
        QStringList({ "------- Loan -------", "Payment Period: Monthly", "Number of Periods: 12",
            "Principal ($): 10000", "Annual Interest Rate (APR) (%) : 12", "Payment ($): 888.49",
            "Down Payment ($): 0", "Loan Balance Information --", "After Payment Number:  1",
            "Principal Balance: 9211.51", "Accrued Interest: 100.00", "Interest in Pmt: 100.00",
            "Principal in Pmt: 788.49", " " }));

    // The tape carries the rate as the field holds it.
    out = SolveLoan(Input(LoanItem::AnnualRate, "1000", "", "2234.56", "", kAnnual, 1, 0));
    // 2234.56 / 1000 - 1 is 123.456 %, which the field holds as 123.46.
    QCOMPARE(out.dialog.tapeLines.at(4), "Annual Interest Rate (APR) (%) : 123.46");
    QCOMPARE(out.dialog.tapeLines.at(1), "Payment Period: Annual");
}

// Pins how many corrections the rate search makes, not the rate it finds. A change to the starting
// rate, the step or the stopping rule can break these rows even while solves still passes.
void tst_LoanSolve::rateSearchCorrections_data()
{
    QTest::addColumn<LoanInput>("in");
    QTest::addColumn<int>("corrections");

    QTest::newRow("12 periods") << Input(LoanItem::AnnualRate, "10000", "", "888.49", "", kMonthly,
        12, 0) << 3;
    QTest::newRow("360 periods, every correction raises the rate")
        << Input(LoanItem::AnnualRate, "100000", "", "599.55", "", kMonthly, 360, 0) << 3;
    QTest::newRow("one period at 123.456 %")
        << Input(LoanItem::AnnualRate, "1000", "", "2234.56", "", kAnnual, 1, 0) << 5;
    // The count must equal kLoanMaxCorrections, so this row follows the constant if it changes.
    QTest::newRow("does not settle: gives up at the bound") << Input(LoanItem::AnnualRate, "10000",
        "", "1", "", kMonthly, 120, 0) << kLoanMaxCorrections;
}

void tst_LoanSolve::rateSearchCorrections()
{
    QFETCH(LoanInput, in);
    QFETCH(int, corrections);
    QCOMPARE(SolveLoan(in).corrections, corrections);
}

// A zero in either of the first two arguments must make the search report failure.
void tst_LoanSolve::rateSearchNeedsAPositiveRatio()
{
    QVERIFY(!FindLoanRate(0, 500, 12, 0).ok);
    QVERIFY(!FindLoanRate(500, 0, 12, 0).ok);
    // Twelve payments of 1000 repay exactly 12000, so 0 is a genuine result here. Callers have to
    // tell failure from a zero rate by ok, not by rate.
    const LoanRateSearch found = FindLoanRate(12000, 1000, 12, 0);
    QVERIFY(found.ok);
    QCOMPARE(found.rate, Extended(0));
}

// zeroDown is an empty list, just like QStringList(), so every row expects a refusal to write no
// field. Box::Error is for values that are absent or cannot work, Box::Standard for text that is
// not a number.
void tst_LoanSolve::refuses_data()
{
    QTest::addColumn<LoanInput>("in");
    QTest::addColumn<DialogMessage::Box>("box");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("writes");

    using Box = DialogMessage::Box;
    // The down payment keeps its text whatever the solve does.
    const QStringList zeroDown;
    const QString rateAndPayment =
        "You must enter values in the \"Interest Rate\" and \"Payment\" fields";
    const QString principalAndPayment =
        "You must enter values in the \"Principal\" and \"Payment\" fields";
    const QString rateAndPrincipal =
        "You must enter values in the \"Interest Rate\" and \"Principal\" fields";
    const QString all =
        "You must enter values in the \"Interest Rate\", \"Payment\", and \"Principal\" fields";
    const QString invalid = "Invalid floating point operation";
    // The payment number 24 exceeds the 12 periods on purpose, so that refuses can see the clamp
    // in these rows too.
    auto in = [](LoanItem item, const char *a, const char *r, const char *p, const char *d) {
        return Input(item, a, r, p, d, kMonthly, 12, 24);
    };

    // When solving for an amount, the text "0" counts as an empty field, but "0.0" is a value:
    // solves has rows that accept "0.0" and "0.000" as a rate. The number of payments accepts even
    // "0".
    QTest::newRow("principal: rate of \"0\"")
        << in(LoanItem::Principal, "", "0", "500", "") << Box::Error << rateAndPayment << zeroDown;
    QTest::newRow("principal: no payment")
        << in(LoanItem::Principal, "", "6", "", "") << Box::Error << rateAndPayment << zeroDown;
    // Here "0" is refused as not entered. The row with "0.0" passes that check and is refused for
    // financing nothing instead.
    QTest::newRow("rate: principal of \"0\"") << in(LoanItem::AnnualRate, "0", "", "500", "")
                                              << Box::Error << principalAndPayment << zeroDown;
    QTest::newRow("payment: rate of \"0\"") << in(LoanItem::Payment, "10000", "0", "", "700")
                                            << Box::Error << rateAndPrincipal << zeroDown;
    QTest::newRow("payment: no principal")
        << in(LoanItem::Payment, "", "12", "", "0") << Box::Error << rateAndPrincipal << zeroDown;
    // Solving for the down payment needs all three other amounts, so the message names three
    // fields.
    QTest::newRow("down: no payment, down field untouched")
        << in(LoanItem::Down, "20000", "6", "", "5") << Box::Error << all << QStringList();
    QTest::newRow("rate: principal of 0.0 finances nothing")
        << in(LoanItem::AnnualRate, "0.0", "", "500", "") << Box::Error
        << QString(kLoanNothingFinanced) << zeroDown;
    // 10000 less 10000 leaves nothing to finance, although both fields are filled in.
    QTest::newRow("payment: down payment as large as the principal")
        << in(LoanItem::Payment, "10000", "12", "", "10000") << Box::Error
        << QString(kLoanNothingFinanced) << zeroDown;
    const QString count =
        "You must enter values in the \"Principal\", \"Interest Rate\", and \"Payment\" fields";
    QTest::newRow("payments: no payment")
        << in(LoanItem::NumberOfPayments, "10000", "12", "", "") << Box::Error << count << zeroDown;
    QTest::newRow("payments: no rate at all") << in(LoanItem::NumberOfPayments, "10000", "", "500",
        "") << Box::Error << count << zeroDown;
    // The boundary case: 1 % of 10000 is 100.00, so a payment of 100 covers the interest but never
    // lowers the balance. Equality must be refused as well.
    QTest::newRow("payments: payment equal to the first interest")
        << in(LoanItem::NumberOfPayments, "10000", "12", "100", "") << Box::Error
        << "The payment does not cover the first period's interest of 100.00, so it never repays "
           "the loan"
        << zeroDown;
    // The interest is taken on 12000 - 1900 = 10100, which gives 101.00, just above the payment of
    // 100.5. Without taking off the down payment the message would say 120.00.
    QTest::newRow("payments: payment below the interest on what is financed")
        << in(LoanItem::NumberOfPayments, "12000", "12", "100.5", "1900") << Box::Error
        << "The payment does not cover the first period's interest of 101.00, so it never repays "
           "the loan"
        << zeroDown;
    // The daily interest is about 27.40, so the payment of 30 does cover it, but repaying takes
    // roughly 8900 payments. This reaches the range check rather than the interest check.
    QTest::newRow("payments: more than the range")
        << Input(LoanItem::NumberOfPayments, "100000", "10", "30", "", kDay365, 12, 24)
        << Box::Error
        << "These values need more than 5000 payments; the number of periods runs from 1 to 5000"
        << zeroDown;
    // 5000 payments of 1 leave 0.01, which needs payment 5001. The row with 5000 payments in
    // numberOfPayments_data is the accepted side of this limit.
    QTest::newRow("payments: 0 % beyond the range")
        << in(LoanItem::NumberOfPayments, "5000.01", "0", "1", "") << Box::Error
        << "These values need more than 5000 payments; the number of periods runs from 1 to 5000"
        << zeroDown;
    QTest::newRow("not a number in the principal")
        << in(LoanItem::Payment, "12a", "12", "", "0") << Box::Standard
        << "'12a' is not a valid floating point value" << QStringList();
    // Each text is parsed even when the solve does not need it, so a bad down payment stops a
    // payment solve that never lists it as required.
    QTest::newRow("not a number in the unused down field")
        << in(LoanItem::Payment, "10000", "12", "", "1.2.3") << Box::Standard
        << "'1.2.3' is not a valid floating point value" << QStringList();
    // The same holds for the field about to be overwritten: its old text must be blank or a
    // number.
    QTest::newRow("not a number in the solved field")
        << in(LoanItem::AnnualRate, "10000", "x", "888.49", "") << Box::Standard
        << "'x' is not a valid floating point value" << QStringList();
    // Both the principal and the rate are bad; the principal is checked first, and one message is
    // shown.
    QTest::newRow("the first bad field is reported")
        << in(LoanItem::Principal, "p", "r", "500", "") << Box::Standard
        << "'p' is not a valid floating point value" << QStringList();
}

void tst_LoanSolve::refuses()
{
    QFETCH(LoanInput, in);
    QFETCH(DialogMessage::Box, box);
    QFETCH(QString, message);
    QFETCH(QStringList, writes);

    const LoanOutcome out = SolveLoan(in);
    QCOMPARE(out.dialog.message.box, box);
    QCOMPARE(QString::fromStdString(out.dialog.message.text), message);
    QCOMPARE(Writes(out.dialog), writes);
    // A refused solve leaves the tape alone, not even printing the header line.
    QVERIFY(out.dialog.tapeLines.empty());
    // The clamp of the payment number comes first, so a refused solve still makes it.
    QCOMPARE(out.afterPayment, std::min(in.afterPayment, in.periods));
}

// Each row states the loan twice: as text for the solver, and in cents with an integer rate for
// ExactPayments. The two must agree, so a monthly 12 % is 1 / 100 and an annual 10 % is 1 / 10,
// with the financed amount already less the down payment.
void tst_LoanSolve::numberOfPayments_data()
{
    QTest::addColumn<LoanInput>("in");
    QTest::addColumn<qint64>("financed"); // cents
    QTest::addColumn<qint64>("payment"); // cents
    QTest::addColumn<qint64>("rateNum"); // the periodic rate
    QTest::addColumn<qint64>("rateDen");

    // The period count of 1 is merely what the dialog holds before the solve; the solver has to
    // replace it with the count it finds.
    auto in = [](const char *a, const char *r, const char *p, const char *d, int period) {
        return Input(LoanItem::NumberOfPayments, a, r, p, d, period, 1, 0);
    };
    // 210 = 121 / 1.1 + 121 / 1.21: two whole payments, the last one the same.
    QTest::newRow("whole payments") << in("210", "10", "121", "0", kAnnual) << qint64(21000)
                                    << qint64(12100) << qint64(1) << qint64(10);
    // 1210 - 1000 = 210, so the exact side takes the same numbers as the row above.
    QTest::newRow("whole payments after a down payment")
        << in("1210", "10", "121", "1000", kAnnual) << qint64(21000) << qint64(12100) << qint64(1)
        << qint64(10);
    // Ten payments of 100 leave about 58.40; with 1 % interest the eleventh is 58.98.
    QTest::newRow("smaller last payment, monthly")
        << in("1000", "12", "100", "", kMonthly) << qint64(100000) << qint64(10000) << qint64(1)
        << qint64(100);
    // The first interest is 1000, so just 100.50 of the payment goes to principal and the loan
    // takes 26 payments.
    QTest::newRow("smaller last payment, annual, many periods")
        << in("10000", "10", "1100.5", "0", kAnnual) << qint64(1000000) << qint64(110050)
        << qint64(1) << qint64(10);
    // 500 with 10 % interest is 550, less than the payment of 600: one payment, shown as 550.00
    // and not as 600.
    QTest::newRow("one payment covers all") << in("500", "10", "600", "", kAnnual) << qint64(50000)
                                            << qint64(60000) << qint64(1) << qint64(10);
    QTest::newRow("0 %, whole payments") << in("1200", "0", "300", "", kMonthly) << qint64(120000)
                                         << qint64(30000) << qint64(0) << qint64(1);
    // Three payments of 300 leave 100, so the count is 4 and the last payment is 100.00.
    QTest::newRow("0 %, smaller last payment")
        << in("1000", "0.0", "300", "", kMonthly) << qint64(100000) << qint64(30000) << qint64(0)
        << qint64(1);
    // The largest count allowed, which is also the last pass of the loop in ExactPayments.
    QTest::newRow("0 %, 5000 payments") << in("5000", "0", "1", "", kMonthly) << qint64(500000)
                                        << qint64(100) << qint64(0) << qint64(1);
}

// The whole number of payments goes to the period count and the smaller last payment to its
// field, as an exact computation gives them; the balance panel follows the payments found.
void tst_LoanSolve::numberOfPayments()
{
    QFETCH(LoanInput, in);
    QFETCH(qint64, financed);
    QFETCH(qint64, payment);
    QFETCH(qint64, rateNum);
    QFETCH(qint64, rateDen);

    const ExactCount exact = ExactPayments(financed, payment, rateNum, rateDen);
    QVERIFY(exact.count > 0);
    // QFETCH made a copy, so the row itself is unchanged. 365 exceeds the count in all rows but
    // the one with 5000 payments, so both sides of the clamp are covered. It must use the count
    // found: clamping to the typed period count of 1 would fail most rows.
    in.afterPayment = 365;
    const LoanOutcome out = SolveLoan(in);
    QCOMPARE(out.dialog.message.box, DialogMessage::Box::None);
    QCOMPARE(out.periods, exact.count);
    QCOMPARE(out.afterPayment, std::min(exact.count, 365));
    // Builds the text from whole cents: 5898 gives "58" and "98". The padding keeps the zero of
    // amounts such as 5 cents, which would otherwise read ".5".
    const QString last = QString::number(exact.last / 100) + "."
        + QString::number(exact.last % 100).rightJustified(2, '0');
    const QStringList writes = Writes(out.dialog);
    // The last payment is written ahead of the balance panel, so the balance is at index 1 below.
    QCOMPARE(writes.first(), "LastPayShow=" + last);
    QVERIFY(exact.last <= payment);
    // After the last payment nothing is owed and the interest is what the payments paid
    // beyond the amount financed.
    if (exact.count <= 365)
        QCOMPARE(writes.at(1), QString("LoanBalanceShow=0.00"));
    const QStringList tape = Lines(out.dialog.tapeLines);
    // One line more than for the other solves: the last payment sits at index 7, right after the
    // down payment, and moves the balance section down by one.
    QCOMPARE(tape.size(), 15);
    QCOMPARE(tape.at(2), "Number of Periods: " + QString::number(exact.count));
    QCOMPARE(tape.at(7), "Last Payment ($): " + last);
    // QVERIFY leaves the function when it fails, so terms is not dereferenced below unless it is
    // set.
    QVERIFY(out.terms);
    QCOMPARE(out.terms->periods, exact.count);
    // The payment was typed here and not solved for, and the terms have to record that.
    QVERIFY(!out.terms->paymentSolved);
}

// DownPayExit returns the text the down payment field should hold and a message, which is empty
// when both texts can be read.
void tst_LoanSolve::downPayExit_data()
{
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty becomes 0") << "10000"
                                     << ""
                                     << "0"
                                     << "";
    QTest::newRow("empty becomes 0 without a principal") << ""
                                                         << ""
                                                         << "0"
                                                         << "";
    // The principal's own text is taken over, so the down payment can at most equal the principal.
    QTest::newRow("above the principal takes its text") << "10000"
                                                        << "15000"
                                                        << "10000"
                                                        << "";
    // As texts "10" sorts before "9" and would stay; as values 10 is above 9, so the field becomes
    // "9".
    QTest::newRow("values are compared, not texts") << "9"
                                                    << "10"
                                                    << "9"
                                                    << "";
    QTest::newRow("below the principal stays") << "10000"
                                               << "5000"
                                               << "5000"
                                               << "";
    // A blank principal sets no upper limit; it is not read as 0, which would cut the 15000.
    QTest::newRow("no principal, nothing compared") << ""
                                                    << "15000"
                                                    << "15000"
                                                    << "";
    // Text that cannot be read is left for the user to correct, and the message quotes it.
    QTest::newRow("bad down text is kept") << "10000"
                                           << "1.2.3"
                                           << "1.2.3"
                                           << "'1.2.3' is not a valid floating point value";
    // The message can be about the principal even though the down payment is valid, and the down
    // payment then stays as typed.
    QTest::newRow("bad principal text") << "ab"
                                        << "5"
                                        << "5"
                                        << "'ab' is not a valid floating point value";
}

void tst_LoanSolve::downPayExit()
{
    QFETCH(QString, principal);
    QFETCH(QString, down);
    QFETCH(QString, result);
    QFETCH(QString, message);

    const DownPayExitResult r = DownPayExit(principal.toStdString(), down.toStdString(), '.');
    QCOMPARE(QString::fromStdString(r.downText), result);
    QCOMPARE(QString::fromStdString(r.message.text), message);
    // The expected box follows from the message: no text means no box, and a text that is not a
    // number gets the standard one.
    QCOMPARE(
        r.message.box, message.isEmpty() ? DialogMessage::Box::None : DialogMessage::Box::Standard);
}

// Written out instead of using a QTEST macro so that the locale is set before any test runs. No
// application object is created, so tests added here cannot rely on one.
int main(int argc, char **argv)
{
    // Keeps '.' as the decimal point of the C library's number functions, whatever the environment
    // says; the expected texts assume that.
    std::setlocale(LC_ALL, "C");
    tst_LoanSolve test;
    // qExec returns the number of failed tests, so the process exits with 0 when all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_LoanSolve.moc"
