// SPDX-License-Identifier: GPL-3.0-or-later
// The Loan dialog's Schedule button and the schedule window it opens.
#include "core/LoanSolve.h"
#include "dialogs/Loan.h"
#include "dialogs/Schedule.h"
#include "support/BoxAnswerer.h"
#include "support/Files.h"
#include "support/RecordingHost.h"
#include "widgets/NumberField.h"
#include "widgets/QtText.h"
#include "widgets/SelectionGroup.h"
#include "widgets/SpinEdit.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Position of the monthly entry in LoanDropDownBox, not a number of payments.
// greyedByAnEditAfterSolve picks kMonthly + 1 as a different period, so another entry has to
// follow this one.
constexpr int kMonthly = 3;

// Runs act on the first modal window of type T that shows up while the caller's next step
// runs (that step opens it). Polls, so nested modal windows work too.
template <class T> void WhenModal(std::function<void(T *)> act)
{
    // On the heap because WhenModal returns before the window opens; the timer frees itself once
    // it has found its window.
    auto *poll = new QTimer;
    poll->setInterval(10);
    // act is copied into the closure for the same reason. Whatever act itself captures by
    // reference must still exist when the window appears.
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        // The cast gives null for a modal window of another type, so polling goes on until one of
        // type T is on top.
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        // Stopped before act runs, because act may spin an event loop of its own and the timer
        // would then fire into it a second time. deleteLater, not delete, since the timer is still
        // emitting timeout here.
        poll->stop();
        poll->deleteLater();
        act(window);
    });
    poll->start();
}

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

} // namespace

// Drives the real Loan dialog and, through it, the schedule window. init gives each test and each
// data row a new host and form; a test then usually fills and solves the loan with SolveExample,
// which enables the Schedule button, and InSchedule clicks that button and runs the checks while
// the window is modal. Results are read from the widgets, the clipboard, the saved files and
// host.tape. Only dir outlives a single test.
class TestSchedule : public QObject
{
    Q_OBJECT

private:
    // Declared before form, so it is destroyed after it. Tests set decimalChar here after init has
    // built the form and read the tape lines back from here.
    RecordingHost host;
    std::unique_ptr<TLoanForm> form;
    // Shared by all tests and removed with the test object. savesCsvAndAsksBeforeReplacing expects
    // to find only loan.csv in it, so a test that runs earlier has to delete the files it writes.
    QTemporaryDir dir;

