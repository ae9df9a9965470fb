// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog registry and the key table agree: every dialog key opens a registered dialog,
// every registered dialog has exactly one key whose help topic is the dialog's, and each
// form is what its row says.
#include "core/KeyMap.h"
#include "dialogs/DialogRegistry.h"
#include "support/RecordingHost.h"

#include <QtTest>

#include <clocale>

namespace {

// The length comes from the view, so the text need not end in a null character. Latin-1 turns each
// byte into one character.
QString Text(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

// Both tests run once per row of data: one goes from the key table to the registry, the other from
// the registry back to the keys, so an entry missing on either side shows up under its own name.
class TestDialogRegistry : public QObject
{
    Q_OBJECT

private slots:
    void everyDialogKeyHasItsRow_data()
    {
        QTest::addColumn<QString>("control");
        for (const KeyRow &key : Keys()) {
            // The tag is read as a C string, so unlike Text() this needs the view's characters to
            // end in a null.
            if (key.action == KeyAction::Dialog)
                QTest::newRow(key.control.data()) << Text(key.control);
        }
    }
    void everyDialogKeyHasItsRow()
    {
        QFETCH(QString, control);
        // Looked up again by name, so KeyNamed is tested along with the table it searches.
        const KeyRow *key = KeyNamed(control.toStdString());
        QVERIFY(key);
        const FinancialDialogRow *row = FinancialDialogFor(key->dialog);
        QVERIFY2(row, qPrintable(control + " opens a dialog the registry has no row for"));
        QVERIFY2(key->topic == row->HelpTopic(),
            qPrintable(QString("%1 shows help topic \"%2\", its dialog %3 \"%4\"")
                           .arg(control, Text(key->topic), Text(row->FormName()),
                               Text(row->HelpTopic()))));
    }

    void everyRowHasOneKeyAndIsItsForm_data()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < FinancialDialogs().size(); ++i)
            QTest::newRow(FinancialDialogs()[i].FormName().data()) << int(i);
    }
    void everyRowHasOneKeyAndIsItsForm()
    {
        QFETCH(int, index);
        const FinancialDialogRow &row = FinancialDialogs()[std::size_t(index)];
        const QString form = Text(row.FormName());
        // The names are collected, not just counted, so that a failure lists the keys that clash.
        QStringList keys;
        for (const KeyRow &key : Keys()) {
            if (key.action == KeyAction::Dialog && key.dialog == row.key)
                keys << Text(key.control);
        }
        QVERIFY2(keys.size() == 1,
            qPrintable(QString("%1 is opened by %2 keys (%3)")
                           .arg(form)
                           .arg(keys.size())
                           .arg(keys.join(", "))));
        // The count includes the row itself: a key of its own gives 1, one shared by two rows
        // gives 2.
        int sameKey = 0;
        for (const FinancialDialogRow &other : FinancialDialogs())
            sameKey += other.key == row.key ? 1 : 0;
        QVERIFY2(sameKey == 1, qPrintable(form + " shares its key with another row"));
        QVERIFY2(!row.Caption().empty() && !row.HelpTopic().empty(),
            qPrintable(form + " has no caption or no help topic"));

        // Declared before the dialog, so the dialog is destroyed while its host still exists.
        RecordingHost host;
        std::unique_ptr<DialogForm> dialog = row.make(host, nullptr);
        QCOMPARE(dialog->objectName(), form);
        QStringList faults;
        for (const std::string &fault : dialog->TableFaults())
            faults << QString::fromStdString(fault);
        QVERIFY2(faults.isEmpty(), qPrintable(form + ": " + faults.join("; ")));
        QCOMPARE(dialog->windowTitle(), Text(row.Caption()));
        dialog->ShowHelpTopic();
        // The host is new for each row, so the list must hold exactly this one topic; a second
        // help call would fail here too.
        QCOMPARE(host.helpTopics, std::vector<std::string> { std::string(row.HelpTopic()) });
    }
};

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QApplication app(argc, argv);
    TestDialogRegistry test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DialogRegistry.moc"
