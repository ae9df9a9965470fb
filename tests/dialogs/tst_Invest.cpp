// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Invest.h"
#include "support/BoxAnswerer.h"
#include "support/RecordingHost.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include <clocale>
#include <memory>

// Exercises the investment dialog, which solves for the starting amount, the target amount or the
// periodic amount and reports to a recording host. The fixture keeps one host and one form as
// members: init() renews both before every test function and data row, and cleanup() destroys the
// form. Tests choose the unknown with a radio button, fill the other fields, press the solve
// button, and then read the fields and the tape. The small helpers look controls up by object
// name, so those names are part of what is tested.
class TestInvest : public QObject
{
    Q_OBJECT

private:
    // Declared before the form, so that it is destroyed after it: the form works with this very
    // object, and the tests read the tape from it.
    RecordingHost host;
    std::unique_ptr<TInvestForm> form;

    // findChild() yields null for a name that matches no control of this type, and Text() and
    // Set() use the result directly, so a name must be exact.
    NumberField *Field(const char *name) { return form->findChild<NumberField *>(name); }
    QString Text(const char *name) { return QString::fromStdString(Field(name)->FirstLine()); }
    void Set(const char *name, const char *text) { Field(name)->SetWholeText(text); }
    // Item 0 makes the starting amount the unknown, item 1 the target amount. The third choice,
    // the periodic amount, is a radio button outside this group.
    QRadioButton *StartItem(int i)
    {
        return form->findChild<SelectionGroup *>("InvestStartGroup")->Item(i);
    }
    QRadioButton *Periodic() { return form->findChild<QRadioButton *>("PeriodicRadio"); }
    QComboBox *Periods() { return form->findChild<QComboBox *>("PeriodDropDownBox"); }
    QPushButton *Button(const char *name) { return form->findChild<QPushButton *>(name); }
    // A radio button takes clicks on its indicator and text, not on the empty rest.
    static void Click(QRadioButton *radio)
    {
        // Six pixels from the left edge at mid-height lands on the indicator. Without a position,
        // mouseClick() aims at the centre of the widget, which can be empty space when the text is
        // short.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    }
    QStringList Tape()
    {
        QStringList lines;
        for (const std::string &line : host.tape.lines)
            lines << QString::fromStdString(line);
        return lines;
    }

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression("a field this form does not have"));
        // Replaced before the form is built on it, so each run begins with an empty tape, no
        // recorded help topics and modalHelp back at its default.
        host = RecordingHost();
        form = std::make_unique<TInvestForm>(host, nullptr);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    // The form has to go before the next init() assigns a new host to the object the form is
    // using.
    void cleanup() { form.reset(); }

