// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FinancialSolve.h"
#include "dialogs/Financal.h"
#include "support/BoxAnswerer.h"
#include "support/RecordingHost.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <clocale>
#include <memory>

namespace {

// An index into the FinDropDownBox list; periodSurvivesTheHelpWindow checks that it reads
// "Monthly".
constexpr int kMonthly = 3;

} // namespace

// Each case works on one shown form and one host, both renewed by init. A case picks the
// calculation type and the item to solve for with real mouse clicks, fills fields by name, and
// then checks the box from Solve, the result field and the tape.
class TestFinancal : public QObject
{
    Q_OBJECT

private:
    // Declared before the form, so that it is destroyed after the form that works with it.
    RecordingHost host;
    std::unique_ptr<TFinancialForm> form;

    void Open()
    {
        form = std::make_unique<TFinancialForm>(host, nullptr);
        form->show();
        // The focus check in startsAsDesigned needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // Finds the control by object name. An unknown name gives null, which callers use unchecked,
    // so the names here must match the form's.
    NumberField *Field(const char *name) { return form->findChild<NumberField *>(name); }
    QString Text(const char *name) { return QString::fromStdString(Field(name)->FirstLine()); }
    SelectionGroup *Group(const char *name) { return form->findChild<SelectionGroup *>(name); }
    QComboBox *Periods() { return form->findChild<QComboBox *>("FinDropDownBox"); }
    QStringList Tape()
    {
        QStringList lines;
        for (const std::string &line : host.tape.lines)
            lines << QString::fromStdString(line);
        return lines;
    }
    // On the button's circle: an item is wider than its text, and a click past the text
    // does not reach it.
    static void Click(QRadioButton *item)
    {
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
    }
    QRadioButton *TypeItem(FinancialType type)
    {
        // The enum value serves as the button's index, so the enum must keep the order of the
        // buttons in the group. The same holds for Item().
        return Group("FinSelectGroup")->Item(static_cast<int>(type));
    }
    QRadioButton *Item(FinancialItem item)
    {
        return Group("AnnuityGroup")->Item(static_cast<int>(item));
    }
    // The type goes first because a click on an item is checked against the type selected at that
    // moment: Payment is refused under compound interest.
    void Choose(FinancialType type, FinancialItem item)
    {
        Click(TypeItem(type));
        Click(Item(item));
    }
    // An empty result means that no box appeared, so QVERIFY(!Solve()) states that the solve was
    // not refused.
    std::optional<ShownBox> Solve()
    {
        return AnswerBox([this] { form->findChild<QPushButton *>("FinSolveButton")->click(); });
    }

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression("a field this form does not have"));
        // Drops the tape, the help topics and the modalHelp setting of the case before. No form
        // exists at this point, as cleanup has destroyed the last one.
        host = RecordingHost();
        Open();
    }
    void cleanup() { form.reset(); }

    void startsAsDesigned()
    {
        QCOMPARE(Group("AnnuityGroup")->Selected(), static_cast<int>(FinancialItem::FutureValue));
        QCOMPARE(
            Group("FinSelectGroup")->Selected(), static_cast<int>(FinancialType::OrdinaryAnnuity));
        QCOMPARE(Periods()->currentText(), "Annual");
        // The payment starts as "0" while the present value starts empty.
        QCOMPARE(Text("APayEnter"), "0");
        QCOMPARE(Text("APVEnter"), "");
        QCOMPARE(QApplication::focusWidget(),
            Group("AnnuityGroup")->Item(static_cast<int>(FinancialItem::FutureValue)));
    }

    void solveWritesFieldAndTape()
    {
        Choose(FinancialType::CompoundInterest, FinancialItem::FutureValue);
        Periods()->setCurrentIndex(kMonthly);
        Field("APVEnter")->SetWholeText("1000");
        Field("AIREnter")->SetWholeText("12");
        QVERIFY(!Solve());
        // 12 percent a year is 1 percent a month, and 1000 x 1.01^12 = 1126.83: the form's
        // starting term comes to twelve months.
        QCOMPARE(Text("AFVEnter"), "1126.83");
        QCOMPARE(Tape(),
            QStringList({ "------ Compound Interest ------", "Compounding Period: Monthly",
                "Present Value ($): 1000", "Interest Rate (%): 12", "Future Value ($): 1126.83" }));

        // Carries on with the period and rate set above. The 1000 still in the present value field
        // is overwritten by the result.
        Choose(FinancialType::AnnuityDue, FinancialItem::PresentValue);
        Field("APayEnter")->SetWholeText("100");
        // The host keeps adding lines, so without this the five from the first solve would be
        // counted below.
        host.tape.lines.clear();
        QVERIFY(!Solve());
        // Twelve payments of 100 at 1 percent are worth 1125.51 when paid at the end of each
        // month; paid at the start, they are worth 1.01 times that, 1136.76.
        QCOMPARE(Text("APVEnter"), "1136.76");
        QCOMPARE(Tape().size(), 6);
        QCOMPARE(Tape().last(), "Payment ($): 100");
    }

    void missingInputShowsErrorBox()
    {
        Choose(FinancialType::OrdinaryAnnuity, FinancialItem::InterestRate);
        std::optional<ShownBox> box = Solve();
        QVERIFY(box);
        QCOMPARE(box->caption, "ERROR!");
        QCOMPARE(box->text, "You must select \"Present Value\" or \"Future Value\".");
        QCOMPARE(box->icon, QMessageBox::Critical);

        // Under compound interest both amounts are needed. Only the present value is filled in, so
        // the solve is still refused.
        Choose(FinancialType::CompoundInterest, FinancialItem::InterestRate);
        Field("APVEnter")->SetWholeText("1000");
        box = Solve();
        QVERIFY(box);
        QCOMPARE(box->text,
            "You must enter values in the \"Present Value\" and \"Future Value\" fields");
        QCOMPARE(Text("AIREnter"), "");
        // Covers both refusals, since nothing cleared the tape in between.
        QVERIFY(host.tape.lines.empty());
    }

    // A rate typed as 0.0 is no interest: the annuity is the sum of its payments.
    void zeroRateAnnuityIsThePaymentsSum()
    {
        Choose(FinancialType::AnnuityDue, FinancialItem::PresentValue);
        Field("AIREnter")->SetWholeText("0.0");
        Field("APayEnter")->SetWholeText("100");
        const std::optional<ShownBox> box = Solve();
        QVERIFY(!box);
        // The period is still Annual, so the starting term holds a single payment and the sum is
        // 100.00.
        QCOMPARE(Text("APVEnter"), "100.00");
        QCOMPARE(host.tape.lines.size(), std::size_t(6));
    }

    // 19 characters do not fit the 115 pixels: the field shows them from the first, and the whole
    // number is its tool-tip and what a screen reader reads.
    void longResultShowsItsLeadingDigits()
    {
        Choose(FinancialType::CompoundInterest, FinancialItem::FutureValue);
        Field("APVEnter")->SetWholeText("1234567890123456");
        // At a zero rate the future value equals the present value, so the expected digits are
        // known exactly. Sixteen digits, the point and two decimals make the 19 characters.
        Field("AIREnter")->SetWholeText("0.0");
        QVERIFY(!Solve());
        NumberField *result = Field("AFVEnter");
        QCOMPARE(Text("AFVEnter"), "1234567890123456.00");
        QCOMPARE(result->textCursor().position(), 0);
        // A cursor at position 0 does not prove that the field is scrolled there, so the place of
        // the first character must also lie inside the visible area.
        QVERIFY(result->viewport()->rect().contains(
            result->cursorRect(QTextCursor(result->document())).center()));
        QCOMPARE(result->toolTip(), "1234567890123456.00");
        QCOMPARE(result->accessibleDescription(), "1234567890123456.00");

        // A result that fits must bring back the field's own hint and clear the description, or
        // the long number would linger in both.
        Field("APVEnter")->SetWholeText("1000");
        QVERIFY(!Solve());
        QCOMPARE(Text("AFVEnter"), "1000.00");
        QCOMPARE(result->toolTip(), "Enter future value amount.");
        QCOMPARE(result->accessibleDescription(), "");
    }

    void annuityGroupClickRefusesCompoundPayment()
    {
        Click(TypeItem(FinancialType::CompoundInterest));
        QRadioButton *payment = Item(FinancialItem::Payment);
        const std::optional<ShownBox> box = AnswerBox([payment] { Click(payment); });
        QVERIFY(box);
        QCOMPARE(box->caption, "ERROR!");
        QCOMPARE(box->text,
            "Cannot calculate \"Payment\" for a \"Compound Interest\" calculation type.");
        // The refused click leaves the selection on the item that was chosen before it.
        QCOMPARE(Group("AnnuityGroup")->Selected(), static_cast<int>(FinancialItem::FutureValue));

        // Under an annuity the same click is allowed, and changing the type runs no check.
        Click(TypeItem(FinancialType::AnnuityDue));
        QVERIFY(!AnswerBox([payment] { Click(payment); }));
        QCOMPARE(Group("AnnuityGroup")->Selected(), static_cast<int>(FinancialItem::Payment));
        QVERIFY(!AnswerBox([this] { Click(TypeItem(FinancialType::CompoundInterest)); }));
        QCOMPARE(Group("AnnuityGroup")->Selected(), static_cast<int>(FinancialItem::Payment));

        // Compound interest with Payment selected: Solve does nothing at all.
        Field("APVEnter")->SetWholeText("1000");
        // Payment could only be combined with compound interest by choosing it under an annuity
        // and then changing the type.
        QVERIFY(!Solve());
        QVERIFY(host.tape.lines.empty());
        QCOMPARE(Text("APayEnter"), "0");
    }

    void periodSurvivesTheHelpWindow()
    {
        host.modalHelp = true;
        Periods()->setCurrentIndex(kMonthly);
        form->findChild<QPushButton *>("FinHelpButton")->click();
        form->activateWindow();
        // The list is read only once the form is active again, so anything the form does on
        // activation has already run.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(host.helpTopics, std::vector<std::string> { "Financial" });
        QCOMPARE(Periods()->currentText(), "Monthly");
    }
};

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QApplication app(argc, argv);
    // Declared after the application, so a form still held by the test is destroyed before it.
    TestFinancal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Financal.moc"
