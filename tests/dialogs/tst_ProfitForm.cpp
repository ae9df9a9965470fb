// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DialogRegistry.h"
#include "dialogs/Profit.h"
#include "support/BoxAnswerer.h"
#include "support/ModalWindow.h"
#include "support/RecordingHost.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <clocale>

// Tests the pricing dialog, in which cost, selling price and profit margin are linked and the
// selected one is computed from the other two. Each test creates its own recording host and form,
// fills fields, clicks the solve button and inspects the result field, the tape or the message
// box. The margin is a percentage of the selling price, not of the cost, and the expected numbers
// follow from that. The remaining tests pin down layout, keyboard order, the help topic and the
// opening through the dialog registry.
class TestProfitForm : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test forgets the pattern after each test function, so it has to be registered anew before
    // every one.
    void init();
    void startsAsDesigned();
    void solveWritesFieldAndTape();
    void typedEntrySolves();
    void missingInputBox();
    void divisionByZeroBox();
    void helpShowsTopic();
    void opensFromTheSwitch();
};

void TestProfitForm::init()
{
    QTest::failOnWarning(QRegularExpression("a field this form does not have"));
}

void TestProfitForm::startsAsDesigned()
{
    RecordingHost host;
    TPricingForm form(host, nullptr);
    QCOMPARE(form.windowTitle(), QString("Pricing and Profit"));
    QCOMPARE(form.size(), QSize(303, 184));
    QCOMPARE(form.Group("ProfitGroup")->Selected(), 0);
    QCOMPARE(form.Group("ProfitGroup")->title(), QString("Profit/Loss"));
    QCOMPARE(form.Field("CostEnter")->geometry(), QRect(152, 24, 130, 30));
    QCOMPARE(form.Field("ProfitEnter")->geometry(), QRect(152, 104, 130, 30));
    QCOMPARE(form.Button("HelpButton")->geometry(), QRect(222, 154, 75, 26));
    QCOMPARE(
        form.Button("SolveButton")->toolTip(), QString("Calculate selected item given other two."));
    for (const char *name : { "CostEnter", "SellEnter", "ProfitEnter" })
        QVERIFY(form.Field(name)->toPlainText().isEmpty());

    // Focus and key events depend on an active window, so everything about the keyboard comes
    // after the wait.
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.Group("ProfitGroup")->Item(0));
    // Enter on the group presses no button (there is no default button).
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // An auto-default button of a QDialog would react to Enter. No recorded help topic and a
    // window still open show that neither Help nor Close was pressed.
    QVERIFY(host.helpTopics.empty());
    QVERIFY(form.isVisible());
    // Tab order: group, Help, Close, Solve, then the three fields.
    const char *chain[] = { "HelpButton", "CloseButton", "SolveButton" };
    // Each Tab goes to whichever widget holds the focus now, so one wrong link in the chain fails
    // at the first name that differs.
    for (const char *name : chain) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.Button(name));
    }
    for (const char *name : { "CostEnter", "SellEnter", "ProfitEnter" }) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.Field(name));
    }
}

// The margin is (100 - 75) / 100 = 25 %, shown with three decimals, while the tape repeats the two
// inputs as typed.
void TestProfitForm::solveWritesFieldAndTape()
{
    RecordingHost host;
    TPricingForm form(host, nullptr);
    form.Field("CostEnter")->setPlainText("75");
    form.Field("SellEnter")->setPlainText("100");
    form.Group("ProfitGroup")->Select(2);
    form.Button("SolveButton")->click();
    QCOMPARE(form.Field("ProfitEnter")->toPlainText(), QString("25.000"));
    QCOMPARE(host.tape.lines,
        (std::vector<std::string> { "------ Profit/Loss ------", "Cost ($): 75",
            "Selling Price ($): 100", "Profit Margin (%): 25.000" }));
}

