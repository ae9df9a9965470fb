// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"
#include "dialogs/Currency.h"
#include "support/BoxAnswerer.h"
#include "support/Files.h"
#include "support/ProgramFolder.h"
#include "support/RecordingHost.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <clocale>
#include <memory>

namespace {

// Drives the currency dialog through its widgets and checks the places where its work lands: the
// host's factor table, the host's tape and CUSTOM.INI in a folder made for the test. Starting
// factors go into the host before Open, since opening the form reads and corrects them. Pick and
// TypeFactor then work through focus and keys, because a typed factor takes effect on leaving its
// field. A step that may raise a message runs inside AnswerBox, whose empty result means that no
// box came up.
constexpr std::size_t kBelgian = 0;
// The table and the drop-down list share one order: Pick(1) selects British Pound, and its factor
// is then read from factors[1].
constexpr std::size_t kPound = 1;
constexpr std::size_t kFrench = 3;

} // namespace

// The form works on the host member by reference, so a test reads results back from the same
// object it set up. The form is null until Open has run, and the helpers that look up widgets need
// it.
class TestCurrency : public QObject
{
    Q_OBJECT

private:
    RecordingHost host;
    std::unique_ptr<TCurrencyForm> form;
    std::unique_ptr<ProgramFolder> programDir;