    void window_layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("starting group") << "InvestStartGroup" << QRect(2, 0, 301, 99);
        QTest::newRow("start field") << "StartEnter" << QRect(162, 24, 130, 30);
        QTest::newRow("future value") << "FutureShow" << QRect(162, 104, 130, 30);
        QTest::newRow("years spin") << "NumberYearsSpin" << QRect(162, 140, 59, 26);
        QTest::newRow("periodic group") << "PeriodicGroup" << QRect(0, 214, 303, 89);
        // The places are in the coordinates of the form even for controls drawn inside the group:
        // y = 232 would lie below the group's own height of 89.
        QTest::newRow("periodic radio inside the group")
            << "PeriodicRadio" << QRect(12, 232, 99, 21);
        QTest::newRow("amount inside the group") << "AmountEnter" << QRect(138, 236, 130, 30);
        QTest::newRow("period list inside the group")
            << "PeriodDropDownBox" << QRect(138, 272, 131, 24);
        QTest::newRow("inflation") << "InflationEnter" << QRect(152, 342, 100, 30);
        QTest::newRow("help button") << "BitBtn1" << QRect(222, 382, 75, 26);
    }

    void window_layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        // Looked up as a plain QWidget, because the rows name groups, fields, a spin box, a list
        // and a button alike.
        QWidget *widget = form->findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), place);
        QCOMPARE(form->size(), QSize(312, 439));
        QCOMPARE(form->windowTitle(), QString("Investments"));
    }

    void starting_state()
    {
        QVERIFY(StartItem(0)->isChecked());
        QVERIFY(!Periodic()->isChecked());
        QCOMPARE(Periods()->count(), 7);
        QCOMPARE(Periods()->itemText(1), QString("Bi-Monthly"));
        QCOMPARE(Periods()->currentText(), QString("Annually"));
        QCOMPARE(form->findChild<QSpinBox *>("NumberYearsSpin")->value(), 1);
        // These four start at a usable zero, while the amounts to be solved for and the result
        // start empty.
        for (const char *name : { "ReturnEnter", "AmountEnter", "TaxEnter", "InflationEnter" })
            QCOMPARE(Text(name), QString("0"));
        for (const char *name : { "StartEnter", "TargetEnter", "FutureShow" })
            QCOMPARE(Text(name), QString());
        QVERIFY(Field("FutureShow")->isReadOnly());
    }

    // The periodic choice and the starting group must act as one set of three, although they are
    // separate controls. Real mouse clicks are used, so the path a user takes is what is checked,
    // in both directions.
    void modes_exclude_each_other()
    {
        Click(Periodic());
        QVERIFY(Periodic()->isChecked());
        QVERIFY(!StartItem(0)->isChecked());
        QVERIFY(!StartItem(1)->isChecked());
        Click(StartItem(1));
        QVERIFY(StartItem(1)->isChecked());
        QVERIFY(!Periodic()->isChecked());
    }

    // 1000 grows to 1000 * 1.08^10 = 2158.92, and ten yearly payments of 100 add 100 * (1.08^10 -
    // 1) / 0.08 = 1448.66, together 3607.58. Taking out 3 % inflation, 3607.58 / 1.03^10 gives the
    // future value of 2684.38.
    void solves_target_and_reports()
    {
        Click(StartItem(1));
        Set("StartEnter", "1000");
        Set("ReturnEnter", "8");
        Set("AmountEnter", "100");
        Set("InflationEnter", "3");
        form->findChild<QSpinBox *>("NumberYearsSpin")->setValue(10);
        // AnswerBox returns an empty optional when no message box appears, so the negation asserts
        // that the solve was accepted.
        QVERIFY(!AnswerBox([&] { QTest::mouseClick(Button("SolveButton"), Qt::LeftButton); }));
        QCOMPARE(Text("TargetEnter"), QString("3607.58"));
        QCOMPARE(Text("FutureShow"), QString("2684.38"));
        const QStringList expected { "------ Investment ------", "Starting amount ($): 1000",
            "Target amount ($): 3607.58", "Future value: 2684.38", "Number of Years: 10",
            "% Annual return on Investment (expected): 8", "Investment  Amount ($): 100",
            "How Often?: Annually", "Tax rate (%): 0", "Inflation rate (%): 3" };
        QCOMPARE(Tape(), expected);
    }

    // The same growth run backwards: (10000 - 2158.92) / 14.4866 = 541.27 a year. Inflation is
    // left at 0, so the future value equals the target.
    void solves_periodic_amount()
    {
        Click(Periodic());
        Set("StartEnter", "1000");
        Set("TargetEnter", "10000");
        Set("ReturnEnter", "8");
        form->findChild<QSpinBox *>("NumberYearsSpin")->setValue(10);
        Button("SolveButton")->click();
        QCOMPARE(Text("AmountEnter"), QString("541.27"));
        QCOMPARE(Text("FutureShow"), QString("10000.00"));
        QCOMPARE(Tape().size(), 10);
    }

    void refusals_change_nothing_data()
    {
        QTest::addColumn<QString>("returnText");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing target") << "8"
                                        << "ERROR!"
                                        << "You must enter a value in the \"Target Amount\" field.";
        QTest::newRow("return not a number") << "8x"
                                             << "Quantora"
                                             << "'8x' is not a valid floating point value.";
    }

    // The starting amount is the selected unknown here, so its 5 is an output that a refused solve
    // must not overwrite.
    void refusals_change_nothing()
    {
        QFETCH(QString, returnText);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        Set("StartEnter", "5");
        // Only the missing-target row leaves the target empty. The other row fills it, so that the
        // malformed return rate is the sole reason for refusal.
        if (caption != "ERROR!")
            Set("TargetEnter", "1000");
        Set("ReturnEnter", returnText.toLatin1().constData());
        // Taken as a snapshot because the rows differ: empty in one, 1000 in the other.
        const QString targetBefore = Text("TargetEnter");
        const std::optional<ShownBox> box = AnswerBox([&] { Button("SolveButton")->click(); });
        QVERIFY(box);
        QCOMPARE(box->caption, caption);
        QCOMPARE(box->text, message);
        QCOMPARE(box->icon, QMessageBox::Critical);
        QCOMPARE(Text("StartEnter"), QString("5"));
        QCOMPARE(Text("TargetEnter"), targetBefore);
        QCOMPARE(Text("FutureShow"), QString());
        QVERIFY(host.tape.lines.empty());
    }

    // The return field starts at 0: no growth, and the answer is the plain sum.
    void default_return_of_zero_answers()
    {
        // With no growth, four yearly payments of 25 make 100 of the target, which leaves 1000 -
        // 100 = 900 to start with. A growth formula that divides by the rate would fail at this
        // input.
        Set("TargetEnter", "1000");
        Set("AmountEnter", "25");
        form->findChild<QSpinBox *>("NumberYearsSpin")->setValue(4);
        QVERIFY(!AnswerBox([&] { Button("SolveButton")->click(); }));
        QCOMPARE(Text("StartEnter"), QString("900.00"));
        QCOMPARE(Text("FutureShow"), QString("1000.00"));
        QCOMPARE(Tape().size(), 10);
    }

    void leaving_an_empty_field_puts_zero()
    {
        NumberField *tax = Field("TaxEnter");
        tax->setFocus(Qt::TabFocusReason);
        QVERIFY(tax->textCursor().hasSelection()); // entering selects the whole text
        tax->SetWholeText("");
        // The zero is put in when the focus leaves, so another field has to take the focus before
        // the text is read.
        Field("InflationEnter")->setFocus(Qt::TabFocusReason);
        QCOMPARE(Text("TaxEnter"), QString("0"));
        Field("StartEnter")->setFocus(Qt::TabFocusReason);
        QCOMPARE(Text("StartEnter"), QString()); // only the four zero fields
        Field("InflationEnter")->setFocus(Qt::TabFocusReason);
        QCOMPARE(Text("InflationEnter"), QString("0"));
    }

    // The chosen period is set once at opening; the help window coming and going keeps it.
    void period_survives_help()
    {
        host.modalHelp = true;
        // Any entry other than the initial Annually would do; it makes a reset on activation
        // visible.
        Periods()->setCurrentIndex(2);
        Button("BitBtn1")->click();
        QCOMPARE(host.helpTopics, std::vector<std::string> { "Investment" });
        form->activateWindow(); // as the window system does when the help window closes
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(Periods()->currentText(), QString("Bi-Weekly"));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Comes after the application object, because on Unix the QApplication constructor applies the
    // locale of the environment and would replace the C locale set before it.
    std::setlocale(LC_ALL, "C");
    TestInvest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Invest.moc"
