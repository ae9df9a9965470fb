// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LoanSchedule.h"

#include "core/FormatNumber.h"
#include "core/LoanSolve.h"
#include "core/Periods.h"

#include <QtTest>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <map>
#include <numeric>
#include <random>

namespace {

// These indexes go into terms.periodIndex and are kept apart from the rate. Terms() does not
// derive one from the other, so a caller has to pass a matching pair, such as kMonthly with
// 13/2400 for 6.5 % over 12 periods.
constexpr int kAnnual = 0;
constexpr int kDay365 = 2;
constexpr int kMonthly = 3;

// The unrounded payment of the dialog's formula; A / n at a zero rate.
Extended Payment(Extended financed, Extended rate, int periods)
{
    // At a zero rate the formula below would divide 0 by 0 and give a NaN, so this case has to be
    // taken first.
    if (rate == 0)
        return financed / periods;
    // Works in currency units and leaves the result unrounded: 10000 at 1/100 over 12 periods
    // gives 888.4878..., which the schedule then turns into 888.49.
    return financed * rate / (1 - std::pow(1 + rate, -static_cast<Extended>(periods)));
}

// Amounts are in currency units, while the schedule answers in cents. A negative payment, the
// default, asks for the payment to be worked out; zero or more is taken as a typed payment.
LoanTerms Terms(Extended principal, Extended down, std::int64_t rateNum, std::int64_t rateDen,
    int periodIndex, int periods, Extended payment = -1)
{
    LoanTerms terms;
    terms.principal = principal;
    terms.down = down;
    // The rate is stored twice from the same two numbers, as a held floating value and as a
    // fraction. A test that changes one must reset or replace the other, or the terms describe two
    // different loans.
    terms.rate = static_cast<Extended>(rateNum) / static_cast<Extended>(rateDen);
    terms.exactRate = RateFraction { rateNum, rateDen };
    terms.periodIndex = periodIndex;
    terms.periods = periods;
    // The formula gets the amount financed, so the down payment has to come off first: 20000 less
    // 3564.49 leaves 16435.51.
    terms.payment = payment >= 0 ? payment : Payment(principal - down, terms.rate, periods);
    // This depends on the argument and not on the stored payment, which by now is filled in either
    // way. It separates a worked-out payment, which the schedule may raise by rounding, from a
    // typed one.
    terms.paymentSolved = payment < 0;
    return terms;
}

// Checks every row on its own terms, with the rate as an exact fraction: the interest is the
// previous balance times the rate rounded half up (a tie goes up), every payment but the last
// is the regular one, the parts add up and the balance ends at zero.
void CheckRows(const LoanSchedule &s, std::int64_t rateNum, std::int64_t rateDen)
{
    // The running balance is kept here, apart from the rows' own balances, so an error in one row
    // cannot hide in the next. 128 bits leave room for cents multiplied by a 64-bit numerator or
    // denominator.
    __int128 balance = s.financed;
    __int128 paid = 0, interest = 0;
    for (std::size_t r = 0; r < s.rows.size(); ++r) {
        const ScheduleRow &row = s.rows[r];
        // A failed QCOMPARE or QVERIFY2 returns from this helper only and not from the test that
        // called it. That is why the loops over random loans ask QTest::currentTestFailed() right
        // after the call.
        QCOMPARE(row.number, int(r) + 1);
        QVERIFY2(row.payment > 0, qPrintable(QString("row %1 pays nothing").arg(r + 1)));
        // 2 (interest - balance * rate) lies in (-1, 1]: nearest cent, ties up.
        const __int128 twice = 2 * (__int128(row.interest) * rateDen - balance * rateNum);
        // For 1200 cents at 13/2400 the interest is exactly 6.5 cents. A row with 7 gives 2 *
        // (16800 - 15600) = 2400, equal to rateDen and accepted; a row with 6 gives -2400 and is
        // refused, so ties can only go up.
        QVERIFY2(twice > -rateDen && twice <= rateDen, qPrintable(QString::number(r + 1)));
        // The last row is exempt because it pays whatever is still owed. This also means the
        // helper suits only schedules without extra payments; whatIf() checks those rows itself.
        if (r + 1 < s.rows.size())
            QCOMPARE(row.payment, s.payment);
        // Interest is settled first and the principal is what remains of the payment, so the two
        // parts add up to the cent without a rounding of their own.
        QCOMPARE(row.principal, row.payment - row.interest);
        balance -= row.principal;
        // The balance is compared after this row's principal has come off, since a row states what
        // is left once it has been paid.
        QCOMPARE(__int128(row.balance), balance);
        paid += row.payment;
        interest += row.interest;
    }
    // The table must have at least one row here: the loop accepts an empty one, but back() needs
    // an element.
    QCOMPARE(s.rows.back().balance, Cents(0));
    QCOMPARE(__int128(s.totalPaid), paid);
    QCOMPARE(__int128(s.totalInterest), interest);
    // With the final balance at zero the principal parts sum to the amount financed, so the total
    // paid can differ from it only by the interest.
    QCOMPARE(s.totalPaid, s.financed + s.totalInterest);
}

// The same schedule worked out apart, exactly: interest rounded half up from the fraction, each
// payment the regular one plus the extras due, the last one whatever is owed.
struct ExactSchedule {
    // The number of the payment that ended the loan, which is also the count of rows a matching
    // table has.
    int rows = 0;
    __int128 interest = 0;
    __int128 lastPayment = 0;
};
ExactSchedule Exact(__int128 financed, __int128 payment, std::int64_t rateNum, std::int64_t rateDen,
    int periods, const ScheduleOptions &options = {})
{
    ExactSchedule exact;
    __int128 balance = financed;
    for (int k = 1; k <= periods; ++k) {
        // The product is formed before the division so that no fraction of a cent is lost on the
        // way.
        const __int128 product = balance * rateNum;
        __int128 interest = product / rateDen;
        // The division above drops the remainder, and twice the remainder reaching the denominator
        // means half a cent or more. For 1200 * 13 = 15600 over 2400 the quotient is 6 with 1200
        // left; 2 * 1200 >= 2400, so the interest is 7. This holds for balances of zero or more,
        // where truncation rounds down.
        if (2 * (product - interest * rateDen) >= rateDen)
            ++interest;
        const __int128 owed = balance + interest;
        // extraAt is a payment number counted from 1 like k, so the single extra falls on one
        // payment, while extraEvery is added to each of them.
        const __int128 due =
            payment + options.extraEvery + (k == options.extraAt ? options.extraOnce : 0);
        exact.rows = k;
        exact.interest += interest;
        // The loan ends when the payment due covers what is owed, or at the final period however
        // much is left. The second case can give a last payment above the regular one: 1000.00
        // without interest at 83.33 leaves 83.37 for payment 12. Equality ends it too, so no row
        // of zeros follows a loan repaid to the cent.
        if (owed <= due || k == periods) {
            exact.lastPayment = owed;
            break;
        }
        // Reached only when more is owed than is paid, so the balance carried on is above zero.
        balance = owed - due;
    }
    return exact;
}

} // namespace