    void Open()
    {
        form = std::make_unique<TCurrencyForm>(host, nullptr);
        form->show();
        // Focus changes and key clicks count on an active window. QVERIFY returns from Open alone,
        // so after a failure here the calling test still goes on to its next line.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    NumberField *Field(const char *name) { return form->findChild<NumberField *>(name); }
    QString Text(const char *name) { return QString::fromStdString(Field(name)->FirstLine()); }
    QComboBox *List() { return form->findChild<QComboBox *>("CurFromDropDown"); }
    SelectionGroup *Group() { return form->findChild<SelectionGroup *>("CurrencyGroup"); }
    QPushButton *Button(const char *name) { return form->findChild<QPushButton *>(name); }
    QString IniPath() { return programDir->Ini(); }
    QStringList Tape()
    {
        QStringList lines;
        for (const std::string &line : host.tape.lines)
            lines << QString::fromStdString(line);
        return lines;
    }
    // Picks a currency as the user does, through the list's keyboard.
    void Pick(int index)
    {
        List()->setFocus(Qt::TabFocusReason);
        // This only moves down: after Pick(1), Pick(3) presses the key twice, and an index at or
        // above the current row presses nothing. The index must be below the list's 13 entries, or
        // the loop never ends.
        while (List()->currentIndex() < index)
            QTest::keyClick(List(), Qt::Key_Down);
    }
    // Types a factor and leaves the field, as the factor reaches the table only on exit.
    void TypeFactor(const char *text)
    {
        NumberField *factor = Field("CurFactor");
        factor->setFocus(Qt::TabFocusReason);
        factor->selectAll();
        // Typing over the selection would be enough for a real factor, but an empty text sends no
        // keys at all. The Backspace is what empties the field for TypeFactor("").
        QTest::keyClick(factor, Qt::Key_Backspace);
        QTest::keyClicks(factor, text);
        Field("CurFromEnter")->setFocus(Qt::TabFocusReason);
    }

private slots:
    void init()
    {
        // A pattern set this way lasts for one test function, so it is set again before each.
        QTest::failOnWarning(QRegularExpression("a field this form does not have"));
        host = RecordingHost();
        programDir = std::make_unique<ProgramFolder>();
        // Save writes CUSTOM.INI below this folder, the same file that IniPath names, so it must
        // be set before a test opens the form.
        host.programDir = programDir->Dir();
    }

    void cleanup()
    {
        // The form goes first, while the host and the folder it was opened with still exist.
        form.reset();
        programDir.reset();
    }

    void layout()
    {
        Open();
        QCOMPARE(form->size(), QSize(438, 232));
        QCOMPARE(form->windowTitle(), QString("Currency Conversion"));
        QCOMPARE(Group()->geometry(), QRect(0, -20, 429, 183));
        QCOMPARE(Field("CurFactor")->geometry(), QRect(302, 64, 120, 30));
        QCOMPARE(Button("SaveButton")->geometry(), QRect(96, 174, 75, 26));
        QCOMPARE(Button("SaveButton")->text(), QString("S&ave"));
        QCOMPARE(Button("CloseButton")->toolTip(), QString("Return to calculator"));
        QCOMPARE(List()->count(), 13);
        QCOMPARE(List()->itemText(12), QString("United States $"));
        // Each item stands level with its fields: the first with the amount, the second with
        // dollars.
        const QRect first = Group()->Item(0)->geometry().translated(Group()->pos());
        const QRect second = Group()->Item(1)->geometry().translated(Group()->pos());
        // An item's geometry is relative to its group, hence the translation by the group's
        // position above. Testing at the item's own left edge leaves the height as the only thing
        // compared.
        QVERIFY(first.contains(first.left(), Field("CurFromEnter")->geometry().center().y()));
        QVERIFY(second.contains(second.left(), Field("CurToEnter")->geometry().center().y()));
    }

    void opens_with_first_currency_and_normalised_table()
    {
        // Zero and negative factors cannot be used for converting, so opening turns both into 1,
        // in the table as well as in the field. The 1.5 beside them must come through unchanged.
        host.factors[kBelgian] = 0;
        host.factors[7] = -2;
        host.factors[kPound] = 1.5;
        Open();
        QCOMPARE(List()->currentText(), QString("Belgian Franc"));
        QCOMPARE(Text("CurFactor"), QString("1.00000"));
        QCOMPARE(host.factors[kBelgian], 1.0);
        QCOMPARE(host.factors[7], 1.0);
        QCOMPARE(host.factors[kPound], 1.5);
        QVERIFY(Group()->Item(0)->isChecked());
        QCOMPARE(Text("CurFromEnter"), QString());
        QCOMPARE(Text("CurToEnter"), QString());
    }

    void opening_and_picking_precision()
    {
        host.factors[kBelgian] = 1234.5678912;
        host.factors[kPound] = 1234.5678912;
        Open();
        // The same stored value is shown in two ways: 1234.5678912 ends in 789 when the form opens
        // and in 7891 when the currency is picked.
        QCOMPARE(Text("CurFactor"), QString("1234.56789"));
        Pick(1);
        QCOMPARE(Text("CurFactor"), QString("1234.567891"));
        // Passing through the field without typing keeps the factor as held.
        Field("CurFactor")->setFocus(Qt::TabFocusReason);
        Field("CurFromEnter")->setFocus(Qt::TabFocusReason);
        // Had the shown text been read back on exit, the table would now hold 1234.567891 and the
        // last digit would be lost.
        QCOMPARE(host.factors[kPound], 1234.5678912);
    }

    // Solve or Save by its mnemonic while the caret is still in the factor field: the factor
    // typed there is the one used, and the one kept.
    void typed_factor_not_yet_left_is_used()
    {
        Open();
        Pick(1);
        Field("CurFromEnter")->SetWholeText("100");
        NumberField *factor = Field("CurFactor");
        factor->setFocus(Qt::TabFocusReason);
        factor->selectAll();
        QTest::keyClicks(factor, "1.55");
        QVERIFY(!AnswerBox([&] {
            QTest::keyClick(factor, Qt::Key_S, Qt::AltModifier);
            // A button pressed by its mnemonic clicks after a short delay. Waiting inside the
            // lambda lets that click arrive while AnswerBox can still catch a box.
            QTest::qWait(300);
        }));
        // The focus never left, so the table cannot have been filled by the exit from the field:
        // Solve itself must have taken the factor over.
        QVERIFY(factor->hasFocus());
        QCOMPARE(Text("CurToEnter"), QString("155.00"));
        QCOMPARE(host.factors[kPound], 1.55);

        factor->selectAll();
        QTest::keyClicks(factor, "1.6");
        QVERIFY(!AnswerBox([&] {
            QTest::keyClick(factor, Qt::Key_A, Qt::AltModifier);
            QTest::qWait(300);
        }));
        QCOMPARE(host.factors[kPound], 1.6);
        // The file gets the factor as typed, 1.6 and not 1.60000, on a line ended by CR and LF.
        QVERIFY(ReadFile(IniPath()).contains("British Pound=1.6\r\n"));
    }

    void typed_factor_converts_both_ways()
    {
        Open();
        Pick(1);
        QCOMPARE(Text("CurFactor"), QString("1.00000"));
        TypeFactor("1.55");
        QCOMPARE(host.factors[kPound], 1.55);
        QTest::keyClicks(Field("CurFromEnter"), "100");
        QVERIFY(!AnswerBox([&] { QTest::mouseClick(Button("SolveButton"), Qt::LeftButton); }));
        QCOMPARE(Text("CurFactor"), QString("1.55000"));
        // 100 pounds at 1.55 dollars each make 155.00. The factor typed as 1.55 now reads 1.55000,
        // while the tape repeats the amount as entered.
        QCOMPARE(Text("CurToEnter"), QString("155.00"));
        QCOMPARE(Tape(),
            (QStringList { "--- Currency Conversion ---", "100 British Pound", "converts to",
                "155.00 US $" }));

        // The tape grows with each solve, so it is emptied to compare the second one alone.
        host.tape.lines.clear();
        // The click lands near the left edge, on the radio button's circle. Choosing the second
        // item reverses the direction: 155 / 1.55 = 100.00.
        QTest::mouseClick(
            Group()->Item(1), Qt::LeftButton, {}, QPoint(6, Group()->Item(1)->height() / 2));
        Field("CurToEnter")->SetWholeText("155");
        Button("SolveButton")->click();
        QCOMPARE(Text("CurFromEnter"), QString("100.00"));
        QCOMPARE(Tape(),
            (QStringList { "--- Currency Conversion ---", "155 US $", "converts to",
                "100.00 British Pound" }));
    }

    void bad_typed_factor_keeps_table()
    {
        host.factors[kBelgian] = 2;
        Open();
        // The box comes from leaving the field, the last step of TypeFactor, with no button
        // pressed. The factor of 2 must outlast it.
        std::optional<ShownBox> box = AnswerBox([&] { TypeFactor(""); });
        QVERIFY(box);
        QCOMPARE(box->caption, QString("Quantora"));
        QCOMPARE(box->text, QString("'' is not a valid floating point value."));
        QCOMPARE(host.factors[kBelgian], 2.0);
    }

    // The group is hidden while the box shows; the user's currency stays chosen afterwards.
    void empty_amount_hides_group_during_box()
    {
        Open();
        Pick(1);
        bool hiddenDuringBox = false;
        QTimer probe;
        // The box runs its own event loop, so a timer is the way to look at the form while it is
        // up. Each tick that finds the box overwrites the flag, which therefore ends with the last
        // state seen.
        probe.setInterval(5);
        connect(&probe, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget() != form.get()
                && qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                hiddenDuringBox = !Group()->isVisible();
        });
        probe.start();
        const std::optional<ShownBox> box = AnswerBox([&] { Button("SolveButton")->click(); });
        probe.stop();
        QVERIFY(box);
        QCOMPARE(box->caption, QString("ERROR!"));
        QCOMPARE(box->text,
            QString("The \"Convert From [foreign currency]\" and \"Conversion Factor\" fields must "
                    "contain valid data."));
        QVERIFY(hiddenDuringBox);
        QVERIFY(Group()->isVisible());
        QCOMPARE(List()->currentText(), QString("British Pound"));
        QVERIFY(host.tape.lines.empty());
    }

