// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LoanSchedule.h"

#include "core/FormatNumber.h"
#include "core/LoanSolve.h"

#include <QtTest>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <numeric>

namespace {

constexpr int kAnnual = 0;
constexpr int kDay365 = 2;
constexpr int kMonthly = 3;

// The unrounded payment of the dialog's formula; A / n at a zero rate.
Extended Payment(Extended financed, Extended rate, int periods)
{
    if (rate == 0)
        return financed / periods;
    return financed * rate / (1 - std::pow(1 + rate, -static_cast<Extended>(periods)));
}

LoanTerms Terms(Extended principal, Extended down, std::int64_t rateNum, std::int64_t rateDen,
    int periodIndex, int periods, Extended payment = -1)
{
    LoanTerms terms;
    terms.principal = principal;
    terms.down = down;
    terms.rate = static_cast<Extended>(rateNum) / static_cast<Extended>(rateDen);
    terms.exactRate = RateFraction { rateNum, rateDen };
    terms.periodIndex = periodIndex;
    terms.periods = periods;
    terms.payment = payment >= 0 ? payment : Payment(principal - down, terms.rate, periods);
    terms.paymentSolved = payment < 0;
    return terms;
}

// Checks every row on its own terms, with the rate as an exact fraction: the interest is the
// previous balance times the rate rounded half up (a tie goes up), every payment but the last
// is the regular one, the parts add up and the balance ends at zero.
void CheckRows(const LoanSchedule &s, std::int64_t rateNum, std::int64_t rateDen)
{
    __int128 balance = s.financed;
    __int128 paid = 0, interest = 0;
    for (std::size_t r = 0; r < s.rows.size(); ++r) {
        const ScheduleRow &row = s.rows[r];
        QCOMPARE(row.number, int(r) + 1);
        // 2 (interest - balance * rate) lies in (-1, 1]: nearest cent, ties up.
        const __int128 twice = 2 * (__int128(row.interest) * rateDen - balance * rateNum);
        QVERIFY2(twice > -rateDen && twice <= rateDen, qPrintable(QString::number(r + 1)));
        if (r + 1 < s.rows.size())
            QCOMPARE(row.payment, s.payment);
        QCOMPARE(row.principal, row.payment - row.interest);
        balance -= row.principal;
        QCOMPARE(__int128(row.balance), balance);
        paid += row.payment;
        interest += row.interest;
    }
    QCOMPARE(s.rows.back().balance, Cents(0));
    QCOMPARE(__int128(s.totalPaid), paid);
    QCOMPARE(__int128(s.totalInterest), interest);
    QCOMPARE(s.totalPaid, s.financed + s.totalInterest);
}

} // namespace

Q_DECLARE_METATYPE(LoanTerms)

class tst_LoanSchedule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { std::setlocale(LC_ALL, "C"); }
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
};

// Expected figures worked out apart from the program, with exact fractions: the payment
// P = F i / (1 - (1 + i)^-n) rounded half up to the cent, then the table row by row.
void tst_LoanSchedule::schedules_data()
{
    QTest::addColumn<LoanTerms>("terms");
    QTest::addColumn<qint64>("rateNum");
    QTest::addColumn<qint64>("rateDen");
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint64>("payment");
    QTest::addColumn<qint64>("lastPayment");
    QTest::addColumn<qint64>("totalInterest");
    QTest::addColumn<qint64>("firstInterest");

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
    QTest::newRow("one payment") << Terms(1000, 0, 12, 100, kAnnual, 1) << qint64(12) << qint64(100)
                                 << 1 << qint64(112000) << qint64(112000) << qint64(12000)
                                 << qint64(12000);
    QTest::newRow("10000 at 12 %, 12 months: last payment smaller")
        << Terms(10000, 0, 1, 100, kMonthly, 12) << qint64(1) << qint64(100) << 12 << qint64(88849)
        << qint64(88847) << qint64(66186) << qint64(10000);
    QTest::newRow("half a cent of interest rounds up")
        << Terms(12, 0, 13, 2400, kMonthly, 1) << qint64(13) << qint64(2400) << 1 << qint64(1207)
        << qint64(1207) << qint64(7) << qint64(7);
    QTest::newRow("down payment taken off the principal")
        << Terms(20000, 3564.49L, 1, 200, kMonthly, 36, 500) << qint64(1) << qint64(200) << 36
        << qint64(50000) << qint64(50004) << qint64(156453) << qint64(8218);
    QTest::newRow("payment rounded up repays early")
        << Terms(130, 0, 0, 1, kMonthly, 5000) << qint64(0) << qint64(1) << 4334 << qint64(3)
        << qint64(1) << qint64(0) << qint64(0);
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

    const ScheduleResult result = MakeLoanSchedule(terms);
    QVERIFY(result.schedule);
    const LoanSchedule &s = *result.schedule;
    QCOMPARE(int(s.rows.size()), rows);
    QCOMPARE(s.payment, payment);
    QCOMPARE(s.rows.back().payment, lastPayment);
    QCOMPARE(s.totalInterest, totalInterest);
    QCOMPARE(s.rows.front().interest, firstInterest);
    CheckRows(s, rateNum, rateDen);
}

