// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LoanSolve.h"
#include "dialogs/Loan.h"
#include "support/BoxAnswerer.h"
#include "support/RecordingHost.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <clocale>
#include <memory>

namespace {

// Checks the loan dialog from its controls to its tape: a test selects the unknown, types the
// known values, clicks the solve button and compares the rounded fields and report lines. Four
// unknown quantities sit in a radio group and a fifth, the number of payments, is a separate radio
// button. Many tests start from one worked example and change a single value, so their expected
// numbers can be derived from it. Other tests cover refusals, limits of the spin boxes and what
// happens when a field loses the focus.
constexpr int kMonthly = 3;

} // namespace

// The host and the form live as long as the fixture, but every test function and data row gets
// fresh ones. The host is declared first because the form refers to it and must be destroyed
// before it.
class TestLoan : public QObject
{
    Q_OBJECT

private:
    RecordingHost host;
    std::unique_ptr<TLoanForm> form;

    void Open()
    {
        form = std::make_unique<TLoanForm>(host, nullptr);
        form->show();
        // A failing QVERIFY returns from Open() alone and not from its caller. Calls to Open()
        // therefore belong at the end of a function, as in init().
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    NumberField *Field(const char *name) { return form->findChild<NumberField *>(name); }
    QString Text(const char *name) { return QString::fromStdString(Field(name)->FirstLine()); }
    SpinEdit *Spin(const char *name) { return form->findChild<SpinEdit *>(name); }
    SelectionGroup *Group() { return form->findChild<SelectionGroup *>("LoanGroup"); }
    QStringList Tape()
    {
        QStringList lines;
        for (const std::string &line : host.tape.lines)
            lines << QString::fromStdString(line);
        return lines;
    }
    // The first worked example: 10000 at 12 % over 12 monthly payments.
    void EnterExample(LoanItem item)
    {
        Group()->Item(static_cast<int>(item))->click();
        Field("LoanPrinEnter")->SetWholeText("10000");
        Field("LoanAPREnter")->SetWholeText("12");
        form->findChild<QComboBox *>("LoanDropDownBox")->setCurrentIndex(kMonthly);
        Spin("NoPerSpin")->setValue(12);
        Spin("AfterPayNoSpin")->setValue(1);
    }
    // Returns the message box the click brought up, or nothing when the solve went through.
    // QVERIFY(!Solve()) therefore means success.
    std::optional<ShownBox> Solve()
    {
        return AnswerBox([this] { form->findChild<QPushButton *>("LoanSolveButton")->click(); });
    }

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression("a field this form does not have"));
        host = RecordingHost();
        // Last on purpose: the form must be built on the host that was just renewed.
        Open();
    }
    void cleanup() { form.reset(); }

    void startsAsDesigned()
    {
        QCOMPARE(Group()->Selected(), static_cast<int>(LoanItem::Payment));
        QCOMPARE(form->findChild<QComboBox *>("LoanDropDownBox")->currentText(), "Annual");
        QCOMPARE(Text("DownPayEnter"), "0");
        QCOMPARE(Text("LoanPrinEnter"), "");
        QCOMPARE(Spin("NoPerSpin")->value(), 1);
        QCOMPARE(Spin("AfterPayNoSpin")->value(), 0);
    }

    // At 1 % a month the payment is 10000 * 0.01 / (1 - 1.01^-12) = 888.49. The first one holds
    // 10000 * 0.01 = 100.00 interest and 788.49 principal, which leaves a balance of 9211.51.
    void solveWritesFieldsAndTape()
    {
        EnterExample(LoanItem::Payment);
        QVERIFY(!Solve());
        QCOMPARE(Text("LoanPayEnter"), "888.49");
        QCOMPARE(Text("DownPayEnter"), "0");
        QCOMPARE(Text("LoanBalanceShow"), "9211.51");
        QCOMPARE(Text("AccruedInterestShow"), "100.00");
        QCOMPARE(Text("IntInPmtShow"), "100.00");
        QCOMPARE(Text("PrinInPayShow"), "788.49");
        QCOMPARE(Tape().size(), 14);
        QCOMPARE(Tape().first(), "------- Loan -------");
        QCOMPARE(Tape().at(5), "Payment ($): 888.49");
        // The report ends in a line holding one space, not in an empty line.
        QCOMPARE(Tape().last(), " ");
        // Solving must not move the selection, or a second click would solve for something else.
        QCOMPARE(Group()->Selected(), static_cast<int>(LoanItem::Payment));
    }

    // With the initial single annual period the rate is simply (2234.56 - 1000) / 1000 = 123.456
    // %. Field and tape must both carry the rounded 123.46.
    void solvedRateIsRoundedToTheField()
    {
        Group()->Item(static_cast<int>(LoanItem::AnnualRate))->click();
        Field("LoanPrinEnter")->SetWholeText("1000");
        Field("LoanPayEnter")->SetWholeText("2234.56");
        QVERIFY(!Solve());
        QCOMPARE(Text("LoanAPREnter"), "123.46");
        QCOMPARE(Tape().at(4), "Annual Interest Rate (APR) (%) : 123.46");
    }

    void missingInputShowsErrorBox()
    {
        EnterExample(LoanItem::Payment);
        // A rate of 0 counts as not entered, the same as an empty field.
        Field("LoanAPREnter")->SetWholeText("0");
        Field("DownPayEnter")->SetWholeText("700");
        const std::optional<ShownBox> box = Solve();
        QVERIFY(box);
        QCOMPARE(box->caption, "ERROR!");
        QCOMPARE(
            box->text, "You must enter values in the \"Interest Rate\" and \"Principal\" fields");
        QCOMPARE(box->icon, QMessageBox::Critical);
        QCOMPARE(box->buttonCount, 1);
        // A refused solve leaves the down payment as typed.
        QCOMPARE(Text("DownPayEnter"), "700");
        QCOMPARE(Text("LoanPayEnter"), "");
        QVERIFY(host.tape.lines.empty());
    }

    // Payments that do not repay the principal: the same answer, a negative rate, for one
    // payment as for twelve.
    void negativeRateForAnyNumberOfPayments()
    {
        Group()->Item(static_cast<int>(LoanItem::AnnualRate))->click();
        Field("LoanPrinEnter")->SetWholeText("10000");
        Field("LoanPayEnter")->SetWholeText("300");
        form->findChild<QComboBox *>("LoanDropDownBox")->setCurrentIndex(kMonthly);
        // One payment of 300 on 10000 is a monthly rate of 0.03 - 1 = -97 %, times 12 is -1164 %.
        // Twelve payments return 3600 in all, still less than the loan, hence a negative rate
        // again. The first element fixes the type of the list, so the second needs only braces.
        for (const auto &[periods, rate] : { std::pair { 12, "-156.4" }, { 1, "-1164" } }) {
            Spin("NoPerSpin")->setValue(periods);
            QVERIFY(!Solve());
            QCOMPARE(Text("LoanAPREnter"), rate);
        }
        // Two accepted solves of 14 lines each.
        QCOMPARE(host.tape.lines.size(), 28u);
    }

    void faultsUseTheStandardBox()
    {
        EnterExample(LoanItem::Payment);
        // Far beyond the range of a double, whose largest value is about 1.8E308. The text is a
        // well-formed number, so the fault is one of arithmetic and not of conversion.
        Field("LoanAPREnter")->SetWholeText("1E4932");
        std::optional<ShownBox> box = Solve();
        QVERIFY(box);
        QCOMPARE(box->caption, "Quantora");
        // Only the 15 characters common to floating point faults are compared, so the test does
        // not depend on which fault is raised.
        QCOMPARE(box->text.left(15), "Floating point ");
        QCOMPARE(Text("LoanPayEnter"), "");

        Field("LoanAPREnter")->SetWholeText("1.2.3");
        box = Solve();
        QVERIFY(box);
        QCOMPARE(box->text, "'1.2.3' is not a valid floating point value.");
        QVERIFY(host.tape.lines.empty());
    }

    // A down payment typed before a payment solve is financed off the principal and kept.
    void downPaymentTakenByAPaymentSolve()
    {
        EnterExample(LoanItem::Payment);
        // 12000 - 2000 leaves the 10000 of the worked example, hence the same payment of 888.49.
        Field("LoanPrinEnter")->SetWholeText("12000");
        Field("DownPayEnter")->SetWholeText("2000");
        QVERIFY(!Solve());
        QCOMPARE(Text("LoanPayEnter"), "888.49");
        QCOMPARE(Text("DownPayEnter"), "2000");
        QCOMPARE(Tape().at(6), "Down Payment ($): 2000");
    }

    // The fifth choice, below the buttons: one choice among five, the count written to the
    // period spin and the smaller last payment to its own field.
    void numberOfPaymentsSolve()
    {
        auto *radio = form->findChild<QRadioButton *>("NoPaymentsRadio");
        NumberField *last = Field("LastPayShow");
        QVERIFY(radio && last);
        QVERIFY(radio->isVisible() && last->isVisible() && last->isReadOnly());
        QCOMPARE(radio->text(), "&Number of Payments");
        QVERIFY(form->rect().contains(radio->geometry()));
        QVERIFY(form->rect().contains(last->geometry()));
        // Geometry is relative to the parent, so only direct children of the form can be compared
        // with one another. Hidden ones are skipped since they cover nothing.
        for (QWidget *w : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w != radio && w != last && w->isVisible())
                for (QWidget *added :
                    { static_cast<QWidget *>(radio), static_cast<QWidget *>(last) })
                    QVERIFY2(!w->geometry().intersects(added->geometry()),
                        qPrintable(w->objectName() + " under " + added->objectName()));
        }

        EnterExample(LoanItem::Payment);
        Field("LoanPrinEnter")->SetWholeText("1000");
        Field("LoanPayEnter")->SetWholeText("100");
        // Deliberately past the end of the loan: the solve must bring it down to the count it
        // finds.
        Spin("AfterPayNoSpin")->setValue(365);
        radio->click();
        // No item of the group is selected while the fifth choice is on, which is what makes the
        // two controls one set.
        QCOMPARE(Group()->Selected(), -1);
        QVERIFY(!Solve());
        // At 1 % a month, 100 repays 1000 in 10.59 periods, rounded up to 11. After ten payments
        // 58.40 is still owed, and with a month's interest the last payment is 58.40 * 1.01 =
        // 58.98.
        QCOMPARE(Spin("NoPerSpin")->value(), 11);
        QCOMPARE(Spin("AfterPayNoSpin")->value(), 11);
        QCOMPARE(Text("LastPayShow"), "58.98");
        QCOMPARE(Text("LoanBalanceShow"), "0.00");
        QCOMPARE(Tape().at(2), "Number of Periods: 11");
        QCOMPARE(Tape().at(7), "Last Payment ($): 58.98");

        // Choosing another quantity empties the last payment and leaves the radio.
        Group()->Item(static_cast<int>(LoanItem::Payment))->click();
        QVERIFY(!radio->isChecked());
        QCOMPARE(Text("LastPayShow"), "");

        radio->click();
        // Exactly the first month's interest, 1000 * 0.01 = 10: the principal would never shrink,
        // so equality is refused as well. The period count keeps the 11 of the earlier solve.
        Field("LoanPayEnter")->SetWholeText("10");
        const std::optional<ShownBox> box = Solve();
        QVERIFY(box);
        QCOMPARE(box->caption, "ERROR!");
        QVERIFY(box->text.startsWith("The payment does not cover the first period's interest"));
        QCOMPARE(Spin("NoPerSpin")->value(), 11);
    }

    void afterPaymentIsClampedToThePeriods()
    {
        EnterExample(LoanItem::Payment);
        Spin("AfterPayNoSpin")->setValue(24);
        QVERIFY(!Solve());
        // Payment 24 does not exist in a loan of 12, so the field itself is corrected to 12, where
        // the balance is zero.
        QCOMPARE(Spin("AfterPayNoSpin")->value(), 12);
        QCOMPARE(Text("LoanBalanceShow"), "0.00");
        QCOMPARE(Tape().at(8), "After Payment Number:  12");
    }

    // Typing reaches every value of the range, as the arrows do.
    void spinEditsTypeTheirWholeRange()
    {
        SpinEdit *periods = Spin("NoPerSpin");
        periods->setFocus(Qt::TabFocusReason);
        // Entering by Tab selects the old value, so the typed digits replace the 1 and are not
        // added to it.
        QCOMPARE(periods->findChild<QLineEdit *>()->selectedText(), "1");
        QTest::keyClicks(periods, "50000");
        // The last 0 is refused because 50000 would pass the maximum of 5000; the step up then has
        // nowhere to go.
        QCOMPARE(periods->text(), "5000");
        periods->stepUp();
        QCOMPARE(periods->value(), 5000);

        SpinEdit *afterPayment = Spin("AfterPayNoSpin");
        afterPayment->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(afterPayment, "999");
        QCOMPARE(afterPayment->text(), "999");

        // The balance after payment 999 of a 1000-payment loan.
        EnterExample(LoanItem::Payment);
        // Set after EnterExample(), which has just put 12 and 1 into these boxes.
        periods->setValue(1000);
        afterPayment->setValue(999);
        QVERIFY(!Solve());
        QCOMPARE(Tape().at(8), "After Payment Number:  999");
        QCOMPARE(afterPayment->value(), 999);
        // Emptied so that index 2 below refers to the next solve and not to this one.
        host.tape.lines.clear();

        // Text that is not an integer counts as the minimum.
        EnterExample(LoanItem::Payment);
        periods->findChild<QLineEdit *>()->clear();
        QVERIFY(!Solve());
        QCOMPARE(Tape().at(2), "Number of Periods: 1");
        QCOMPARE(periods->value(), 1);
    }

    // Each row gives the principal, the down payment typed, and the text expected once the field
    // has been left.
    void downPaymentExit_data()
    {
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("down");
        QTest::addColumn<QString>("after");

        QTest::newRow("above the principal takes its text") << "10000"
                                                            << "15000"
                                                            << "10000";
        QTest::newRow("below the principal stays") << "10000"
                                                   << "500"
                                                   << "500";
        QTest::newRow("empty becomes 0") << "10000"
                                         << ""
                                         << "0";
    }

    void downPaymentExit()
    {
        QFETCH(QString, principal);
        QFETCH(QString, down);
        QFETCH(QString, after);

        Field("LoanPrinEnter")->SetWholeText(principal.toStdString());
        NumberField *downField = Field("DownPayEnter");
        downField->setFocus(Qt::TabFocusReason);
        downField->SetWholeText(down.toStdString());
        // Checked before the focus moves: the typed text stands until then, so the correction
        // comes from leaving the field.
        QCOMPARE(Text("DownPayEnter"), down);
        Field("LoanPayEnter")->setFocus(Qt::TabFocusReason);
        QCOMPARE(Text("DownPayEnter"), after);
    }
};

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QApplication app(argc, argv);
    TestLoan test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Loan.moc"