    void choice_survives_help()
    {
        host.modalHelp = true;
        host.factors[kPound] = 1.6;
        Open();
        Pick(1);
        Button("HelpButton")->click();
        QCOMPARE(host.helpTopics, std::vector<std::string> { "Currency" });
        // Coming back from help activates the form again. If activation or repainting set the list
        // up anew, it would show Belgian Franc and 1.00000 here.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->repaint();
        QCOMPARE(List()->currentText(), QString("British Pound"));
        QCOMPARE(Text("CurFactor"), QString("1.60000"));
    }

    void save_writes_only_its_key()
    {
        const QByteArray fixture = ReadFile(QUANTORA_FIXTURES "/currency/CUSTOM.INI");
        QVERIFY(!fixture.isEmpty());
        QVERIFY(QFile::copy(QUANTORA_FIXTURES "/currency/CUSTOM.INI", IniPath()));
        // QFile::copy takes the permissions along, so a read-only fixture would give a copy that
        // Save could not write.
        QFile::setPermissions(IniPath(), QFile::ReadOwner | QFile::WriteOwner);
        Open();
        Pick(1);
        TypeFactor("1.55000");
        QVERIFY(!AnswerBox([&] { Button("SaveButton")->click(); }));

        const QByteArray saved = ReadFile(IniPath());
        const QByteArray added = "British Pound=1.55000\r\n";
        const qsizetype at = saved.indexOf(added);
        // The new line must stand inside its own section. A missing key or a missing [Other] gives
        // -1 from indexOf, which fails one of the two comparisons.
        QVERIFY2(at > saved.indexOf("[Currency Factors]") && at < saved.indexOf("[Other]"),
            saved.constData());
        // With the added line cut out again, the file must equal the fixture byte for byte, so
        // other keys, their order and the line ends were left alone.
        QCOMPARE(QByteArray(saved).remove(at, added.size()), fixture);

        // Replacing a key changes its value in place.
        Pick(3);
        TypeFactor("0.18");
        QVERIFY(!AnswerBox([&] { Button("SaveButton")->click(); }));
        QByteArray expected = saved;
        // The expected text starts from the first save, so the pound's line must also survive the
        // second one.
        expected.replace("French Franc=0.17500", "French Franc=0.18");
        QCOMPARE(ReadFile(IniPath()), expected);

        // The next start reads both back.
        const CurrencyFactorLoad load = Settings(host.programDir).LoadCurrencyFactors('.');
        QVERIFY(!load.badText);
        QCOMPARE(load.factors[kPound], 1.55);
        QCOMPARE(load.factors[kFrench], 0.18);
    }