    // Looked up by object name on every call, because init replaces the form and a stored pointer
    // would dangle. A renamed button gives null.
    QPushButton *ScheduleButton() { return form->findChild<QPushButton *>("LoanScheduleButton"); }
    // 10000 at 12 % over 12 monthly payments, solved for the payment.
    void SolveExample(const char *rate = "12")
    {
        form->findChild<NumberField *>("LoanPrinEnter")->SetWholeText("10000");
        form->findChild<NumberField *>("LoanAPREnter")->SetWholeText(rate);
        form->findChild<QComboBox *>("LoanDropDownBox")->setCurrentIndex(kMonthly);
        form->findChild<SpinEdit *>("NoPerSpin")->setValue(12);
        // Solve comes last, since an edit of the loan greys the Schedule button again. The
        // answered box is not looked at, so a refused solve does not fail here; the caller checks
        // the button.
        AnswerBox([this] { form->findChild<QPushButton *>("LoanSolveButton")->click(); });
    }
    // Opens the schedule from the Loan dialog and runs check inside it; the window is closed
    // afterwards.
    void InSchedule(std::function<void(TScheduleForm *)> check)
    {
        // Shows that the window really opened. Without it a click that did nothing would skip
        // every check and the test would still pass.
        bool ran = false;
        // Armed before the click below, because that click returns only when the schedule window
        // has closed. For the same reason the closure can use check and ran by reference.
        WhenModal<TScheduleForm>([&](TScheduleForm *s) {
            QVERIFY(QTest::qWaitForWindowActive(s));
            // A QVERIFY or QCOMPARE that fails inside check returns from check alone, so the Close
            // click below still ends the modal loop and the failure stays recorded.
            check(s);
            ran = true;
            s->findChild<QPushButton *>("ScheduleCloseButton")->click();
        });
        ScheduleButton()->click();
        QVERIFY(ran);
    }
    // Saves through the file dialog, naming path in it; answers a replace question with
    // replace.
    void Save(TScheduleForm *s, const QString &path, bool replace = true)
    {
        // Read before saving, since the save itself creates the file.
        const bool exists = QFileInfo::exists(path);
        // Takes the place of the file dialog. path is captured by value because the function stays
        // set on the window after Save returns.
        s->ChooseSaveFile = [path] { return path; };
        BoxAnswerer answerer({ replace ? "Yes" : "No" });
        s->ScheduleSaveButtonClick();
        // One question for an existing file and none for a new one, where the prepared answer goes
        // unused. The unexpected box fails the test as much as the missing one.
        QCOMPARE(int(answerer.boxes.size()), exists ? 1 : 0);
        if (exists) {
            QCOMPARE(answerer.boxes.front().caption, "Confirm");
            QVERIFY(answerer.boxes.front().text.contains(path));
        }
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void init()
    {
        // Clears the tape and any decimalChar the test before has set. It has to come before the
        // form is built on the host.
        host = RecordingHost();
        form = std::make_unique<TLoanForm>(host, nullptr);
        form->show();
        // Key presses and focus need an active window, so a test starts only once the form is one.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // Runs after each test, so no form is left when init assigns a new host.
    void cleanup() { form.reset(); }

    void buttonStandsBelowTheOthers()
    {
        QPushButton *button = ScheduleButton();
        QVERIFY(button);
        QCOMPARE(button->toolTip(), "Press Solve first: the schedule shows the solved loan.");
        QVERIFY(!button->accessibleName().isEmpty());
        QVERIFY(!button->isEnabled());
        QVERIFY(form->rect().contains(button->geometry()));
        // No other control moved over or under it, and its Alt letter is its own.
        QStringList mnemonics;
        // geometry() is relative to the parent widget, so only direct children have rectangles
        // that can be compared with the button's. Hidden ones are passed over.
        for (QWidget *w : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w != button && w->isVisible())
                QVERIFY2(
                    !w->geometry().intersects(button->geometry()), qPrintable(w->objectName()));
        }
        // All buttons at any depth this time, radio buttons and check boxes included, because Alt
        // letters work across the whole window.
        for (QAbstractButton *b : form->findChildren<QAbstractButton *>()) {
            // The letter after the first '&' is the Alt letter: "A&bc" gives "b". The size test
            // skips a text that ends in '&', and lower case makes "&E" and "&e" count as the same
            // letter.
            const qsizetype at = b->text().indexOf('&');
            if (at >= 0 && at + 1 < b->text().size())
                mnemonics << b->text().mid(at + 1, 1).toLower();
        }
        QVERIFY(mnemonics.contains("e"));
        QCOMPARE(mnemonics.count("e"), 1);
        // removeDuplicates returns how many entries it dropped, so 0 means that all letters
        // differ. It changes the list, so the count of "e" is taken first.
        QCOMPARE(mnemonics.removeDuplicates(), 0);
    }

    void enabledByASuccessfulSolve()
    {
        SolveExample();
        QVERIFY(ScheduleButton()->isEnabled());
        // A solve that is refused leaves nothing to show.
        SolveExample("");
        // Emptying the rate already greys the button as an edit; the refused Solve must not enable
        // it again.
        QVERIFY(!ScheduleButton()->isEnabled());
    }

    // Schedule shows only the loan the fields hold: any edit of the loan after a Solve greys it
    // until the next Solve, and its hint says why.
    void greyedByAnEditAfterSolve_data()
    {
        // Qt Test calls this function first and then the test once per row, with init and cleanup
        // around each row. The words are matched by the if chain in the test, where "choice" is
        // the final else: a new row needs its own branch before that.
        QTest::addColumn<QString>("edit");
        QTest::newRow("principal") << "principal";
        QTest::newRow("rate") << "rate";
        QTest::newRow("down payment") << "down";
        QTest::newRow("payment period") << "period";
        QTest::newRow("number of periods") << "periods";
        QTest::newRow("quantity solved for") << "choice";
    }
    void greyedByAnEditAfterSolve()
    {
        QFETCH(QString, edit);
        SolveExample();
        QVERIFY(ScheduleButton()->isEnabled());
        QCOMPARE(ScheduleButton()->toolTip(), "Show the payment schedule of this loan.");
        // The balance panel's payment number is not part of the loan.
        form->findChild<SpinEdit *>("AfterPayNoSpin")->setValue(5);
        // Guards against wiring every spin box of the dialog to the greying: AfterPayNoSpin must
        // leave the button alone.
        QVERIFY(ScheduleButton()->isEnabled());

        // The principal is changed by a real key press and the rate by setting its text, so both
        // ways of changing a field are covered.
        if (edit == "principal")
            QTest::keyClick(form->findChild<NumberField *>("LoanPrinEnter"), Qt::Key_5);
        else if (edit == "rate")
            form->findChild<NumberField *>("LoanAPREnter")->SetWholeText("13");
        else if (edit == "down")
            form->findChild<NumberField *>("DownPayEnter")->SetWholeText("100");
        else if (edit == "period")
            form->findChild<QComboBox *>("LoanDropDownBox")->setCurrentIndex(kMonthly + 1);
        else if (edit == "periods")
            form->findChild<SpinEdit *>("NoPerSpin")->setValue(120);
        else
            form->findChild<QRadioButton *>("NoPaymentsRadio")->click();
        QVERIFY(!ScheduleButton()->isEnabled());
        QVERIFY(ScheduleButton()->toolTip().contains("press Solve again"));
        // Typed back or not, it waits for the next Solve.
        if (edit == "rate") {
            // This restores the very rate that was solved, yet the button stays grey: what counts
            // is that an edit happened, not whether the values differ.
            form->findChild<NumberField *>("LoanAPREnter")->SetWholeText("12");
            QVERIFY(!ScheduleButton()->isEnabled());
        }

        AnswerBox([this] { form->findChild<QPushButton *>("LoanSolveButton")->click(); });
        // With "choice" the next Solve works out another quantity from the fields, and its outcome
        // is left open here.
        if (edit != "choice") {
            QVERIFY(ScheduleButton()->isEnabled());
            QCOMPARE(ScheduleButton()->toolTip(), "Show the payment schedule of this loan.");
        }
    }

    void opensTheScheduleAndWritesTheTape()
    {
        SolveExample();
        // Counted after Solve, so that a line written by solving is not taken for the schedule's
        // own.
        const qsizetype before = qsizetype(host.tape.lines.size());
        InSchedule([](TScheduleForm *s) {
            QCOMPARE(s->windowTitle(), "Amortization Schedule");
            QTableView *table = s->findChild<QTableView *>("ScheduleTable");
            QCOMPARE(table->model()->rowCount(), 12);
            QCOMPARE(table->model()->columnCount(), 5);
            // Rows and columns count from 0: row 11 is payment 12, column 1 the payment and column
            // 4 the balance. The last payment takes up the rounding: the remaining 879.67 plus
            // 8.80 interest is 888.47, two cents below the regular 888.49.
            QCOMPARE(table->model()->index(11, 1).data().toString(), "888.47");
            QCOMPARE(table->model()->index(11, 4).data().toString(), "0.00");
            // The role may also carry vertical alignment bits, so these are masked off before the
            // comparison.
            QCOMPARE(Qt::Alignment(table->model()->index(0, 2).data(Qt::TextAlignmentRole).toInt())
                    & Qt::AlignHorizontal_Mask,
                Qt::AlignRight);
            QVERIFY(s->findChild<QLabel *>("FiguresLabel")->text().contains("Payment: 888.49"));
            // Eleven payments of 888.49 make 9,773.39; with the last one of 888.47 that is
            // 10,661.86, and less the 10,000 borrowed it leaves 661.86 interest.
            QCOMPARE(s->findChild<QLabel *>("TotalsLabel")->text(),
                "Total paid: 10,661.86   Total interest: 661.86");
            QVERIFY(s->findChild<QLabel *>("NoteLabel")->text().contains("rounded to the cent"));

            // The default size shows twelve whole rows; the window can be made smaller.
            const int last = table->rowViewportPosition(11) + table->rowHeight(11);
            // last is the bottom edge of the twelfth row in viewport coordinates. It must not pass
            // the viewport's height, or the row would be cut off.
            QVERIFY2(last <= table->viewport()->height(),
                qPrintable(QString("%1 > %2").arg(last).arg(table->viewport()->height())));
            QVERIFY(s->minimumSize().height() < s->height());
            QVERIFY(s->isSizeGripEnabled());

            // The keyboard moves through the rows.
            table->setFocus();
            // Focus alone must make the first row current; otherwise the two Down presses would
            // not end on row 2.
            QCOMPARE(table->currentIndex().row(), 0);
            QTest::keyClick(table, Qt::Key_Down);
            QTest::keyClick(table, Qt::Key_Down);
            QCOMPARE(table->currentIndex().row(), 2);
            QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(table->currentIndex().row(), 11);
        });
        // Opening and closing the window once adds exactly one tape line, with the total written
        // without a thousands mark.
        QCOMPARE(qsizetype(host.tape.lines.size()), before + 1);
        QCOMPARE(host.tape.lines.back(), "Schedule: 12 payments, total interest 661.86");
    }

    void copiesSelectedRowsOrAll()
    {
        SolveExample();
        InSchedule([](TScheduleForm *s) {
            QTableView *table = s->findChild<QTableView *>("ScheduleTable");
            table->setFocus();
            // Emptied first, so that text left by an earlier copy cannot satisfy the checks.
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
            QStringList lines = Clipboard().split('\n', Qt::SkipEmptyParts);
            // No row is selected yet, so all twelve are copied below the header. The current row
            // that comes with the focus must not count as a selection.
            QCOMPARE(lines.size(), 13);
            QCOMPARE(lines.first(), "No.\tPayment\tInterest\tPrincipal\tBalance");
            // Interest is 1 % of 10000, so 100.00; 888.49 less that repays 788.49 and leaves
            // 9211.51. Copied amounts have no thousands mark, unlike those in the table, so that a
            // spreadsheet can read them as numbers.
            QCOMPARE(lines.at(1), "1\t888.49\t100.00\t788.49\t9211.51");
            QCOMPARE(lines.last(), "12\t888.47\t8.80\t879.67\t0.00");

            table->selectRow(2);
            // Select without Clear adds to the row chosen above, which leaves rows 2 and 4
            // selected with a gap between them. They hold payments 3 and 5, and the copy must not
            // fill in payment 4.
            table->selectionModel()->select(table->model()->index(4, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
            s->findChild<QPushButton *>("ScheduleCopyButton")->click();
            lines = Clipboard().split('\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), 3);
            QVERIFY(lines.at(1).startsWith("3\t"));
            QVERIFY(lines.at(2).startsWith("5\t"));
        });
    }

    // Extra payments every period and once: fewer payments, the savings beside the totals, on
    // the clipboard's last row a balance of 0.00 and on the tape the schedule shown.
    void whatIfExtraPayments()
    {
        SolveExample();
        InSchedule([this](TScheduleForm *s) {
            // Taken inside the window, so the comparison below covers only what the update adds.
            const qsizetype before = qsizetype(host.tape.lines.size());
            s->findChild<NumberField *>("ExtraEveryEnter")->SetWholeText("100");
            s->findChild<NumberField *>("ExtraOnceEnter")->SetWholeText("1000");
            s->findChild<SpinEdit *>("ExtraAtSpin")->setValue(2);
            // Enter in a field works it out, as the Update button does.
            QTest::keyClick(s->findChild<NumberField *>("ExtraOnceEnter"), Qt::Key_Return);
            const LoanSchedule &schedule = s->Schedule();
            QAbstractItemModel *model = s->findChild<QTableView *>("ScheduleTable")->model();
            QVERIFY(model->rowCount() < 12);
            QCOMPARE(model->rowCount(), int(schedule.rows.size()));
            // Row 1 is payment 2, where both extras fall together: 888.49 + 100 + 1000 = 1,988.49.
            QCOMPARE(model->index(1, 1).data().toString(), "1,988.49");
            QCOMPARE(schedule.PaymentsSaved(), 12 - model->rowCount());
            QVERIFY(schedule.InterestSaved() > 0);
            const QString totals = s->findChild<QLabel *>("TotalsLabel")->text();
            QVERIFY2(totals.contains(QString("Payments saved: %1").arg(schedule.PaymentsSaved())),
                qPrintable(totals));
            QVERIFY(s->findChild<QLabel *>("FiguresLabel")
                        ->text()
                        .contains("Extra payment: 100.00 every period; 1,000.00 with payment 2"));
            s->ScheduleCopyButtonClick();
            const QStringList lines = Clipboard().split('\n', Qt::SkipEmptyParts);
            // The header and two lines of savings come on top of the rows. The last payment is
            // therefore at index rowCount and "Payments saved" directly after it.
            QCOMPARE(lines.size(), model->rowCount() + 3);
            QVERIFY(lines.at(model->rowCount()).endsWith("\t0.00"));
            QCOMPARE(lines.at(model->rowCount() + 1),
                QString("Payments saved\t%1").arg(schedule.PaymentsSaved()));
            QCOMPARE(qsizetype(host.tape.lines.size()), before + 1);
            QCOMPARE(QString::fromStdString(host.tape.lines.back()),
                QString("Schedule: %1 payments (%2 fewer), total interest %3 (%4 saved)")
                    .arg(model->rowCount())
                    .arg(schedule.PaymentsSaved())
                    .arg(QString::fromStdString(CentsText(schedule.totalInterest, '.')),
                        QString::fromStdString(CentsText(schedule.InterestSaved(), '.'))));

            // A text that is not a number is refused whole and the schedule stays.
            s->findChild<NumberField *>("ExtraEveryEnter")->SetWholeText("1.2.3");
            // The text is set without an error; it is refused only when Update reads it, and the
            // box quotes it as typed.
            const std::optional<ShownBox> box =
                AnswerBox([s] { s->findChild<QPushButton *>("ScheduleUpdateButton")->click(); });
            QVERIFY(box);
            QCOMPARE(box->text, "'1.2.3' is not a valid floating point value.");
            QCOMPARE(model->rowCount(), int(s->Schedule().rows.size()));
            // A refused update writes nothing to the tape.
            QCOMPARE(qsizetype(host.tape.lines.size()), before + 1);
        });
    }

    // Dated payments: a date column, the payoff date, the calendar years on their own page
    // with Copy, and the selected rows' totals in the status line.
    void datesYearsAndSelectionTotals()
    {
        SolveExample();
        InSchedule([this](TScheduleForm *s) {
            auto *tabs = s->findChild<QTabWidget *>("ScheduleTabs");
            // The years page needs dates, so it stays disabled until an update has applied a first
            // payment date.
            QVERIFY(!tabs->isTabEnabled(1));
            s->findChild<QCheckBox *>("FirstDateCheck")->setChecked(true);
            // The 31st tests months that are too short: August keeps day 31, September falls back
            // to 30, and the twelfth payment, eleven months after the first, lands on 30 June
            // 2028.
            s->findChild<QDateEdit *>("FirstDateEdit")->setDate(QDate(2027, 7, 31));
            s->findChild<QPushButton *>("ScheduleUpdateButton")->click();
            QTableView *table = s->findChild<QTableView *>("ScheduleTable");
            // The date goes in as column 1, so the payment and everything after it move one column
            // to the right.
            QCOMPARE(table->model()->columnCount(), 6);
            QCOMPARE(table->model()->headerData(1, Qt::Horizontal).toString(), "Date");
            QCOMPARE(table->model()->index(0, 1).data().toString(), "2027-07-31");
            QCOMPARE(table->model()->index(1, 1).data().toString(), "2027-08-31");
            QCOMPARE(table->model()->index(2, 1).data().toString(), "2027-09-30");
            QVERIFY(s->findChild<QLabel *>("FiguresLabel")
                        ->text()
                        .contains("First payment: 2027-07-31   Payoff date: 2028-06-30"));

            table->selectRow(0);
            table->selectionModel()->select(table->model()->index(1, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
            const LoanSchedule &schedule = s->Schedule();
            // Row indexes 0 and 1 are the two rows selected above. The status line must match what
            // the core function builds for them, so the wording is defined in one place.
            QCOMPARE(s->findChild<QLabel *>("ScheduleStatus")->text(),
                QString::fromStdString(
                    SelectionTotals(schedule, { 0, 1 }, MoneyFormat { '.', ',' })));
            QVERIFY(
                s->findChild<QLabel *>("ScheduleStatus")->text().startsWith("2 payments selected"));

            QVERIFY(tabs->isTabEnabled(1));
            tabs->setCurrentIndex(1);
            QTableView *years = s->findChild<QTableView *>("YearTable");
            // July to December 2027 and January to June 2028 hold six payments each.
            QCOMPARE(years->model()->rowCount(), 2);
            QCOMPARE(years->model()->index(0, 1).data().toString(), "6");
            // Copy and Save follow the page in front: with the years page current they deliver the
            // years, not the payments.
            s->ScheduleCopyButtonClick();
            const QStringList lines = Clipboard().split('\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), 3);
            QCOMPARE(lines.first(), "Year\tPayments\tInterest\tPrincipal");
            QVERIFY(lines.at(1).startsWith("2027\t6\t"));
            QVERIFY(lines.at(2).startsWith("2028\t6\t"));
            // Save takes the years too, as CSV.
            const QString path = dir.filePath("years.csv");
            // With no file there, Save expects no replace question. Deleting it again at the end
            // keeps dir clear for the tests that follow.
            QFile::remove(path);
            Save(s, path);
            const QByteArray csv = ReadFile(path);
            QVERIFY(csv.startsWith("Year,Payments,Interest,Principal\r\n2027,6,"));
            QCOMPARE(csv.count('\n'), 3);
            QFile::remove(path);
        });
    }

    void groupingFollowsTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<char>("decimal");
        QTest::addColumn<QString>("shown");
        QTest::newRow("English") << "en_US" << '.' << "-1,234,567.89";
        QTest::newRow("German") << "de_DE" << ',' << "-1.234.567,89";
        QTest::newRow("Swiss apostrophe") << "de_CH" << '.' << "-1\u2019234\u2019567.89";
        // A narrow no-break space is not in the system's code page: a no-break space instead.
        QTest::newRow("French") << "fr_FR" << ',' << "-1\u00A0234\u00A0567,89";
        // A mark that would read as the decimal mark is not used.
        QTest::newRow("German mark, full stop decimal") << "de_DE" << '.' << "-1234567.89";
    }
    void groupingFollowsTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(char, decimal);
        QFETCH(QString, shown);
        // The decimal mark is handed in separately and only the grouping comes from the locale, so
        // the two can clash, as in the last row of the data.
        const MoneyFormat money = WindowMoneyFormat(decimal, QLocale(locale));
        // Amounts are whole cents: -123456789 stands for -1,234,567.89.
        QCOMPARE(ToQString(MoneyText(-123456789, money)), shown);
        QLocale plain = QLocale(locale);
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        // A null character means no grouping; a locale told to omit its group separator must give
        // that.
        QCOMPARE(WindowMoneyFormat(decimal, plain).groupChar, '\0');
    }

    void copyUsesTheSystemSeparator()
    {
        host.decimalChar = ',';
        SolveExample("12");
        InSchedule([](TScheduleForm *s) {
            s->ScheduleCopyButtonClick();
            // The leading newline ties the match to the start of the first row. Only the decimal
            // mark follows the host; the fields stay separated by tabs.
            QVERIFY(Clipboard().contains("\n1\t888,49\t100,00\t788,49\t9211,51\n"));
        });
    }

    void savesCsvAndAsksBeforeReplacing()
    {
        // The comma also separates CSV fields, so the file has to keep the full stop whatever the
        // host's decimal mark is. The clipboard follows the host instead.
        host.decimalChar = ',';
        SolveExample("12");
        const QString path = dir.filePath("loan.csv");
        QFile::remove(path);
        InSchedule([&](TScheduleForm *s) {
            Save(s, path);
            const QByteArray csv = ReadFile(path);
            QVERIFY(csv.startsWith("No.,Payment,Interest,Principal,Balance\r\n"
                                   "1,888.49,100.00,788.49,9211.51\r\n"));
            QVERIFY(csv.endsWith("\r\n12,888.47,8.80,879.67,0.00\r\n"));
            // Thirteen line ends, for the header and twelve rows: the last row is terminated too.
            QCOMPARE(csv.count('\n'), 13);

            // Known content that no schedule could produce, so a "No" that wrote anyway would
            // show.
            WriteFile(path, "kept");
            Save(s, path, false);
            QCOMPARE(ReadFile(path), QByteArray("kept"));
            Save(s, path, true);
            QCOMPARE(ReadFile(path), csv);
            // Nothing is left beside it.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "loan.csv" });
        });
    }

    void unwritableFileIsReported()
    {
        SolveExample();
        // A folder that is a plain file: nobody can create a file in it.
        WriteFile(dir.filePath("plain"), "");
        const QString path = dir.filePath("plain/loan.csv");
        InSchedule([&](TScheduleForm *s) {
            // Set directly rather than through Save, which would take the missing file to mean
            // that no box appears.
            s->ChooseSaveFile = [path] { return path; };
            const std::optional<ShownBox> box = AnswerBox([s] { s->ScheduleSaveButtonClick(); });
            QVERIFY(box);
            QCOMPARE(box->caption, "Error");
            QVERIFY(box->text.contains(path));
        });
    }

    void printsToThePdfPrinter()
    {
        SolveExample();
        const QString pdf = dir.filePath("schedule.pdf");
        InSchedule([&](TScheduleForm *s) {
            // The schedule window is itself a QDialog and modal, so it would match too. It does
            // not, because no events are processed between this call and the print click: the
            // first poll comes when the print dialog is on top. Nothing that runs the event loop
            // may be put in between.
            WhenModal<QDialog>([&](QDialog *print) {
                auto *printers = print->findChild<QComboBox *>("PrinterBox");
                QVERIFY(printers);
                // The entry for printing to a PDF file is taken to be the last in the list, after
                // however many printers the system has.
                printers->setCurrentIndex(printers->count() - 1);
                print->findChild<QLineEdit *>("PdfFileEdit")->setText(pdf);
                print->accept();
            });
            s->SchedulePrintButtonClick();
        });
        const QByteArray bytes = ReadFile(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        // The character after "Page" keeps the "/Type /Pages" tree node out of the count, so the
        // sum is the number of real pages: the twelve payments fit on one.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);
    }

    // An interest-free loan reaches the schedule whether its rate is typed or solved.
    void interestFreeLoans()
    {
        SolveExample("0.0");
        QVERIFY(ScheduleButton()->isEnabled());
        InSchedule([](TScheduleForm *s) {
            QAbstractItemModel *model = s->findChild<QTableView *>("ScheduleTable")->model();
            QCOMPARE(model->rowCount(), 12);
            // Half up, 833.33 would leave 833.37 to pay last: the payment is rounded up.
            QCOMPARE(model->index(0, 1).data().toString(), "833.34");
            // Eleven payments of 833.34 make 9,166.74, which leaves 833.26 for the twelfth, so the
            // last payment is below the others, not above them.
            QCOMPARE(model->index(11, 1).data().toString(), "833.26");
            QCOMPARE(model->index(11, 4).data().toString(), "0.00");
            QCOMPARE(s->findChild<QLabel *>("TotalsLabel")->text(),
                "Total paid: 10,000.00   Total interest: 0.00");
            QVERIFY(s->findChild<QLabel *>("NoteLabel")
                        ->text()
                        .contains("0.01 above the Loan dialog's Payment"));
        });

        // Makes the rate the quantity to solve for. Number and period of the payments remain from
        // SolveExample: twelve payments of 1000 repay exactly 12000, so the rate comes out as
        // zero.
        form->findChild<SelectionGroup *>("LoanGroup")
            ->Item(static_cast<int>(LoanItem::AnnualRate))
            ->click();
        form->findChild<NumberField *>("LoanPrinEnter")->SetWholeText("12000");
        form->findChild<NumberField *>("LoanPayEnter")->SetWholeText("1000");
        AnswerBox([this] { form->findChild<QPushButton *>("LoanSolveButton")->click(); });
        QCOMPARE(form->findChild<NumberField *>("LoanAPREnter")->FirstLine(), "0.000");
        InSchedule([](TScheduleForm *s) {
            QAbstractItemModel *model = s->findChild<QTableView *>("ScheduleTable")->model();
            QCOMPARE(model->rowCount(), 12);
            QCOMPARE(model->index(11, 1).data().toString(), "1,000.00");
            QCOMPARE(model->index(11, 4).data().toString(), "0.00");
        });
        QCOMPARE(host.tape.lines.back(), "Schedule: 12 payments, total interest 0.00");
    }

    void longScheduleOpens()
    {
        form->findChild<NumberField *>("LoanPrinEnter")->SetWholeText("25000");
        form->findChild<NumberField *>("LoanAPREnter")->SetWholeText("9");
        form->findChild<QComboBox *>("LoanDropDownBox")->setCurrentIndex(2);
        form->findChild<SpinEdit *>("NoPerSpin")->setValue(5000);
        AnswerBox([this] { form->findChild<QPushButton *>("LoanSolveButton")->click(); });
        InSchedule([](TScheduleForm *s) {
            QTableView *table = s->findChild<QTableView *>("ScheduleTable");
            // 8.71 rather than 8.70 a day, which would end with 14.51.
            QCOMPARE(table->model()->rowCount(), 4990);
            // Rounding the payment up ends the loan 10 payments before the 5000 entered: 4989 ×
            // 8.71 is 43,454.19, and the last 3.06 brings it to 43,457.25, or 18,457.25 more than
            // was borrowed.
            QCOMPARE(table->model()->index(4989, 1).data().toString(), "3.06");
            QCOMPARE(s->findChild<QLabel *>("TotalsLabel")->text(),
                "Total paid: 43,457.25   Total interest: 18,457.25");
        });
        QCOMPARE(host.tape.lines.back(), "Schedule: 4990 payments, total interest 18457.25");
    }
};

// Qt Test runs the slots in the order they are declared, which the directory listing in
// savesCsvAndAsksBeforeReplacing depends on.
QTEST_MAIN(TestSchedule)
#include "tst_Schedule.moc"
