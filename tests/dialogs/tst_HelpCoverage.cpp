// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped help file holds a topic of its own for every key of the window, in both
// Trig/Hyp modes, for the Help key and for every registered dialog, and no topic nothing
// shows. The topics come from the key table and the dialog registry, never from a list.
#include "core/HelpFile.h"
#include "core/KeyMap.h"
#include "dialogs/DialogRegistry.h"
#include "support/Files.h"

#include <QMap>
#include <QtTest>

#include <clocale>

namespace {

const QString kShipped = QStringLiteral(QUANTORA_FIXTURES "/../../data/CALC.ELP");

QString Text(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Every topic the program can show, each with what shows it.
QMap<QString, QString> ShownTopics()
{
    QMap<QString, QString> topics;
    for (const KeyRow &key : Keys()) {
        for (bool hyperbolic : { false, true }) {
            const std::string_view topic = KeyTopic(key, hyperbolic);
            if (!topic.empty() && !topics.contains(Text(topic)))
                topics[Text(topic)] = Text(key.control) + (hyperbolic ? " (Hyp)" : "");
        }
    }
    topics[Text(kHelpKeyTopic)] = "the Help key";
    for (const FinancialDialogRow &row : FinancialDialogs()) {
        if (!topics.contains(Text(row.HelpTopic())))
            topics[Text(row.HelpTopic())] = Text(row.FormName());
    }
    return topics;
}

QStringList FileSections()
{
    QStringList sections;
    for (const QByteArray &line : ReadFile(kShipped).split('\n')) {
        if (line.startsWith('['))
            sections << QString::fromLatin1(line.mid(1, line.indexOf(']') - 1));
    }
    return sections;
}

} // namespace

class TestHelpCoverage : public QObject
{
    Q_OBJECT

private slots:
    void everyShownTopicHasText_data()
    {
        QTest::addColumn<QString>("topic");
        const QMap<QString, QString> topics = ShownTopics();
        for (auto it = topics.begin(); it != topics.end(); ++it)
            QTest::newRow(qPrintable(it.value() + ": " + it.key())) << it.key();
    }
    void everyShownTopicHasText()
    {
        QFETCH(QString, topic);
        const std::vector<std::string> lines =
            ReadHelpTopic(kShipped.toStdString(), topic.toStdString());
        QVERIFY2(!lines.empty() && !lines[0].empty(),
            qPrintable("CALC.ELP has no text for \"" + topic + "\" (its first line is empty)"));
        // Looked up in upper case, as the reader must find it whatever the case.
        QVERIFY(ReadHelpTopic(kShipped.toStdString(), topic.toUpper().toStdString()) == lines);
        int filled = 0;
        for (const std::string &line : lines)
            filled += line.empty() ? 0 : 1;
        QVERIFY2(filled >= 5, qPrintable("\"" + topic + "\" is a topic of a few words"));
    }

    // A section nothing shows is a topic that lost its key, or one misspelt.
    void everySectionIsShown()
    {
        const QMap<QString, QString> topics = ShownTopics();
        QStringList stray;
        for (const QString &section : FileSections()) {
            if (!topics.contains(section))
                stray << section;
        }
        QVERIFY2(!FileSections().isEmpty(), "CALC.ELP not found or empty");
        QVERIFY2(stray.isEmpty(), qPrintable("no key or dialog shows: " + stray.join(", ")));
    }
};

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QApplication app(argc, argv);
    TestHelpCoverage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_HelpCoverage.moc"
