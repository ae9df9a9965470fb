// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DialogRegistry.h"
#include "dialogs/Dividend.h"
#include "support/BoxAnswerer.h"
#include "support/ModalWindow.h"
#include "support/RecordingHost.h"

#include <QPushButton>
#include <QTest>

#include <clocale>

// Drives the dividend dialog through its own controls. Most cases fill the fields, click the solve
// button and compare three outcomes: the result field, the lines the host kept as its tape, and
// the message box AnswerBox caught. The cases share no state, since each makes its own host, so
// their order does not matter. A refused solve must leave both the yield field and the tape empty.
class TestDividendForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void startsAsDesigned();
    void enterOrSpaceClosesAtOnce();
    void solveYieldRoundedToField();
    void yieldTakesTypedEntry();
    void missingInputBox();
    void twoLinesAreAConversionError();
    void zeroDivisorBox();
    void helpShowsTopic();
    void opensFromTheSwitch();
};

// Qt Test calls this before each test function, and the pattern lapses when that function ends, so
// it has to be set anew each time.
void TestDividendForm::init()
{
    QTest::failOnWarning(QRegularExpression("a field this form does not have"));
}

void TestDividendForm::startsAsDesigned()
{
    RecordingHost host;
    TDividendForm form(host, nullptr);
    QCOMPARE(form.windowTitle(), QString("Dividend Calculator"));
    QCOMPARE(form.size(), QSize(292, 175));
    QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Item 2 is the yield, which is why the cases that solve for the yield select nothing first.
    QCOMPARE(form.Group("DividendGroup")->Selected(), 2);
    QCOMPARE(form.Field("YieldEnter")->geometry(), QRect(158, 96, 127, 29));
    QCOMPARE(form.Field("DivEnter")->MaxLength(), 13);
    // The limit of seven also shows in the solved yield: 5.43478 fills it exactly.
    QCOMPARE(form.Field("YieldEnter")->MaxLength(), 7);
    QVERIFY(!form.Field("DivEnter")->font().bold());
    QVERIFY(form.Field("PriceEnter")->font().bold());
    QCOMPARE(form.Button("DivSolveButton")->geometry(), QRect(54, 144, 75, 26));
}

void TestDividendForm::enterOrSpaceClosesAtOnce()
{
    // A fresh form for each key, because the first key press closes the one it is sent to.
    for (Qt::Key key : { Qt::Key_Space, Qt::Key_Return }) {
        RecordingHost host;
        TDividendForm form(host, nullptr);
        form.show();
        // Without an active window there is no focus widget to compare or to send the key to.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.Button("DivExitButton"));
        QTest::keyClick(QApplication::focusWidget(), key);
        // Runs the event loop while it waits, so a close that is only queued by the key press
        // still counts.
        QTRY_VERIFY(!form.isVisible());
    }
}

void TestDividendForm::solveYieldRoundedToField()
{
    RecordingHost host;
    TDividendForm form(host, nullptr);
    form.Field("DivEnter")->setPlainText("1.25");
    form.Field("PriceEnter")->setPlainText("23");
    form.Button("DivSolveButton")->click();
    // 1.25 / 23 is 5.4347826... percent, rounded to the seven characters the field takes.
    QCOMPARE(form.Field("YieldEnter")->toPlainText(), QString("5.43478"));
    QCOMPARE(host.tape.lines,
        (std::vector<std::string> { "------ Dividend ------", "Dividend ($): 1.25",
            "Price per Share ($): 23", "Yield (%): 5.43478" }));
}

void TestDividendForm::yieldTakesTypedEntry()
{
    RecordingHost host;
    TDividendForm form(host, nullptr);
    // Typed as keys, not set as text, so the entry passes through the field's own key handling.
    // The yield is the selected result at this point and must still accept typing.
    QTest::keyClicks(form.Field("YieldEnter"), "5");
    QTest::keyClicks(form.Field("DivEnter"), "2");
    form.Group("DividendGroup")->Select(1);
    form.Button("DivSolveButton")->click();
    // Item 1 solves for the price: 2 / 5 percent = 40.00.
    QCOMPARE(form.Field("PriceEnter")->toPlainText(), QString("40.00"));
}

void TestDividendForm::missingInputBox()
{
    RecordingHost host;
    TDividendForm form(host, nullptr);
    // A plain "0" counts as a missing entry. In zeroDivisorBox the price "0.0" gets past that
    // check and fails in the division instead.
    form.Field("DivEnter")->setPlainText("0");
    form.Field("PriceEnter")->setPlainText("20");
    const auto box = AnswerBox([&] { form.Button("DivSolveButton")->click(); });
    QVERIFY(box);
    QCOMPARE(box->caption, QString("ERROR!"));
    QCOMPARE(box->text,
        QString(
            "You must enter non-zero values in the \"Dividend\" and \"Price per Share\" fields."));
    QVERIFY(form.Field("YieldEnter")->toPlainText().isEmpty());
    QVERIFY(host.tape.lines.empty());
}

void TestDividendForm::twoLinesAreAConversionError()
{
    RecordingHost host;
    TDividendForm form(host, nullptr);
    form.Field("DivEnter")->setPlainText("1.25\n3");
    form.Field("PriceEnter")->setPlainText("23");
    const auto box = AnswerBox([&] { form.Button("DivSolveButton")->click(); });
    QVERIFY(box);
    QCOMPARE(box->caption, QString("Quantora"));
    // The box quotes both lines, so the whole text is converted and not just its first line.
    QCOMPARE(box->text, QString("'1.25\n3' is not a valid floating point value."));
    QVERIFY(form.Field("YieldEnter")->toPlainText().isEmpty());
    QVERIFY(host.tape.lines.empty());
}

void TestDividendForm::zeroDivisorBox()
{
    RecordingHost host;
    TDividendForm form(host, nullptr);
    form.Field("DivEnter")->setPlainText("1");
    form.Field("PriceEnter")->setPlainText("0.0");
    const auto box = AnswerBox([&] { form.Button("DivSolveButton")->click(); });
    QVERIFY(box);
    QCOMPARE(box->text, QString("Floating point division by zero."));
    QVERIFY(form.Field("YieldEnter")->toPlainText().isEmpty());
    QVERIFY(host.tape.lines.empty());
}

void TestDividendForm::helpShowsTopic()
{
    RecordingHost host;
    TDividendForm form(host, nullptr);
    form.Button("DivHelpButton")->click();
    QCOMPARE(host.helpTopics, std::vector<std::string> { "Dividend" });
}

void TestDividendForm::opensFromTheSwitch()
{
    RecordingHost host;
    // Opened by its enum value instead of being constructed here, so the choice of form is what
    // gets tested.
    const QString opened =
        CloseModal([&] { OpenFinancialDialog(FinancialDialog::Dividend, host, nullptr); });
    QCOMPARE(opened, QString("TDividendForm"));
}

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QApplication app(argc, argv);
    TestDividendForm test;
    // The result becomes the exit code, which is non-zero when a case fails.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DividendForm.moc"