// The declarations let both types be used as columns of the test data and be read back with
// QFETCH.
Q_DECLARE_METATYPE(LoanTerms)
Q_DECLARE_METATYPE(ScheduleOptions)

class tst_LoanSchedule : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the other slots. In the "C" locale the C library's number
    // conversions use a point as the decimal mark, whatever the machine is set to.
    void initTestCase() { std::setlocale(LC_ALL, "C"); }
    // QtTest pairs a test slot with the slot of the same name ending in _data and runs the test
    // once for each row added there. QFETCH finds a column by its name and type, so both must
    // match addColumn.
    void schedules_data();
    void schedules();
    void inexactRateAgreesAwayFromTies();
    void balanceStaysWithinTheRoundingOfThePanel();
    void exactRateFromText_data();
    void exactRateFromText();
    void centsAndText();
    void tooLargeIsAFault();
    void termsFromTheSolve();
    void printedPages_data();
    void printedPages();
    void noLastPaymentAboveTheRegular();
    void numberOfPaymentsAgreesWithTheSchedule();
    void whatIf_data();
    void whatIf();
    void paymentDates_data();
    void paymentDates();
    void calendarYearTotals_data();
    void calendarYearTotals();
    void moneyFormatAndTexts();
};

// Expected figures worked out apart from the program, with exact fractions: the payment
// P = F i / (1 - (1 + i)^-n) rounded half up to the cent, then the table row by row.
void tst_LoanSchedule::schedules_data()
{
    // The rate stands beside the terms as a plain fraction because CheckRows takes it separately.
    // The qint64 amounts in the columns below are cents, whereas Terms() takes currency units.
    QTest::addColumn<LoanTerms>("terms");
    QTest::addColumn<qint64>("rateNum");
    QTest::addColumn<qint64>("rateDen");
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint64>("payment");
    QTest::addColumn<qint64>("lastPayment");
    QTest::addColumn<qint64>("totalInterest");
    QTest::addColumn<qint64>("firstInterest");

    // The figures can be checked against each other: 359 * 126414 + 125956 = 45508582, and less
    // the 20000000 financed that leaves the total interest of 25508582.
    QTest::newRow("200000 at 6.5 %, 360 months")
        << Terms(200000, 0, 13, 2400, kMonthly, 360) << qint64(13) << qint64(2400) << 360
        << qint64(126414) << qint64(125956) << qint64(25508582) << qint64(108333);
    // Half up gives 83.33 and a last payment of 83.37: the payment is rounded up instead.
    QTest::newRow("1000 at 0 %, 12 months: no larger last payment")
        << Terms(1000, 0, 0, 1, kMonthly, 12) << qint64(0) << qint64(1) << 12 << qint64(8334)
        << qint64(8326) << qint64(0) << qint64(0);
    // Half up, 8.70 a day would end with 14.51; 8.71 repays in 4990 days.
    QTest::newRow("25000 at 9 %, 5000 days: rounded up, repaid early")
        << Terms(25000, 0, 9, 36500, kDay365, 5000) << qint64(9) << qint64(36500) << 4990
        << qint64(871) << qint64(306) << qint64(1845725) << qint64(616);
    // Half up, 32.92 a day would end with a last payment of 65.21.
    QTest::newRow("100000 at 8 %, 5000 days: rounded up, repaid early")
        << Terms(100000, 0, 8, 36500, kDay365, 5000) << qint64(8) << qint64(36500) << 4999
        << qint64(3293) << qint64(726) << qint64(6459140) << qint64(2192);
    // With a single payment the regular and the last one are the same row: 100000 cents plus 12 %
    // makes 112000.
    QTest::newRow("one payment") << Terms(1000, 0, 12, 100, kAnnual, 1) << qint64(12) << qint64(100)
                                 << 1 << qint64(112000) << qint64(112000) << qint64(12000)
                                 << qint64(12000);
    // Eleven payments of 88849 and one of 88847 come to 1066186, which is the 1000000 financed
    // plus 66186 interest.
    QTest::newRow("10000 at 12 %, 12 months: last payment smaller")
        << Terms(10000, 0, 1, 100, kMonthly, 12) << qint64(1) << qint64(100) << 12 << qint64(88849)
        << qint64(88847) << qint64(66186) << qint64(10000);
    // 1200 cents * 13 / 2400 is exactly 6.5 cents, so this row fails if ties are rounded down or
    // to even.
    QTest::newRow("half a cent of interest rounds up")
        << Terms(12, 0, 13, 2400, kMonthly, 1) << qint64(13) << qint64(2400) << 1 << qint64(1207)
        << qint64(1207) << qint64(7) << qint64(7);
    // A typed payment is kept as it stands: the last payment here is 50004, above the regular
    // 50000, and nothing is raised. The first interest is 1643551 / 200 = 8217.755, rounded to
    // 8218.
    QTest::newRow("down payment taken off the principal")
        << Terms(20000, 3564.49L, 1, 200, kMonthly, 36, 500) << qint64(1) << qint64(200) << 36
        << qint64(50000) << qint64(50004) << qint64(156453) << qint64(8218);
    // 13000 cents over 5000 months is 2.6 cents, paid as 3. After 4333 payments 12999 cents are
    // repaid and payment 4334 settles the remaining one.
    QTest::newRow("payment rounded up repays early")
        << Terms(130, 0, 0, 1, kMonthly, 5000) << qint64(0) << qint64(1) << 4334 << qint64(3)
        << qint64(1) << qint64(0) << qint64(0);
    // 1.95 cents rounded up to 2: the 39th payment leaves exactly nothing, and no 40th row of
    // noughts follows.
    QTest::newRow("0.78 at 0 %, 40 months: repaid to the cent by the 39th")
        << Terms(0.78L, 0, 0, 1, kMonthly, 40) << qint64(0) << qint64(1) << 39 << qint64(2)
        << qint64(2) << qint64(0) << qint64(0);
}

void tst_LoanSchedule::schedules()
{
    QFETCH(LoanTerms, terms);
    QFETCH(qint64, rateNum);
    QFETCH(qint64, rateDen);
    QFETCH(int, rows);
    QFETCH(qint64, payment);
    QFETCH(qint64, lastPayment);
    QFETCH(qint64, totalInterest);
    QFETCH(qint64, firstInterest);

    // The result holds either a schedule or a fault, so the schedule is checked before it is
    // dereferenced.
    const ScheduleResult result = MakeLoanSchedule(terms);
    QVERIFY(result.schedule);
    const LoanSchedule &s = *result.schedule;
    QCOMPARE(int(s.rows.size()), rows);
    QCOMPARE(s.payment, payment);
    QCOMPARE(s.rows.back().payment, lastPayment);
    QCOMPARE(s.totalInterest, totalInterest);
    QCOMPARE(s.rows.front().interest, firstInterest);
    // The comparisons above pin down a few figures worked out by hand; this goes through the rows
    // between them.
    CheckRows(s, rateNum, rateDen);
}