void TestProfitForm::typedEntrySolves()
{
    RecordingHost host;
    TPricingForm form(host, nullptr);
    // Key events pass through the field's own filter, which setPlainText() would bypass. The
    // letter and the minus inside the number are dropped, leaving 100.
    QTest::keyClicks(form.Field("SellEnter"), "1a0-0");
    QTest::keyClicks(form.Field("ProfitEnter"), "25");
    form.Button("SolveButton")->click();
    QCOMPARE(form.Field("SellEnter")->toPlainText(), QString("100"));
    // Cost is the initial selection: 100 * (1 - 0.25) = 75.00, with two decimals for an amount.
    QCOMPARE(form.Field("CostEnter")->toPlainText(), QString("75.00"));
    QCOMPARE(host.tape.lines.at(1), std::string("Cost ($): 75.00"));
}

void TestProfitForm::missingInputBox()
{
    RecordingHost host;
    TPricingForm form(host, nullptr);
    form.Field("SellEnter")->setPlainText("100");
    // A margin of 0 counts as missing, which only shows in the second solve, once the cost text no
    // longer stops the first one.
    form.Field("ProfitEnter")->setPlainText("0");
    form.Field("CostEnter")->setPlainText("old");
    const auto box = AnswerBox([&] { form.Button("SolveButton")->click(); });
    QVERIFY(box);
    // "old" is converted first: a conversion error comes before the missing-input test.
    QCOMPARE(box->caption, QString("Quantora"));
    QCOMPARE(box->text, QString("'old' is not a valid floating point value."));

    // An empty result field is accepted, so this solve gets as far as the test for missing inputs.
    form.Field("CostEnter")->clear();
    const auto missing = AnswerBox([&] { form.Button("SolveButton")->click(); });
    QVERIFY(missing);
    QCOMPARE(missing->caption, QString("ERROR!"));
    QCOMPARE(missing->text,
        QString("You must enter values in the \"Selling Price\" and \"Profit Margin\" fields"));
    QCOMPARE(missing->icon, QMessageBox::Critical);
    QCOMPARE(missing->buttonCount, 1);
    // Neither refusal may leave a trace, in the result field or on the tape.
    QVERIFY(form.Field("CostEnter")->toPlainText().isEmpty());
    QVERIFY(host.tape.lines.empty());
}

void TestProfitForm::divisionByZeroBox()
{
    RecordingHost host;
    TPricingForm form(host, nullptr);
    form.Field("CostEnter")->setPlainText("75");
    // The selling price is cost / (1 - margin), and a margin of 100 % makes the divisor 1 - 1 = 0.
    form.Field("ProfitEnter")->setPlainText("100");
    form.Field("SellEnter")->setPlainText("9");
    form.Group("ProfitGroup")->Select(1);
    const auto box = AnswerBox([&] { form.Button("SolveButton")->click(); });
    QVERIFY(box);
    QCOMPARE(box->caption, QString("Quantora"));
    QCOMPARE(box->text, QString("Floating point division by zero."));
    // The 9 was in the result field before the solve and has to survive the fault.
    QCOMPARE(form.Field("SellEnter")->toPlainText(), QString("9"));
    QVERIFY(host.tape.lines.empty());
}

void TestProfitForm::helpShowsTopic()
{
    RecordingHost host;
    TPricingForm form(host, nullptr);
    form.Button("HelpButton")->click();
    QCOMPARE(host.helpTopics, std::vector<std::string> { "Profit" });
}

void TestProfitForm::opensFromTheSwitch()
{
    RecordingHost host;
    // The opening call returns only when the dialog is closed, so CloseModal has to wrap it for
    // the test to go on.
    const QString opened =
        CloseModal([&] { OpenFinancialDialog(FinancialDialog::Profit, host, nullptr); });
    QCOMPARE(opened, QString("TPricingForm"));
}

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QApplication app(argc, argv);
    TestProfitForm test;
    // qExec() returns the number of failed tests, so the exit code is zero only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ProfitForm.moc"
