// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/Showhelp.h"

#include "core/HelpFile.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <clocale>

namespace {

// The build has to define QUANTORA_FIXTURES as a string literal. kDataDir is derived from it, so
// it must stay below this line to be initialised after it.
const std::string kFixtures = QUANTORA_FIXTURES;
const std::string kDataDir = kFixtures + "/../../data";

// Returns one entry per paragraph, empty ones included. A line that is wrapped on screen still
// counts once.
QStringList Blocks(const QPlainTextEdit *memo)
{
    QStringList blocks;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
        blocks << b.text();
    return blocks;
}

// Every topic of the shipped file, by its section lines.
QStringList Topics()
{
    QFile file(QString::fromStdString(kDataDir + "/CALC.ELP"));
    // An unreadable file gives an empty list, which shippedTopicsFitTheMemoWithoutWrapping
    // rejects, so a wrong path cannot pass as "nothing to check".
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList topics;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // For "[=!]" the closing bracket is at index 3, so two characters are taken from index 1:
        // "=!".
        if (line.startsWith('['))
            topics << QString::fromLatin1(line.mid(1, line.indexOf(']') - 1));
    }
    return topics;
}

} // namespace

// Checks the help window built directly, in layout, loading and line width, and once through
// ShowHelpTopic, which runs it modally. The tests share no state.
class TestHelpWindow : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void memoHoldsFiftyOneLines_data();
    void memoHoldsFiftyOneLines();
    void showHelpTopicRunsModallyAndDestroysTheWindow();
    void shippedTopicsFitTheMemoWithoutWrapping();
};

void TestHelpWindow::layout()
{
    THelpForm form(nullptr);
    QCOMPARE(form.windowTitle(), QString("Help"));
    QCOMPARE(form.size(), QSize(352, 219));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(form.minimumSize(), form.maximumSize());

    auto *memo = form.findChild<QPlainTextEdit *>("HelpMemo");
    QVERIFY(memo);
    QCOMPARE(memo->geometry(), QRect(0, 0, 350, 180));
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->font().pixelSize(), 13);

    auto *ok = form.findChild<QPushButton *>("HelpOK");
    QVERIFY(ok);
    QCOMPARE(ok->geometry(), QRect(138, 188, 73, 25));
    QCOMPARE(ok->text(), QString("OK"));
    QVERIFY(ok->isDefault());
}

void TestHelpWindow::memoHoldsFiftyOneLines_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QStringList>("filled"); // the non-empty lines after the header, by key

    QTest::newRow("keys 1, 3 and 50 only")
        << "/help/sparse.elp"
        << "Sparse" << QStringList { "1=first", "3=third", "50=last" };
    QTest::newRow("missing file") << "/help/absent.elp"
                                  << "Log" << QStringList {};
    QTest::newRow("topic not in the file") << "/help/sparse.elp"
                                           << "x^y" << QStringList {};
}

void TestHelpWindow::memoHoldsFiftyOneLines()
{
    QFETCH(QString, file);
    QFETCH(QString, topic);
    QFETCH(QStringList, filled);
    THelpForm form(nullptr);
    form.LoadTopic(kFixtures + file.toStdString(), topic.toStdString());
    const QStringList blocks = Blocks(form.findChild<QPlainTextEdit *>("HelpMemo"));
    // The header and 50 numbered lines, even when the file or the topic is missing.
    QCOMPARE(blocks.size(), 51);
    QCOMPARE(blocks[0], "*** " + topic + " ***");
    QStringList expected(50);
    // Keys count from 1 and the list from 0: "3=third" fills expected[2], and the keys not named
    // stay empty.
    for (const QString &entry : filled)
        expected[entry.section('=', 0, 0).toInt() - 1] = entry.section('=', 1);
    QCOMPARE(blocks.mid(1), expected);
}

void TestHelpWindow::showHelpTopicRunsModallyAndDestroysTheWindow()
{
    QWidget owner;
    owner.show();
    QStringList seen;
    QString title;
    QWidget *modalOwner = nullptr;
    // Polls, so the test fails rather than hangs if the window never shows.
    QTimer closer;
    // ShowHelpTopic blocks until the window closes, so this has to run from its event loop.
    connect(&closer, &QTimer::timeout, this, [&] {
        auto *form = qobject_cast<THelpForm *>(QApplication::activeModalWidget());
        if (!form)
            return;
        closer.stop();
        // Copied out now, because the window no longer exists once ShowHelpTopic returns.
        seen = Blocks(form->findChild<QPlainTextEdit *>("HelpMemo"));
        title = form->windowTitle();
        modalOwner = form->parentWidget();
        QTest::mouseClick(form->findChild<QPushButton *>("HelpOK"), Qt::LeftButton);
    });
    closer.start(10);
    // Closes whatever is modal after five seconds; seen is then still empty if the help window
    // never came up, and the test fails with a message.
    QTimer::singleShot(5000, &owner, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    ShowHelpTopic(&owner, kDataDir, "=!");

    QVERIFY2(!seen.isEmpty(), "the help window was not shown");
    QCOMPARE(title, QString("Help"));
    QCOMPARE(modalOwner, &owner);
    QCOMPARE(seen.size(), 51);
    QCOMPARE(seen[0], QString("*** =! ***"));
    QCOMPARE(seen[1], ToQString(ReadHelpTopic(HelpFilePath(kDataDir), "=!")[0]));
    // Without this, two empty texts would satisfy the comparison above.
    QVERIFY(!seen[1].isEmpty());
    // The window is created as a child of owner, so one that was merely hidden would still be
    // found here.
    QVERIFY(owner.findChildren<THelpForm *>().isEmpty());
}

// A wrapped line would push the topic's last lines out of the 50 the file can hold and
// look ragged; every shipped line fits the memo's width.
void TestHelpWindow::shippedTopicsFitTheMemoWithoutWrapping()
{
    const QStringList topics = Topics();
    QVERIFY(!topics.isEmpty());
    THelpForm form(nullptr);
    form.show();
    auto *memo = form.findChild<QPlainTextEdit *>("HelpMemo");
    const QFontMetrics metrics(memo->font());
    // The width left for text: the viewport, which already excludes the scroll bar, less the
    // document margin on both sides and the cursor.
    const int width = memo->viewport()->width()
        - 2 * static_cast<int>(memo->document()->documentMargin()) - memo->cursorWidth();
    for (const QString &topic : topics) {
        form.LoadTopic(HelpFilePath(kDataDir), topic.toStdString());
        for (const QString &line : Blocks(memo)) {
            QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(topic + ": " + line));
        }
    }
}

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QApplication app(argc, argv);
    TestHelpWindow test;
    // qExec returns the number of failed tests, so a failure gives a non-zero exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_HelpWindow.moc"
