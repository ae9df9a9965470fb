// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DialogRegistry.h"
#include "dialogs/Interest.h"
#include "support/BoxAnswerer.h"
#include "support/ModalWindow.h"
#include "support/RecordingHost.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <clocale>

// Drives the interest dialog through its named controls and checks what it writes back to the
// fields and to the tape of a recording host. Each test builds its own host before anything that
// uses it, so no state carries over and the host outlives the form. The usual path fills one rate,
// picks a compounding period, clicks the solve button, then reads the other rate and the tape
// lines. A refusal is provoked inside AnswerBox, which hands back the box that was shown.
class TestInterestForm : public QObject
{
    Q_OBJECT
private slots:
    // Registered here and not once for the whole run, because Qt Test drops the patterns when a
    // test function ends.
    void init();
    void startsAsDesigned();
    void solveReplacesWholeTextAndWritesTape();
    void commaSeparator();
    void missingInputBox();
    void periodSurvivesTheHelpWindow();
    void opensFromTheSwitch();
};

void TestInterestForm::init()
{
    QTest::failOnWarning(QRegularExpression("a field this form does not have"));
}

void TestInterestForm::startsAsDesigned()
{
    RecordingHost host;
    TInterestForm form(host, nullptr);
    QCOMPARE(form.windowTitle(), QString("Interest"));
    QCOMPARE(form.size(), QSize(277, 222));
    // Item 1 is the actual rate, so a fresh form solves for that and takes the nominal rate as
    // input.
    QCOMPARE(form.Group("InterestGroup")->Selected(), 1);
    QCOMPARE(form.Group("InterestGroup")->pos(), QPoint(-4, 0));
    QCOMPARE(form.Group("InterestGroup")->toolTip(),
        QString("Select \"Nominal Rate\" or \"Actual Rate\" given\ncompounding period and opposite "
                "value."));
    QCOMPARE(form.Label("PeriodLabel")->text(), QString("Compounding Period:"));
    QComboBox *list = form.List("PeriodDropDown");
    QCOMPARE(list->count(), 7);
    QCOMPARE(list->currentText(), QString("Annual"));
    QCOMPARE(list->itemText(6), QString("Weekly"));
    QVERIFY(!list->isEditable());

    form.show();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // wait must precede the focus check.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.Group("InterestGroup")->Item(1));
}

// 12 % nominal compounded monthly is 1.01^12 - 1 = 12.6825 %, shown as 12.7. The two-line text put
// in the result field beforehand must vanish as a whole, not just its first line.
void TestInterestForm::solveReplacesWholeTextAndWritesTape()
{
    RecordingHost host;
    TInterestForm form(host, nullptr);
    form.Field("NominalRateEnter")->setPlainText("12");
    form.Field("ActualRateEnter")->setPlainText("old\nlines");
    form.List("PeriodDropDown")->setCurrentIndex(3);
    form.Button("InterestSolveButton")->click();
    QCOMPARE(form.Field("ActualRateEnter")->toPlainText(), QString("12.7"));
    QCOMPARE(host.tape.lines,
        (std::vector<std::string> {
            "Nominal Rate (%): 12", "Compounding Period: Monthly", "Actual Rate (%): 12.7", "" }));
    // The same solve again gives the same lines again.
    form.Button("InterestSolveButton")->click();
    // A solve appends four lines, the closing empty one included, so index 6 is the result line of
    // the second solve (4 + 2).
    QCOMPARE(host.tape.lines.size(), size_t(8));
    QCOMPARE(host.tape.lines[6], std::string("Actual Rate (%): 12.7"));
}

void TestInterestForm::commaSeparator()
{
    RecordingHost host;
    // Set before the form is built, so the comma is in force from its construction on.
    host.decimalChar = ',';
    TInterestForm form(host, nullptr);
    form.Group("InterestGroup")->Select(0);
    form.Field("ActualRateEnter")->setPlainText("10");
    form.List("PeriodDropDown")->setCurrentIndex(4);
    form.Button("InterestSolveButton")->click();
    // 10 % actual with four periods a year is 4 * (1.1^(1/4) - 1) = 9.6455 %, written with the
    // host's separator.
    QCOMPARE(form.Field("NominalRateEnter")->toPlainText(), QString("9,65"));
}

void TestInterestForm::missingInputBox()
{
    RecordingHost host;
    TInterestForm form(host, nullptr);
    // The actual rate is the selected quantity, so this 12 sits in the output field and does not
    // count as input. The refusal must leave it there.
    form.Field("ActualRateEnter")->setPlainText("12");
    const auto box = AnswerBox([&] { form.Button("InterestSolveButton")->click(); });
    QVERIFY(box);
    QCOMPARE(box->caption, QString("ERROR!"));
    QCOMPARE(box->text, QString("You must enter a value in the \"Nominal Rate\" field."));
    QCOMPARE(form.Field("ActualRateEnter")->toPlainText(), QString("12"));
    QVERIFY(host.tape.lines.empty());
}

void TestInterestForm::periodSurvivesTheHelpWindow()
{
    RecordingHost host;
    host.modalHelp = true;
    TInterestForm form(host, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Moved off the initial Annual first, or a reset to the first entry would go unnoticed.
    form.List("PeriodDropDown")->setCurrentIndex(3);
    form.Button("InterestHelpButton")->click();
    QCOMPARE(host.helpTopics, std::vector<std::string> { "Interest" });
    // Coming back to the front is an activation of the dialog.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.List("PeriodDropDown")->currentText(), QString("Monthly"));
    // Solving shows that the calculation still uses the period too: compounded annually, 12 would
    // give 12 and not 12.7.
    form.Field("NominalRateEnter")->setPlainText("12");
    form.Button("InterestSolveButton")->click();
    QCOMPARE(form.Field("ActualRateEnter")->toPlainText(), QString("12.7"));
}

void TestInterestForm::opensFromTheSwitch()
{
    RecordingHost host;
    // The dialog opens modally and holds the call until it is closed, so the call runs inside
    // CloseModal, which reports the window it met.
    const QString opened =
        CloseModal([&] { OpenFinancialDialog(FinancialDialog::Interest, host, nullptr); });
    QCOMPARE(opened, QString("TInterestForm"));
}

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QApplication app(argc, argv);
    TestInterestForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_InterestForm.moc"