    void save_refuses_non_number()
    {
        QVERIFY(QFile::copy(QUANTORA_FIXTURES "/currency/CUSTOM.INI", IniPath()));
        QFile::setPermissions(IniPath(), QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray before = ReadFile(IniPath());
        Open();
        // The text is set without leaving the field, so it is Save that meets the empty factor,
        // and it must refuse before touching the file.
        Field("CurFactor")->SetWholeText("");
        const std::optional<ShownBox> box = AnswerBox([&] { Button("SaveButton")->click(); });
        QVERIFY(box);
        QCOMPARE(box->caption, QString("Quantora"));
        QCOMPARE(box->text, QString("'' is not a valid floating point value."));
        QCOMPARE(ReadFile(IniPath()), before);
    }

    void save_to_unwritable_file()
    {
        // The folder is never created, so the write fails whatever rights the user running the
        // test has. Save must not create the file, and the factor of 3 stays in the table.
        host.programDir = programDir->filePath("missing").toStdString();
        host.factors[kBelgian] = 3;
        Open();
        const std::optional<ShownBox> box = AnswerBox([&] { Button("SaveButton")->click(); });
        QVERIFY(box);
        QCOMPARE(box->caption, QString("Quantora"));
        QCOMPARE(
            box->text, "Unable to write to " + programDir->filePath("missing/CUSTOM.INI") + ".");
        QCOMPARE(host.factors[kBelgian], 3.0);
        QVERIFY(!QFile::exists(programDir->filePath("missing/CUSTOM.INI")));
    }

    void unwritable_file_in_an_accented_folder_is_named_as_it_reads()
    {
        // toStdString gives UTF-8, where the accented letter takes two bytes. Decoded in another
        // way, the path in the box would show wrong characters.
        host.programDir = programDir->filePath(QStringLiteral("Z\u00fcrich")).toStdString();
        Open();
        const std::optional<ShownBox> box = AnswerBox([&] { Button("SaveButton")->click(); });
        QVERIFY(box);
        QCOMPARE(box->text,
            "Unable to write to " + programDir->filePath(QStringLiteral("Z\u00fcrich/CUSTOM.INI"))
                + ".");
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // On Unix, QApplication takes over the locale of the environment, so the C locale is set after
    // it. This keeps the point as the C library's decimal sign.
    std::setlocale(LC_ALL, "C");
    TestCurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Currency.moc"