// Without an exact form (a rate found by the dialog's search) the rate is used as it is held;
// away from ties that gives the same table as the exact rate.
void tst_LoanSchedule::inexactRateAgreesAwayFromTies()
{
    // The loop variable is a copy, so its exact rate can be dropped without touching the list.
    for (LoanTerms terms : { Terms(200000, 0, 13, 2400, kMonthly, 360),
             Terms(25000, 0, 9, 36500, kDay365, 5000), Terms(10000, 0, 1, 100, kMonthly, 12) }) {
        // The exact table has to be made before the reset below, since both runs use the same
        // terms object.
        const ScheduleResult exact = MakeLoanSchedule(terms);
        terms.exactRate.reset();
        const ScheduleResult held = MakeLoanSchedule(terms);
        QVERIFY(exact.schedule && held.schedule);
        // The number of rows comes first: if it differs, the totals and last payments belong to
        // tables of different length.
        QCOMPARE(held.schedule->rows.size(), exact.schedule->rows.size());
        QCOMPARE(held.schedule->totalInterest, exact.schedule->totalInterest);
        QCOMPARE(held.schedule->rows.back().payment, exact.schedule->rows.back().payment);
    }

    // The rate that makes a typed 888.49 repay 10000 in 12 months: the last payment differs
    // from the others by the rounding alone.
    const LoanRateSearch search =
        FindLoanRate(10000, 888.49L, 12, 888.49L / 10000 - 10000 / (144 * 888.49L));
    // The last argument of the search above works out to about 0.0107, close to the 0.01 a period
    // that the payment of 888.49 belongs to.
    QVERIFY(search.ok);
    // The 1/100 given here is only a filler: the two lines below put the found rate in its place
    // and drop the fraction, which would otherwise still state 1 %. Passing the payment keeps it
    // as typed.
    LoanTerms terms = Terms(10000, 0, 1, 100, kMonthly, 12, 888.49L);
    terms.rate = search.rate;
    terms.exactRate.reset();
    const ScheduleResult solved = MakeLoanSchedule(terms);
    QVERIFY(solved.schedule);
    QCOMPARE(solved.schedule->rows.size(), std::size_t(12));
    QCOMPARE(solved.schedule->rows.back().balance, Cents(0));
    // The found rate is not exactly 1/100, so the rounded interest of a few rows may shift; a last
    // payment of 88847 to 88851 cents is accepted.
    QVERIFY(std::abs(solved.schedule->rows.back().payment - 88849) <= 2);
}

// The panel's balance uses the unrounded payment and interest; each period the schedule may
// differ by half a cent of payment and half a cent of interest, and earlier differences grow
// with the interest.
void tst_LoanSchedule::balanceStaysWithinTheRoundingOfThePanel()
{
    // The payment in these terms is the unrounded one from Payment(), which the comparison needs:
    // it is the same figure the formula below unwinds.
    const LoanTerms terms = Terms(200000, 0, 13, 2400, kMonthly, 360);
    const ScheduleResult result = MakeLoanSchedule(terms);
    QVERIFY(result.schedule);
    const Extended i = terms.rate;
    Extended bound = 0;
    Extended worst = 0;
    for (int k = 1; k <= 360; ++k) {
        // The 1 is the two half cents of this period, and the earlier bound grows by the interest
        // on it: 1 after the first payment, about 2.0054 after the second at 13/2400.
        bound = bound * (1 + i) + 1;
        // This is the value, after payment k, of the 360 - k payments still to come. At k = 360
        // the power is 1 and the balance is zero. It is in currency units, hence the factor of 100
        // when it is compared with cents.
        const Extended panel = terms.payment * (1 - std::pow(1 + i, Extended(k - 360))) / i;
        const Extended gap = std::fabs(
            static_cast<Extended>(result.schedule->rows[std::size_t(k - 1)].balance) - panel * 100);
        // The tiny allowance takes up floating-point error in the formula and is far below a cent.
        QVERIFY2(gap <= bound + 1e-6L, qPrintable(QString::number(k)));
        worst = std::max(worst, gap);
    }
    // The bound is not vacuous: the balances do drift by more than a cent.
    QVERIFY(worst > 1);
}

void tst_LoanSchedule::exactRateFromText_data()
{
    // perYear is the number of periods the yearly percentage is spread over, so the expected
    // fraction is the percentage over 100 * perYear in lowest terms.
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("sep");
    QTest::addColumn<int>("perYear");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<qint64>("num");
    QTest::addColumn<qint64>("den");

    // 6.5 / 1200 is 65 / 12000, which reduces to 13 / 2400.
    QTest::newRow("6.5 monthly") << "6.5" << '.' << 12 << true << qint64(13) << qint64(2400);
    QTest::newRow("12 annual") << "12" << '.' << 1 << true << qint64(3) << qint64(25);
    // A comma is read as the decimal mark even though sep is a point.
    QTest::newRow("comma mark") << "6,5" << '.' << 12 << true << qint64(13) << qint64(2400);
    QTest::newRow("system mark") << "6,5" << ',' << 12 << true << qint64(13) << qint64(2400);
    // 0.25 / 36500 is 25 / 3650000, which reduces to 1 / 146000.
    QTest::newRow("leading point, daily")
        << ".25" << '.' << 365 << true << qint64(1) << qint64(146000);
    // Zero is an exact rate like the others and comes out as 0 / 1, so the denominator is usable.
    QTest::newRow("zero") << "0.0" << '.' << 12 << true << qint64(0) << qint64(1);
    // In this row and the refused ones below, the two zeros are fillers that the test does not
    // read.
    QTest::newRow("exponent") << "1E1" << '.' << 12 << false << qint64(0) << qint64(0);
    QTest::newRow("two marks") << "1.2.3" << '.' << 12 << false << qint64(0) << qint64(0);
    QTest::newRow("empty") << "" << '.' << 12 << false << qint64(0) << qint64(0);
    QTest::newRow("too many decimals")
        << "0.0000000000001" << '.' << 12 << false << qint64(0) << qint64(0);
}

void tst_LoanSchedule::exactRateFromText()
{
    QFETCH(QString, text);
    QFETCH(char, sep);
    QFETCH(int, perYear);
    QFETCH(bool, exact);
    QFETCH(qint64, num);
    QFETCH(qint64, den);
    const std::optional<RateFraction> rate = PeriodRateFraction(text.toStdString(), sep, perYear);
    QCOMPARE(rate.has_value(), exact);
    // The fraction is looked at only where one is expected; the comparison above has already ended
    // the test if the result disagrees.
    if (exact) {
        QCOMPARE(rate->numerator, num);
        QCOMPARE(rate->denominator, den);
    }
}

