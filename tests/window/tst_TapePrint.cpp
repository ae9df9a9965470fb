// SPDX-License-Identifier: GPL-3.0-or-later
// The tape's print dialog says what each choice does and never writes a PDF where the user
// did not say.
#include "widgets/TapePrint.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What PressOk saw. shown stays false when OK brought up no message box; text then stays empty.
struct Answered {
    bool shown = false;
    QString text;
};

// Presses OK; a message box that comes up is answered with the button whose text is given.
Answered PressOk(TPrintTapeDialog &dialog, const QString &answer)
{
    Answered seen;
    // A modal box runs its own event loop inside the click on OK, so code after the click cannot
    // answer it. The timer goes on firing in that loop and can.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Null or another kind of widget means no message box is up yet, and the next tick looks
        // again.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.shown = true;
        seen.text = box->text();
        for (QAbstractButton *b : box->buttons()) {
            // The mnemonic is taken out before comparing, so a button "&Yes" answers to "Yes". If
            // no button matches, the box stays open and the click never returns.
            if (b->text().remove('&') == answer)
                b->click();
        }
    });
    poll.start();
    // Returns once the dialog has dealt with OK, including any box answered meanwhile.
    dialog.findChild<QDialogButtonBox *>("PrintButtons")->button(QDialogButtonBox::Ok)->click();
    poll.stop();
    return seen;
}

// The PDF choice is the last entry after the printers, however many the machine has. The name is
// set after the choice, as a user would do it, and goes in unchanged, even when empty or unusable.
void ChoosePdf(TPrintTapeDialog &dialog, const QString &name)
{
    auto *printers = dialog.findChild<QComboBox *>("PrinterBox");
    printers->setCurrentIndex(printers->count() - 1);
    dialog.findChild<QLineEdit *>("PdfFileEdit")->setText(name);
}

} // namespace