// Without an exact form (a rate found by the dialog's search) the rate is used as it is held;
// away from ties that gives the same table as the exact rate.
void tst_LoanSchedule::inexactRateAgreesAwayFromTies()
{
    for (LoanTerms terms : { Terms(200000, 0, 13, 2400, kMonthly, 360),
             Terms(25000, 0, 9, 36500, kDay365, 5000), Terms(10000, 0, 1, 100, kMonthly, 12) }) {
        const ScheduleResult exact = MakeLoanSchedule(terms);
        terms.exactRate.reset();
        const ScheduleResult held = MakeLoanSchedule(terms);
        QVERIFY(exact.schedule && held.schedule);
        QCOMPARE(held.schedule->rows.size(), exact.schedule->rows.size());
        QCOMPARE(held.schedule->totalInterest, exact.schedule->totalInterest);
        QCOMPARE(held.schedule->rows.back().payment, exact.schedule->rows.back().payment);
    }

    // The rate that makes a typed 888.49 repay 10000 in 12 months: the last payment differs
    // from the others by the rounding alone.
    const LoanRateSearch search =
        FindLoanRate(10000, 888.49L, 12, 888.49L / 10000 - 10000 / (144 * 888.49L));
    QVERIFY(search.ok);
    LoanTerms terms = Terms(10000, 0, 1, 100, kMonthly, 12, 888.49L);
    terms.rate = search.rate;
    terms.exactRate.reset();
    const ScheduleResult solved = MakeLoanSchedule(terms);
    QVERIFY(solved.schedule);
    QCOMPARE(solved.schedule->rows.size(), std::size_t(12));
    QCOMPARE(solved.schedule->rows.back().balance, Cents(0));
    QVERIFY(std::abs(solved.schedule->rows.back().payment - 88849) <= 2);
}

// The panel's balance uses the unrounded payment and interest; each period the schedule may
// differ by half a cent of payment and half a cent of interest, and earlier differences grow
// with the interest.
void tst_LoanSchedule::balanceStaysWithinTheRoundingOfThePanel()
{
    const LoanTerms terms = Terms(200000, 0, 13, 2400, kMonthly, 360);
    const ScheduleResult result = MakeLoanSchedule(terms);
    QVERIFY(result.schedule);
    const Extended i = terms.rate;
    Extended bound = 0;
    Extended worst = 0;
    for (int k = 1; k <= 360; ++k) {
        bound = bound * (1 + i) + 1;
        const Extended panel = terms.payment * (1 - std::pow(1 + i, Extended(k - 360))) / i;
        const Extended gap = std::fabs(
            static_cast<Extended>(result.schedule->rows[std::size_t(k - 1)].balance) - panel * 100);
        QVERIFY2(gap <= bound + 1e-6L, qPrintable(QString::number(k)));
        worst = std::max(worst, gap);
    }
    // The bound is not vacuous: the balances do drift by more than a cent.
    QVERIFY(worst > 1);
}