void tst_LoanSchedule::centsAndText()
{
    // 0.125 is held exactly in binary, so this is a true tie of 12.5 cents and has to go up to 13.
    // With value_or(-1) an empty result fails the comparison instead of being dereferenced.
    QCOMPARE(ToCents(0.125L).value_or(-1), Cents(13));
    QCOMPARE(ToCents(888.4878867L).value_or(-1), Cents(88849));
    QCOMPARE(ToCents(9999999999999.99L).value_or(-1), Cents(999999999999999));
    // This would be 1e18 cents, which a 64-bit count could still hold, so the accepted range ends
    // below what Cents can store.
    QVERIFY(!ToCents(1e16L));
    QVERIFY(!ToCents(std::nanl("")));
    // Whole units and cents are separate digits here, and -5 / 100 is 0 in integers, so the sign
    // cannot be taken from the whole part.
    QCOMPARE(CentsText(-5, ','), std::string("-0,05"));
    // The smallest value has no positive counterpart in 64 bits, so its digits cannot be found by
    // simply negating it first.
    QCOMPARE(
        CentsText(std::numeric_limits<Cents>::min(), '.'), std::string("-92233720368547758.08"));

    const ScheduleResult result = MakeLoanSchedule(Terms(1000, 0, 0, 1, kMonthly, 12));
    QVERIFY(result.schedule);
    // The selection holds row indexes from 0, so 0 and 11 give the rows numbered 1 and 12. The
    // last argument chooses the line ending: false gives \n, true gives \r\n.
    QCOMPARE(ScheduleText(*result.schedule, { 0, 11 }, '\t', ',', false),
        std::string("No.\tPayment\tInterest\tPrincipal\tBalance\n"
                    "1\t83,34\t0,00\t83,34\t916,66\n"
                    "12\t83,26\t0,00\t83,26\t0,00\n"));
    // An empty selection means the whole table.
    const std::string all = ScheduleText(*result.schedule, {}, ',', '.', true);
    QVERIFY(
        all.starts_with("No.,Payment,Interest,Principal,Balance\r\n1,83.34,0.00,83.34,916.66\r\n"));
    QVERIFY(all.ends_with("\r\n12,83.26,0.00,83.26,0.00\r\n"));
    // One heading and twelve rows; counting \n alone counts each \r\n once.
    QCOMPARE(std::count(all.begin(), all.end(), '\n'), 13);

    const ScheduleResult big = MakeLoanSchedule(Terms(200000, 0, 13, 2400, kMonthly, 360));
    QVERIFY(big.schedule);
    // The tape line carries the decimal mark it is given but no grouping, so 255085,82 can be read
    // back as one number.
    QCOMPARE(ScheduleTapeLine(*big.schedule, ','),
        std::string("Schedule: 360 payments, total interest 255085,82"));
    QCOMPARE(ScheduleTotals(*big.schedule, MoneyFormat { '.' }),
        std::string("Total paid: 455085.82   Total interest: 255085.82"));
}

void tst_LoanSchedule::tooLargeIsAFault()
{
    // 1e17 units are 1e19 cents, more than a signed 64-bit count can hold, so the amount itself is
    // refused.
    QVERIFY(!MakeLoanSchedule(Terms(1e17L, 0, 1, 100, kMonthly, 12)).schedule);
    // Interest beyond what cents can hold, on an amount that itself fits.
    LoanTerms terms = Terms(9e15L, 0, 1, 100, kMonthly, 12, 1);
    // Without the fraction the schedule has to use the held rate. 9e15 units are 9e17 cents, and
    // at a rate of 1e6 the first interest would be 9e23 cents.
    terms.exactRate.reset();
    terms.rate = 1e6L;
    const ScheduleResult result = MakeLoanSchedule(terms);
    QVERIFY(!result.schedule);
    QCOMPARE(result.fault, std::string(kScheduleTooLarge));
    // The same rate as a fraction takes the exact arithmetic, which has to refuse the overflow as
    // well.
    terms.exactRate = RateFraction { 1000000, 1 };
    QVERIFY(!MakeLoanSchedule(terms).schedule);
}

// The schedule starts from what the Solve left: the solved payment, the typed rate exactly, the
// down payment taken off; a refused solve leaves nothing to start from.
void tst_LoanSchedule::termsFromTheSolve()
{
    // One input object serves all the solves below, so a field that is not set again keeps its
    // value from the solve before.
    LoanInput in;
    in.selected = LoanItem::Payment;
    in.principal = "200000";
    in.rate = "6.5";
    in.down = "0";
    in.periodIndex = kMonthly;
    in.periods = 360;
    LoanOutcome out = SolveLoan(in);
    QVERIFY(out.terms);
    // The rate was typed as text, so it comes with its fraction: 6.5 % over 12 months is 13/2400.
    QVERIFY(out.terms->exactRate);
    QCOMPARE(out.terms->exactRate->numerator, std::int64_t(13));
    QCOMPARE(out.terms->exactRate->denominator, std::int64_t(2400));
    ScheduleResult result = MakeLoanSchedule(*out.terms);
    QVERIFY(result.schedule);
    QCOMPARE(result.schedule->payment, Cents(126414));
    QCOMPARE(result.schedule->totalInterest, Cents(25508582));

    // The down payment is now the unknown. What 500 a month repays in 36 months at 6 % is
    // 16435.51, and that is the amount financed below.
    in.selected = LoanItem::Down;
    in.principal = "20000";
    in.rate = "6";
    in.payment = "500";
    in.periods = 36;
    out = SolveLoan(in);
    QVERIFY(out.terms);
    result = MakeLoanSchedule(*out.terms);
    QVERIFY(result.schedule);
    QCOMPARE(result.schedule->financed, Cents(1643551));
    QCOMPARE(result.schedule->totalInterest, Cents(156453));

    // The rate text still says 6 from the previous solve, but the rate is now the unknown and the
    // answer is 12.000.
    in.selected = LoanItem::AnnualRate;
    in.principal = "10000";
    in.payment = "888.49";
    in.periods = 12;
    out = SolveLoan(in);
    QVERIFY(out.terms);
    // A rate found by search has no typed decimal text behind it, so there is no fraction and the
    // schedule works from the held value.
    QVERIFY(!out.terms->exactRate);
    QCOMPARE(
        FormatNumber(out.terms->annualRate, FloatFormat::Fixed, 8, 3, '.'), std::string("12.000"));

    // With the payment selected the rate is an input again, and an empty one makes the solve fail.
    in.rate = "";
    in.selected = LoanItem::Payment;
    QVERIFY(!SolveLoan(in).terms);
}

void tst_LoanSchedule::printedPages_data()
{
    // The rows column lists row indexes from 0; an empty list prints the whole table.
    QTest::addColumn<int>("periods");
    QTest::addColumn<int>("linesPerPage");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("pages");

    // The first page holds 50 lines less the headings and six of title, figures, note and a
    // blank; the others 49 rows.
    QTest::newRow("rows over three pages") << 100 << 50 << QList<int> {} << 3;
    // 50 lines less one of headings and six above them leave 43 rows, and the second page takes
    // 49. The 92 rows then leave no line for the totals, which need a third page.
    QTest::newRow("rows fill the last page: totals on their own")
        << 43 + 49 << 50 << QList<int> {} << 3;
    QTest::newRow("one page") << 12 << 1000 << QList<int> {} << 1;
    // Four rows fit on one page although the loan has 100; indexes 4, 5, 6 and 98 are the payments
    // numbered 5, 6, 7 and 99.
    QTest::newRow("selected rows") << 100 << 50 << QList<int> { 4, 5, 6, 98 } << 1;
    // Three lines cannot hold the figures and headings of the first page, so the printing must
    // still move forward and place its rows instead of waiting for room.
    QTest::newRow("page smaller than the figures") << 5 << 3 << QList<int> {} << 4;
}