class tst_TapePrint : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        // Relative names such as "old.pdf" resolve against the current folder, so file names in
        // the tests land in the temporary folder, which all tests of the run share.
        QDir::setCurrent(dir.path());
    }

    void captionsSayWhatTheyDoAndMnemonicsDiffer()
    {
        TPrintTapeDialog dialog { PrintTapeChoice() };
        dialog.show();
        auto *toFile = dialog.findChild<QCheckBox *>("PrintToFileBox");
        // The whole path it appends to, a relative name taken from the current folder.
        QCOMPARE(toFile->text().remove('&'),
            "Append to " + QDir(dir.path()).filePath("CALCULAT.TXT") + " instead of printing");

        // Check boxes, radio buttons and push buttons are all QAbstractButton, so one search
        // collects them; labels follow in the loop below.
        QStringList captions;
        for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
            captions << b->text();
        for (QLabel *l : dialog.findChildren<QLabel *>()) {
            captions << l->text();
            // A label's mnemonic takes the focus to its field.
            QVERIFY2(!l->text().contains('&') || l->buddy(), qPrintable(l->text()));
        }
        QMap<QChar, QStringList> byKey;
        const QRegularExpression mnemonic("&([^&])");
        for (const QString &caption : captions) {
            // Letters are folded to lower case because Alt does not tell them apart: "&Print" and
            // "co&pies" would both be filed under "p" and clash.
            for (const auto &m : mnemonic.globalMatch(caption))
                byKey[m.captured(1).at(0).toLower()] << caption;
        }
        // Guards the loop below, which would pass over an empty map if no captions were found.
        QVERIFY(byKey.size() >= 6);
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
            QVERIFY2(
                it->size() == 1, qPrintable(QString("Alt+") + it.key() + ": " + it->join(", ")));
    }

    // Enter prints from whichever field has the focus, and every button has its Alt letter.
    void enterPrintsAndButtonsHaveMnemonics_data()
    {
        QTest::addColumn<QString>("focus");
        for (const char *name :
            { "PdfFileEdit", "CopiesSpin", "RangeAll", "PrintToFileBox", "PrinterBox" })
            QTest::newRow(name) << name;
    }
    void enterPrintsAndButtonsHaveMnemonics()
    {
        QFETCH(QString, focus);
        TPrintTapeDialog dialog { PrintTapeChoice() };
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // A new PDF name, so accepting raises no question that would hold up the key press.
        ChoosePdf(dialog, "new.pdf");
        auto *widget = dialog.findChild<QWidget *>(focus);
        QVERIFY(widget);
        widget->setFocus();
        // Sent to the widget that really has the focus, which can differ from the one asked when
        // that passes its focus on. This needs the active window waited for above, or there would
        // be no focus widget.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        // The buttons remain children of the closed dialog, so their captions can still be read.
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            QVERIFY2(
                QRegularExpression("&[^&]").match(b->text()).hasMatch(), qPrintable(b->text()));
    }

    void pdfFileShownWithItsFullPath()
    {
        TPrintTapeDialog dialog { PrintTapeChoice() };
        dialog.show();
        auto *edit = dialog.findChild<QLineEdit *>("PdfFileEdit");
        // The default name is shown resolved against the current folder, before the user touches
        // anything.
        QCOMPARE(edit->text(), QDir(dir.path()).filePath("CALCULAT.PDF"));
        // All of it in view, not just its end.
        QVERIFY(edit->width() > edit->fontMetrics().horizontalAdvance(edit->text()));
        // "sub" does not exist and need not: the path is tidied as text, "sub/.." cancels out and
        // "tape.pdf" in the current folder remains.
        ChoosePdf(dialog, "sub/../tape.pdf");
        QCOMPARE(dialog.Choice().pdfFile, QDir(dir.path()).filePath("tape.pdf"));
        // An empty printer name marks the PDF choice.
        QVERIFY(dialog.Choice().printer.isEmpty());
    }

    void existingPdfReplacedOnlyWhenTheUserSaysSo_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("No keeps the dialog open") << "No" << false;
        QTest::newRow("Yes prints over it") << "Yes" << true;
    }
    void existingPdfReplacedOnlyWhenTheUserSaysSo()
    {
        QFETCH(QString, answer);
        QFETCH(bool, accepted);
        // Written under the relative name, which the current folder set in init turns into the
        // same file the dialog finds.
        QFile existing("old.pdf");
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("keep me");
        existing.close();

        TPrintTapeDialog dialog { PrintTapeChoice() };
        dialog.show();
        ChoosePdf(dialog, "old.pdf");
        const Answered box = PressOk(dialog, answer);
        QVERIFY(box.shown);
        // The question names the full path although only "old.pdf" was entered, so the user sees
        // which file would go.
        QVERIFY2(box.text.contains(QDir(dir.path()).filePath("old.pdf")), qPrintable(box.text));
        // "No" must return to the open dialog, not cancel it; "Yes" accepts and closes it.
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QCOMPARE(dialog.isVisible(), !accepted);
    }

    void newPdfAndAppendNeedNoQuestion()
    {
        TPrintTapeDialog dialog { PrintTapeChoice() };
        dialog.show();
        ChoosePdf(dialog, "new.pdf");
        // No box is expected. The answer "OK" is there so that an unexpected one with that button
        // is closed and fails the check instead of blocking the run.
        QVERIFY(!PressOk(dialog, "OK").shown);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // Appending to CALCULAT.TXT does not use the PDF file, whatever its name.
        TPrintTapeDialog append { PrintTapeChoice() };
        append.show();
        // An empty name is refused when printing to PDF, as unusablePdfNameSaysWhy shows, so
        // acceptance here means that the name was not looked at.
        ChoosePdf(append, "");
        append.findChild<QCheckBox *>("PrintToFileBox")->setChecked(true);
        QVERIFY(!PressOk(append, "OK").shown);
        QCOMPARE(append.result(), int(QDialog::Accepted));
    }

    // Blanks count as no name. "." resolves to the current folder, which exists but cannot be a
    // file, and "nowhere" is a folder that was never made.
    void unusablePdfNameSaysWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("says");
        QTest::newRow("empty") << ""
                               << "Enter the name of the PDF file";
        QTest::newRow("blanks") << "   "
                                << "Enter the name of the PDF file";
        QTest::newRow("a folder") << "."
                                  << "is a folder";
        QTest::newRow("missing folder") << "nowhere/tape.pdf"
                                        << "does not exist";
    }
    void unusablePdfNameSaysWhy()
    {
        QFETCH(QString, name);
        QFETCH(QString, says);
        TPrintTapeDialog dialog { PrintTapeChoice() };
        dialog.show();
        ChoosePdf(dialog, name);
        const Answered box = PressOk(dialog, "OK");
        QVERIFY(box.shown);
        QVERIFY2(box.text.contains(says), qPrintable(box.text));
        // After the message the dialog stays open and unaccepted, so the user can correct the
        // name.
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.result() != QDialog::Accepted);
    }
};

QTEST_MAIN(tst_TapePrint)
#include "tst_TapePrint.moc"