void tst_LoanSchedule::exactRateFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("sep");
    QTest::addColumn<int>("perYear");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<qint64>("num");
    QTest::addColumn<qint64>("den");

    QTest::newRow("6.5 monthly") << "6.5" << '.' << 12 << true << qint64(13) << qint64(2400);
    QTest::newRow("12 annual") << "12" << '.' << 1 << true << qint64(3) << qint64(25);
    QTest::newRow("comma mark") << "6,5" << '.' << 12 << true << qint64(13) << qint64(2400);
    QTest::newRow("system mark") << "6,5" << ',' << 12 << true << qint64(13) << qint64(2400);
    QTest::newRow("leading point, daily")
        << ".25" << '.' << 365 << true << qint64(1) << qint64(146000);
    QTest::newRow("zero") << "0.0" << '.' << 12 << true << qint64(0) << qint64(1);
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
    if (exact) {
        QCOMPARE(rate->numerator, num);
        QCOMPARE(rate->denominator, den);
    }
}

void tst_LoanSchedule::centsAndText()
{
    QCOMPARE(ToCents(0.125L).value_or(-1), Cents(13));
    QCOMPARE(ToCents(888.4878867L).value_or(-1), Cents(88849));
    QCOMPARE(ToCents(9999999999999.99L).value_or(-1), Cents(999999999999999));
    QVERIFY(!ToCents(1e16L));
    QVERIFY(!ToCents(std::nanl("")));
    QCOMPARE(CentsText(-5, ','), std::string("-0,05"));
    QCOMPARE(
        CentsText(std::numeric_limits<Cents>::min(), '.'), std::string("-92233720368547758.08"));

    const ScheduleResult result = MakeLoanSchedule(Terms(1000, 0, 0, 1, kMonthly, 12));
    QVERIFY(result.schedule);
    QCOMPARE(ScheduleText(*result.schedule, { 0, 11 }, '\t', ',', false),
        std::string("No.\tPayment\tInterest\tPrincipal\tBalance\n"
                    "1\t83,34\t0,00\t83,34\t916,66\n"
                    "12\t83,26\t0,00\t83,26\t0,00\n"));
    const std::string all = ScheduleText(*result.schedule, {}, ',', '.', true);
    QVERIFY(
        all.starts_with("No.,Payment,Interest,Principal,Balance\r\n1,83.34,0.00,83.34,916.66\r\n"));
    QVERIFY(all.ends_with("\r\n12,83.26,0.00,83.26,0.00\r\n"));
    QCOMPARE(std::count(all.begin(), all.end(), '\n'), 13);

    const ScheduleResult big = MakeLoanSchedule(Terms(200000, 0, 13, 2400, kMonthly, 360));
    QVERIFY(big.schedule);
    QCOMPARE(ScheduleTapeLine(*big.schedule, ','),
        std::string("Schedule: 360 payments, total interest 255085,82"));
    QCOMPARE(ScheduleTotals(*big.schedule, MoneyFormat { '.' }),
        std::string("Total paid: 455085.82   Total interest: 255085.82"));
}

void tst_LoanSchedule::tooLargeIsAFault()
{
    QVERIFY(!MakeLoanSchedule(Terms(1e17L, 0, 1, 100, kMonthly, 12)).schedule);
    // Interest beyond what cents can hold, on an amount that itself fits.
    LoanTerms terms = Terms(9e15L, 0, 1, 100, kMonthly, 12, 1);
    terms.exactRate.reset();
    terms.rate = 1e6L;
    const ScheduleResult result = MakeLoanSchedule(terms);
    QVERIFY(!result.schedule);
    QCOMPARE(result.fault, std::string(kScheduleTooLarge));
    terms.exactRate = RateFraction { 1000000, 1 };
    QVERIFY(!MakeLoanSchedule(terms).schedule);
}