void tst_LoanSchedule::printedPages()
{
    QFETCH(int, periods);
    QFETCH(int, linesPerPage);
    QFETCH(QList<int>, rows);
    QFETCH(int, pages);

    // The amount grows with the number of payments, so each payment is above 100.00 and rounding
    // it to the cent cannot shorten the table the page counts rely on.
    const LoanTerms terms = Terms(periods * 100, 0, 1, 100, kMonthly, periods);
    const ScheduleResult result = MakeLoanSchedule(terms);
    QVERIFY(result.schedule);
    const std::vector<int> chosen(rows.begin(), rows.end());
    const auto printed =
        SchedulePrintPages(terms, *result.schedule, chosen, linesPerPage, MoneyFormat { '.' });
    QCOMPARE(int(printed.size()), pages);
    QCOMPARE(printed.front().front(), std::string("Amortization Schedule"));
    QCOMPARE(printed.back().back(), ScheduleTotals(*result.schedule, MoneyFormat { '.' }));

    // The headings on the first page come after the title and figures, so their line is searched
    // for and not assumed.
    const auto headingAt = std::find_if(printed.front().begin(), printed.front().end(),
        [](const std::string &line) { return line.starts_with("No."); });
    QVERIFY(headingAt != printed.front().end());
    // This exact line, padding included, is used below to find the headings of each page and to
    // measure the width of the rows.
    const std::string heading = *headingAt;
    // simplified() reduces the padding to single blanks, so only the words and their order are
    // compared here.
    QCOMPARE(QString::fromStdString(heading).simplified(),
        QString("No. Payment Interest Principal Balance"));
    QVERIFY(heading.ends_with("Balance"));
    std::vector<std::string> body;
    for (std::size_t p = 0; p < printed.size(); ++p) {
        const std::vector<std::string> &page = printed[p];
        const auto at = std::find(page.begin(), page.end(), heading);
        QVERIFY2(at != page.end(), qPrintable(QString("no headings on page %1").arg(p + 1)));
        // Later pages repeat the headings as their first line and leave out the title and figures.
        if (p > 0)
            QVERIFY(at == page.begin());
        // Very small pages cannot keep to their limit because of the figures and headings, so the
        // length is checked only from 12 lines up.
        if (linesPerPage > 9 + 2)
            QVERIFY(int(page.size()) <= linesPerPage);
        // Rows run from below the headings to a blank line or the end of the page, which keeps the
        // totals out of the collected rows.
        for (auto line = at + 1; line != page.end() && !line->empty(); ++line)
            body.push_back(*line);
    }
    // Every chosen row once, in order, right-aligned under its heading.
    const std::vector<int> expected = chosen.empty() ? [&] {
        // For an empty selection the expected order is 0, 1, 2 and so on to the last row.
        std::vector<int> all(std::size_t(result.schedule->rows.size()));
        std::iota(all.begin(), all.end(), 0);
        return all;
    }() : chosen;
    // The sizes have to agree before the loop, which uses one index for both lists.
    QCOMPARE(body.size(), expected.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        const ScheduleRow &row = result.schedule->rows[std::size_t(expected[i])];
        // Equal length together with the balance at the very end of the line shows that the last
        // column lines up with its heading.
        QCOMPARE(body[i].size(), heading.size());
        QVERIFY(body[i].ends_with(CentsText(row.balance, '.')));
        // The first word of a row is its payment number, which proves that the chosen row was
        // printed and not merely one with the same balance.
        QCOMPARE(
            QString::fromStdString(body[i]).simplified().section(' ', 0, 0).toInt(), row.number);
    }
}

// Loans as the dialog solves them, at random: the regular payment is never below the one the
// dialog shows, the last payment never above the regular one, every row checks exactly and the
// balance ends at 0.00; where the payment was raised, a cent less would have left a larger last
// payment, and where it was not, the dialog's payment is the schedule's.
void tst_LoanSchedule::noLastPaymentAboveTheRegular()
{
    // The fixed seed repeats the same engine output on each run, so a failing loan can be met
    // again; the distribution built on it may differ between standard libraries.
    std::mt19937_64 random(20270102);
    // Both bounds are included in the range.
    auto pick = [&random](std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(random);
    };
    int raised = 0;
    for (int loan = 0; loan < 10000; ++loan) {
        LoanInput in;
        in.selected = LoanItem::Payment;
        // Amounts from 100.00 to 1,000,000.00, drawn in cents so that the text typed below is
        // exact.
        const std::int64_t cents = pick(10000, 100000000);
        in.principal = CentsText(cents, '.');
        const std::int64_t thousandths = pick(0, 30000);
        // Adding 1000 and dropping the first digit keeps leading zeros: 6005 thousandths give "6."
        // and "005", where the bare remainder would give 6.5.
        in.rate = std::to_string(thousandths / 1000) + "."
            + std::to_string(1000 + thousandths % 1000).substr(1);
        in.periodIndex = static_cast<int>(pick(0, kLoanPeriodCount - 1));
        // One loan in ten may have up to 5000 payments, where a cent of rounding adds up over many
        // periods; the others stay within 480.
        in.periods = static_cast<int>(loan % 10 == 0 ? pick(1, 5000) : pick(1, 480));
        const LoanOutcome out = SolveLoan(in);
        // Names the loan in the failure message, since the loop would otherwise only report a
        // line.
        const QString what =
            QString("%1 at %2 %, period %3, %4 payments")
                .arg(QString::fromStdString(in.principal), QString::fromStdString(in.rate))
                .arg(in.periodIndex)
                .arg(in.periods);
        // The fraction is needed as well as the terms: it is dereferenced a few lines below and
        // handed to the exact check.
        QVERIFY2(out.terms && out.terms->exactRate, qPrintable(what));
        const ScheduleResult result = MakeLoanSchedule(*out.terms);
        QVERIFY2(result.schedule, qPrintable(what));
        const LoanSchedule &s = *result.schedule;
        const RateFraction rate = *out.terms->exactRate;
        CheckRows(s, rate.numerator, rate.denominator);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(what));
        QVERIFY2(s.rows.back().payment <= s.payment, qPrintable(what));
        // A raised payment can repay the loan early, so fewer rows than periods are allowed but
        // not more.
        QVERIFY2(int(s.rows.size()) <= in.periods, qPrintable(what));
        QVERIFY2(s.payment >= s.dialogPayment, qPrintable(what));
        const ExactSchedule halfUp =
            Exact(s.financed, s.dialogPayment, rate.numerator, rate.denominator, in.periods);
        if (s.rounding == PaymentRounding::HalfUp) {
            // The half-up case has to keep the dialog's payment to the cent; the check above
            // already shows that its last payment is not larger.
            QVERIFY2(s.payment == s.dialogPayment, qPrintable(what));
        } else {
            QCOMPARE(s.rounding, PaymentRounding::RaisedForLastPayment);
            // A raise is justified only if the dialog's payment really ends with a larger last
            // one. 1000.00 without interest over 12 months shows it: 83.33 would leave 83.37, so
            // 83.34 is paid. A single payment has no regular one to exceed, hence more than one
            // row.
            QVERIFY2(halfUp.rows > 1 && halfUp.lastPayment > s.dialogPayment, qPrintable(what));
            // Repeats the loan with one cent less than the raised payment. If that also ended
            // without a larger last payment, the raise went further than it had to.
            const ExactSchedule lower =
                Exact(s.financed, s.payment - 1, rate.numerator, rate.denominator, in.periods);
            QVERIFY2(lower.lastPayment > s.payment - 1, qPrintable(what));
            ++raised;
        }
    }
    // Both rules were met often enough to mean something.
    QVERIFY2(raised > 1000 && raised < 9000, qPrintable(QString::number(raised)));
}

// A number of payments found by the dialog is the schedule's: as many rows, none above the
// typed payment, every row exact, ending at 0.00.
void tst_LoanSchedule::numberOfPaymentsAgreesWithTheSchedule()
{
    std::mt19937_64 random(7);
    auto pick = [&random](std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(random);
    };
    // Counts the loans that got past the skip below, so that the test cannot pass by leaving them
    // all out.
    int solved = 0;
    for (int loan = 0; loan < 3000; ++loan) {
        LoanInput in;
        in.selected = LoanItem::NumberOfPayments;
        const std::int64_t cents = pick(10000, 50000000);
        in.principal = CentsText(cents, '.');
        const std::int64_t thousandths = pick(0, 20000);
        in.rate = std::to_string(thousandths / 1000) + "."
            + std::to_string(1000 + thousandths % 1000).substr(1);
        in.periodIndex = static_cast<int>(pick(0, kLoanPeriodCount - 1));
        // The payment lies between about 1/400 and half of the amount, and the added cent keeps it
        // above the exact 1/400: 100.00 gives 0.26 to 50.01. Without interest that is at most 400
        // payments.
        const Cents payment = pick(cents / 400 + 1, cents / 2 + 1);
        in.payment = CentsText(payment, '.');
        const LoanOutcome out = SolveLoan(in);
        if (!out.terms)
            continue; // a payment below the interest, or beyond the range
        ++solved;
        const QString what =
            QString::fromStdString(in.principal + " at " + in.rate + " %, paying " + in.payment);
        const ScheduleResult result = MakeLoanSchedule(*out.terms);
        QVERIFY2(result.schedule, qPrintable(what));
        const LoanSchedule &s = *result.schedule;
        // The dialog's count and the table's length come from separate calls, so a difference in
        // rounding between them shows up here as one row too many or too few.
        QVERIFY2(int(s.rows.size()) == out.periods, qPrintable(what));
        QVERIFY2(s.rows.back().payment <= payment, qPrintable(what));
        // The rate was typed and not searched for, so its fraction is used directly.
        CheckRows(s, out.terms->exactRate->numerator, out.terms->exactRate->denominator);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(what));
    }
    // Well over half of the 3000 loans have to be solvable for the result to mean anything.
    QVERIFY(solved > 2000);
}

void tst_LoanSchedule::whatIf_data()
{
    QTest::addColumn<LoanTerms>("terms");
    QTest::addColumn<qint64>("rateNum");
    QTest::addColumn<qint64>("rateDen");
    QTest::addColumn<ScheduleOptions>("options");
    QTest::addColumn<int>("rows"); // worked out apart with exact fractions (Python)

    // Extras are given in cents, unlike the amounts in Terms(): 10000 here is 100.00 with each
    // payment.
    ScheduleOptions every;
    every.extraEvery = 10000;
    // A single extra needs both fields: the amount, here 2000.00, and the number of the payment it
    // goes with.
    ScheduleOptions once;
    once.extraOnce = 200000;
    once.extraAt = 3;
    ScheduleOptions both = once;
    both.extraEvery = 5000;
    // 50000.00 against a loan of 10000.00: payment 5 must take only what is owed and end the table
    // there.
    ScheduleOptions larger;
    larger.extraOnce = 5000000;
    larger.extraAt = 5;
    // The loan has 12 payments, so an extra tied to payment 13 is never due.
    ScheduleOptions beyond;
    beyond.extraOnce = 100;
    beyond.extraAt = 13;

    QTest::newRow("100 more every month")
        << Terms(200000, 0, 13, 2400, kMonthly, 360) << qint64(13) << qint64(2400) << every << 293;
    QTest::newRow("2000 once, with payment 3")
        << Terms(10000, 0, 1, 100, kMonthly, 12) << qint64(1) << qint64(100) << once << 10;
    QTest::newRow("both") << Terms(10000, 0, 1, 100, kMonthly, 12) << qint64(1) << qint64(100)
                          << both << 10;
    QTest::newRow("lump sum larger than the balance")
        << Terms(10000, 0, 1, 100, kMonthly, 12) << qint64(1) << qint64(100) << larger << 5;
    QTest::newRow("lump sum after the last payment: no change")
        << Terms(10000, 0, 1, 100, kMonthly, 12) << qint64(1) << qint64(100) << beyond << 12;
    // 100.00 regular and 100.00 extra repay 1200.00 in exactly 6 payments, so the last one equals
    // the amount due and no empty row may follow.
    QTest::newRow("extra on an interest-free loan")
        << Terms(1200, 0, 0, 1, kMonthly, 12) << qint64(0) << qint64(1) << every << 6;
}