// The schedule starts from what the Solve left: the solved payment, the typed rate exactly, the
// down payment taken off; a refused solve leaves nothing to start from.
void tst_LoanSchedule::termsFromTheSolve()
{
    LoanInput in;
    in.selected = LoanItem::Payment;
    in.principal = "200000";
    in.rate = "6.5";
    in.down = "0";
    in.periodIndex = kMonthly;
    in.periods = 360;
    LoanOutcome out = SolveLoan(in);
    QVERIFY(out.terms);
    QVERIFY(out.terms->exactRate);
    QCOMPARE(out.terms->exactRate->numerator, std::int64_t(13));
    QCOMPARE(out.terms->exactRate->denominator, std::int64_t(2400));
    ScheduleResult result = MakeLoanSchedule(*out.terms);
    QVERIFY(result.schedule);
    QCOMPARE(result.schedule->payment, Cents(126414));
    QCOMPARE(result.schedule->totalInterest, Cents(25508582));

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

    in.selected = LoanItem::AnnualRate;
    in.principal = "10000";
    in.payment = "888.49";
    in.periods = 12;
    out = SolveLoan(in);
    QVERIFY(out.terms);
    QVERIFY(!out.terms->exactRate);
    QCOMPARE(
        FormatNumber(out.terms->annualRate, FloatFormat::Fixed, 8, 3, '.'), std::string("12.000"));

    in.rate = "";
    in.selected = LoanItem::Payment;
    QVERIFY(!SolveLoan(in).terms);
}

void tst_LoanSchedule::printedPages_data()
{
    QTest::addColumn<int>("periods");
    QTest::addColumn<int>("linesPerPage");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("pages");

    // The first page holds 50 lines less the headings and six of title, figures, note and a
    // blank; the others 49 rows.
    QTest::newRow("rows over three pages") << 100 << 50 << QList<int> {} << 3;
    QTest::newRow("rows fill the last page: totals on their own")
        << 43 + 49 << 50 << QList<int> {} << 3;
    QTest::newRow("one page") << 12 << 1000 << QList<int> {} << 1;
    QTest::newRow("selected rows") << 100 << 50 << QList<int> { 4, 5, 6, 98 } << 1;
    QTest::newRow("page smaller than the figures") << 5 << 3 << QList<int> {} << 4;
}

void tst_LoanSchedule::printedPages()
{
    QFETCH(int, periods);
    QFETCH(int, linesPerPage);
    QFETCH(QList<int>, rows);
    QFETCH(int, pages);

    const LoanTerms terms = Terms(periods * 100, 0, 1, 100, kMonthly, periods);
    const ScheduleResult result = MakeLoanSchedule(terms);
    QVERIFY(result.schedule);
    const std::vector<int> chosen(rows.begin(), rows.end());
    const auto printed =
        SchedulePrintPages(terms, *result.schedule, chosen, linesPerPage, MoneyFormat { '.' });
    QCOMPARE(int(printed.size()), pages);
    QCOMPARE(printed.front().front(), std::string("Amortization Schedule"));
    QCOMPARE(printed.back().back(), ScheduleTotals(*result.schedule, MoneyFormat { '.' }));

    const auto headingAt = std::find_if(printed.front().begin(), printed.front().end(),
        [](const std::string &line) { return line.starts_with("No."); });
    QVERIFY(headingAt != printed.front().end());
    const std::string heading = *headingAt;
    QCOMPARE(QString::fromStdString(heading).simplified(),
        QString("No. Payment Interest Principal Balance"));
    QVERIFY(heading.ends_with("Balance"));
    std::vector<std::string> body;
    for (std::size_t p = 0; p < printed.size(); ++p) {
        const std::vector<std::string> &page = printed[p];
        const auto at = std::find(page.begin(), page.end(), heading);
        QVERIFY2(at != page.end(), qPrintable(QString("no headings on page %1").arg(p + 1)));
        if (p > 0)
            QVERIFY(at == page.begin());
        if (linesPerPage > 9 + 2)
            QVERIFY(int(page.size()) <= linesPerPage);
        for (auto line = at + 1; line != page.end() && !line->empty(); ++line)
            body.push_back(*line);
    }
    // Every chosen row once, in order, right-aligned under its heading.
    const std::vector<int> expected = chosen.empty() ? [&] {
        std::vector<int> all(std::size_t(result.schedule->rows.size()));
        std::iota(all.begin(), all.end(), 0);
        return all;
    }() : chosen;
    QCOMPARE(body.size(), expected.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        const ScheduleRow &row = result.schedule->rows[std::size_t(expected[i])];
        QCOMPARE(body[i].size(), heading.size());
        QVERIFY(body[i].ends_with(CentsText(row.balance, '.')));
        QCOMPARE(
            QString::fromStdString(body[i]).simplified().section(' ', 0, 0).toInt(), row.number);
    }
}

QTEST_APPLESS_MAIN(tst_LoanSchedule)
#include "tst_LoanSchedule.moc"