// The schedule with extra payments ends early at exactly 0.00; the payments and the interest it
// saves are counted against the same loan without them.
void tst_LoanSchedule::whatIf()
{
    QFETCH(LoanTerms, terms);
    QFETCH(qint64, rateNum);
    QFETCH(qint64, rateDen);
    QFETCH(ScheduleOptions, options);
    QFETCH(int, rows);

    // The same loan without extras is the yardstick for the payments and the interest saved.
    const ScheduleResult plain = MakeLoanSchedule(terms);
    const ScheduleResult result = MakeLoanSchedule(terms, options);
    QVERIFY(plain.schedule && result.schedule);
    const LoanSchedule &s = *result.schedule;
    // Extras come on top of the regular payment and must not change how it is worked out or
    // rounded.
    QCOMPARE(s.payment, plain.schedule->payment);
    const ExactSchedule exact =
        Exact(s.financed, s.payment, rateNum, rateDen, terms.periods, options);
    // Checks the helper against the figure worked out apart, so that the table is not compared
    // with an expectation that is itself wrong.
    QCOMPARE(exact.rows, rows);
    QCOMPARE(int(s.rows.size()), rows);
    QCOMPARE(__int128(s.totalInterest), exact.interest);
    QCOMPARE(__int128(s.rows.back().payment), exact.lastPayment);
    QCOMPARE(s.rows.back().balance, Cents(0));
    QCOMPARE(s.totalPaid, s.financed + s.totalInterest);
    QCOMPARE(s.PaymentsSaved(), int(plain.schedule->rows.size()) - rows);
    QCOMPARE(s.InterestSaved(), plain.schedule->totalInterest - s.totalInterest);
    __int128 balance = s.financed;
    for (const ScheduleRow &row : s.rows) {
        const Cents due = s.payment + options.extraEvery
            + (row.number == options.extraAt ? options.extraOnce : 0);
        // The loop takes the rows by reference, so the address tells the last row from an earlier
        // one that happens to hold equal values.
        if (&row != &s.rows.back())
            QCOMPARE(row.payment, due);
        QVERIFY(row.payment <= due);
        // Interest is added and the whole payment, extras included, comes off, so an extra has to
        // reach the balance in the row where it was paid.
        balance += row.interest - row.payment;
        QCOMPARE(__int128(row.balance), balance);
    }

    const std::string tape = ScheduleTapeLine(s, '.');
    // The wording with the savings is expected only when the schedule's own options report an
    // extra.
    if (s.options.Extra())
        QCOMPARE(QString::fromStdString(tape),
            QString("Schedule: %1 payments (%2 fewer), total interest %3 (%4 saved)")
                .arg(rows)
                .arg(s.PaymentsSaved())
                .arg(QString::fromStdString(CentsText(s.totalInterest, '.')),
                    QString::fromStdString(CentsText(s.InterestSaved(), '.'))));
    // The totals state the saving even when it is 0, as for the lump sum tied to a payment that is
    // never reached.
    QVERIFY(ScheduleTotals(s, MoneyFormat {})
                .find("Payments saved: " + std::to_string(s.PaymentsSaved()))
        != std::string::npos);
}

void tst_LoanSchedule::paymentDates_data()
{
    // Dates are written as year-month-day text, so a failure shows both dates readably. number
    // counts from 1, the first date being payment 1.
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("date");

    constexpr int kDay360 = 1, kQuarterly = 4, kSemiAnnual = 5, kWeekly = 6;
    QTest::newRow("daily across a year end") << "2027-12-31" << kDay360 << 2 << "2028-01-01";
    // Payment 53 lies 52 * 7 = 364 days after the first, one day short of a year.
    QTest::newRow("weekly") << "2027-01-01" << kWeekly << 53 << "2027-12-31";
    QTest::newRow("bi-weekly across February")
        << "2028-02-20" << kBiWeeklyPeriod << 2 << "2028-03-05";
    QTest::newRow("monthly from the 31st: a shorter month's end")
        << "2027-01-31" << kMonthly << 2 << "2027-02-28";
    // Dates are counted from the first one and not from the one before; otherwise the 28th of
    // February would carry over into March.
    QTest::newRow("monthly from the 31st: the 31st again")
        << "2027-01-31" << kMonthly << 3 << "2027-03-31";
    // The 30th is not the last day of January, so it stays a plain day number and March gets the
    // 30th, not the 31st.
    QTest::newRow("monthly from the 30th keeps the 30th")
        << "2027-01-30" << kMonthly << 3 << "2027-03-30";
    // The 28th is the last day of February 2027, and a start on a month's last day stands for the
    // last day of each later month.
    QTest::newRow("monthly from a February end stays at month ends")
        << "2027-02-28" << kMonthly << 2 << "2027-03-31";
    QTest::newRow("quarterly from a month end into a leap February")
        << "2027-11-30" << kQuarterly << 2 << "2028-02-29";
    QTest::newRow("semi-annual") << "2027-08-31" << kSemiAnnual << 2 << "2028-02-29";
    QTest::newRow("annual from a leap day") << "2028-02-29" << kAnnual << 2 << "2029-02-28";
    // 2032 is a leap year again, so the 29th returns although the years between had to use the
    // 28th.
    QTest::newRow("annual from a leap day, four years on")
        << "2028-02-29" << kAnnual << 5 << "2032-02-29";
    // Semi-monthly payments pair the starting day with one 15 days away: the 1st goes with the
    // 16th, and odd-numbered payments fall on the starting day again.
    QTest::newRow("semi-monthly from the 1st")
        << "2027-01-01" << kSemiMonthlyPeriod << 2 << "2027-01-16";
    QTest::newRow("semi-monthly from the 1st, next month")
        << "2027-01-01" << kSemiMonthlyPeriod << 3 << "2027-02-01";
    // 15 days after the 15th would be the 30th, which February does not have, so its last day is
    // used.
    QTest::newRow("semi-monthly from the 15th: a short month's end")
        << "2027-02-15" << kSemiMonthlyPeriod << 2 << "2027-02-28";
    // Past the middle of the month the partner is the day 15 lower, in the following month: the
    // 20th goes with the 5th.
    QTest::newRow("semi-monthly from the 20th")
        << "2027-01-20" << kSemiMonthlyPeriod << 2 << "2027-02-05";
    QTest::newRow("semi-monthly from a month end: the 15th")
        << "2027-01-31" << kSemiMonthlyPeriod << 2 << "2027-02-15";
    QTest::newRow("semi-monthly from a month end: the next end")
        << "2027-01-31" << kSemiMonthlyPeriod << 3 << "2027-02-28";
}

void tst_LoanSchedule::paymentDates()
{
    QFETCH(QString, first);
    QFETCH(int, period);
    QFETCH(int, number);
    QFETCH(QString, date);
    const std::optional<CivilDate> start = ParseDate(first.toStdString());
    QVERIFY(start);
    QCOMPARE(QString::fromStdString(DateText(PaymentDate(*start, period, number))), date);
    // Whatever the period, payment 1 must be the starting date itself, unchanged by the month-end
    // rules.
    QCOMPARE(QString::fromStdString(DateText(PaymentDate(*start, period, 1))), first);
}

void tst_LoanSchedule::calendarYearTotals_data()
{
    QTest::addColumn<LoanTerms>("terms");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("years");

    // 24 months from July 2027 run to June 2029: 6 payments, then 12, then 6.
    QTest::newRow("monthly from mid-year")
        << Terms(10000, 0, 1, 100, kMonthly, 24) << QDate(2027, 7, 15) << 3;
    // The second payment falls on 3 January 2028, so 2027 has a single payment. The sixtieth comes
    // 59 * 14 = 826 days after the first, in March 2030, which makes four calendar years.
    QTest::newRow("bi-weekly from December")
        << Terms(5000, 0, 8, 2600, kBiWeeklyPeriod, 60) << QDate(2027, 12, 20) << 4;
    QTest::newRow("monthly from a month end")
        << Terms(200000, 0, 13, 2400, kMonthly, 360) << QDate(2027, 1, 31) << 30;
}

// The rows dated apart (by Qt's calendar) and summed by year, exactly in cents: the window's
// totals per year, whose sums are the schedule's.
void tst_LoanSchedule::calendarYearTotals()
{
    QFETCH(LoanTerms, terms);
    QFETCH(QDate, first);
    QFETCH(int, years);

    // Setting the first date is what gives the rows their dates; there are no extras here, so the
    // amounts stay those of the plain loan.
    ScheduleOptions options;
    options.firstDate = CivilDate { first.year(), first.month(), first.day() };
    const ScheduleResult result = MakeLoanSchedule(terms, options);
    QVERIFY(result.schedule);
    const LoanSchedule &s = *result.schedule;
    const bool monthEnd = first.day() == first.daysInMonth();
    // Interest first and principal second for each year; a year not met before starts at zero.
    std::map<int, std::pair<Cents, Cents>> expected;
    std::map<int, int> payments;
    for (const ScheduleRow &row : s.rows) {
        QDate date;
        // Only the periods in the data rows are handled: bi-weekly by days and the rest by single
        // months. A row with another period needs its own branch.
        if (terms.periodIndex == kBiWeeklyPeriod) {
            date = first.addDays(14 * (row.number - 1));
        } else {
            // addMonths starts from the first date each time and shortens the day where the month
            // is too short, as 31 January plus one month gives 28 February.
            date = first.addMonths(row.number - 1);
            // Shortening alone never lengthens a day, so a start on 30 April would stay on the
            // 30th in May. Moving to the last day covers such starts too.
            if (monthEnd)
                date = QDate(date.year(), date.month(), date.daysInMonth());
        }
        QCOMPARE(QString::fromStdString(DateText(row.date)), date.toString(Qt::ISODate));
        expected[date.year()].first += row.interest;
        expected[date.year()].second += row.principal;
        ++payments[date.year()];
    }
    const std::vector<YearTotal> totals = CalendarYearTotals(s);
    QCOMPARE(int(totals.size()), years);
    Cents interest = 0, principal = 0;
    for (const YearTotal &year : totals) {
        // Looking up a year that no row fell in gives zeros, so a surplus year with amounts or
        // payments fails here; the sums after the loop catch a missing one.
        QCOMPARE(year.interest, expected[year.year].first);
        QCOMPARE(year.principal, expected[year.year].second);
        QCOMPARE(year.payments, payments[year.year]);
        interest += year.interest;
        principal += year.principal;
    }
    QCOMPARE(interest, s.totalInterest);
    QCOMPARE(principal, s.financed);
    // The years come in order, starting with the year of the first payment.
    QCOMPARE(totals.front().year, first.year());
    QVERIFY(ScheduleFigures(terms, s, MoneyFormat {})
                .back()
                .ends_with("Payoff date: " + DateText(s.rows.back().date)));

    const std::string text = YearTotalsText(totals, ',', '.', true);
    QVERIFY(text.starts_with("Year,Payments,Interest,Principal\r\n" + std::to_string(first.year())
        + "," + std::to_string(totals.front().payments) + ","
        + CentsText(totals.front().interest, '.') + ","));
    // One line for each year and one of headings.
    QCOMPARE(std::count(text.begin(), text.end(), '\n'), years + 1);
    // A page length this large keeps everything on one page, so the last line of the first page is
    // the totals.
    const auto printed =
        YearTotalsPrintPages(terms, s, std::numeric_limits<int>::max(), MoneyFormat { '.' });
    QCOMPARE(printed.size(), std::size_t(1));
    QCOMPARE(printed.front().back(), ScheduleTotals(s, MoneyFormat { '.' }));
    // A dated schedule copies and prints its dates after the number.
    QVERIFY(ScheduleText(s, { 0 }, '\t', '.', false)
                .starts_with("No.\tDate\tPayment\tInterest\tPrincipal\tBalance\n1\t"
                    + DateText(s.rows.front().date) + "\t"));
}

// Grouped money in the window and on paper, plain in Copy, CSV and on the tape, whatever the
// size; the selected rows' totals.
void tst_LoanSchedule::moneyFormatAndTexts()
{
    // The first character is the decimal mark and the second the grouping mark; a format given
    // only the first does not group.
    const MoneyFormat comma { '.', ',' };
    const MoneyFormat german { ',', '.' };
    QCOMPARE(MoneyText(0, comma), std::string("0.00"));
    QCOMPARE(MoneyText(99999, comma), std::string("999.99"));
    // The smallest amount that takes a grouping mark, just one cent above the case before it.
    QCOMPARE(MoneyText(100000, comma), std::string("1,000.00"));
    QCOMPARE(MoneyText(-123456789, german), std::string("-1.234.567,89"));
    // Six whole digits make two full groups, so this fails if a mark is put between the minus sign
    // and the first digit.
    QCOMPARE(MoneyText(-12345678, german), std::string("-123.456,78"));
    QCOMPARE(MoneyText(100000000000000, MoneyFormat { '.' }), std::string("1000000000000.00"));

    const ScheduleResult big = MakeLoanSchedule(Terms(900000000000, 0, 1, 100, kMonthly, 360));
    QVERIFY(big.schedule);
    // Interest of 12 figures keeps its cents on the tape, not a rounded exponent form.
    const std::string tape = ScheduleTapeLine(*big.schedule, '.');
    QCOMPARE(QString::fromStdString(tape),
        "Schedule: 360 payments, total interest "
            + QString::fromStdString(CentsText(big.schedule->totalInterest, '.')));
    // More than 1,000,000,000,000.00 of interest, which makes sure that the comparison above
    // really met a large figure.
    QVERIFY(big.schedule->totalInterest > 100000000000000);
    // The printed pages group as the window does, and Copy never does.
    const auto printed = SchedulePrintPages(Terms(900000000000, 0, 1, 100, kMonthly, 360),
        *big.schedule, { 0 }, std::numeric_limits<int>::max(), comma);
    QVERIFY(printed.front().back().find(MoneyText(big.schedule->totalInterest, comma))
        != std::string::npos);
    // The separator is a tab and the decimal mark a point, so a comma in the text could only come
    // from grouping.
    QVERIFY(ScheduleText(*big.schedule, { 0 }, '\t', '.', false).find(',') == std::string::npos);

    const ScheduleResult small = MakeLoanSchedule(Terms(10000, 0, 1, 100, kMonthly, 12));
    QVERIFY(small.schedule);
    // Here an empty selection gives an empty text, unlike ScheduleText, where it stands for the
    // whole table.
    QCOMPARE(SelectionTotals(*small.schedule, {}, comma), std::string());
    // Row 1 has interest 100.00 and principal 788.49, leaving 9211.51; row 2 has 92.12 and 796.37.
    // Together they make 192.12 and 1584.86.
    QCOMPARE(SelectionTotals(*small.schedule, { 0, 1 }, comma),
        std::string("2 payments selected: interest 192.12, principal 1,584.86"));
    // A single row takes the singular wording. Its two parts add up to the last payment of 888.47.
    QCOMPARE(SelectionTotals(*small.schedule, { 11 }, comma),
        std::string("1 payment selected: interest 8.80, principal 879.67"));
}

// Runs the tests without creating an application object. The .moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(tst_LoanSchedule)
#include "tst_LoanSchedule.moc"
