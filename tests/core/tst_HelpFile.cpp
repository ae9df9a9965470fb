// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HelpFile.h"

#include "core/ProfileFile.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

namespace {

// QUANTORA_FIXTURES must be a macro that expands to a string literal, because it is joined to the
// text after it at compile time.
const QString kSparse = QStringLiteral(QUANTORA_FIXTURES "/help/sparse.elp");
// The path climbs two levels from the fixtures, so the last test checks the data file itself and
// not a copy.
const QString kShipped = QStringLiteral(QUANTORA_FIXTURES "/../../data/CALC.ELP");

} // namespace

// Checks how help topics are read from an ini-like file and that the shipped help file keeps to
// the format the reader expects. ReadHelpTopic gives fifty lines placed by their key number, and
// HelpWindowLines puts a title line before them, so a caller gets the same number of lines even
// from a file that cannot be used. Small files are written into temporary directories, while the
// others come from the source tree.
class TestHelpFile : public QObject
{
    Q_OBJECT

private slots:
    void pathIsBesideTheProgram();
    void topicLinesKeepTheirKeyPositions();
    void headerLineComesFirst();
    void longLinesAreCut();
    void unusableFilesGiveEmptyLines_data();
    void unusableFilesGiveEmptyLines();
    void shippedFileFormat();
};

void TestHelpFile::pathIsBesideTheProgram()
{
    QCOMPARE(HelpFilePath("/opt/quantora"), std::string("/opt/quantora/CALC.ELP"));
    // A slash at the end of the directory must not be doubled.
    QCOMPARE(HelpFilePath("/opt/quantora/"), std::string("/opt/quantora/CALC.ELP"));
}

void TestHelpFile::topicLinesKeepTheirKeyPositions()
{
    // Section and key names in another case are found; "01", "51" and a later section of
    // the same name are not read; a second key "1" does not replace the first.
    const std::vector<std::string> lines = ReadHelpTopic(kSparse.toStdString(), "SPARSE");
    QCOMPARE(lines.size(), std::size_t(50));
    // Key n lands at index n - 1, so "3" fills index 2 and "50" index 49. Keys the section lacks
    // leave empty strings, which the vector starts out with.
    std::vector<std::string> expected(50);
    expected[0] = "first";
    expected[2] = "third";
    expected[49] = "last";
    QVERIFY(lines == expected);
}

void TestHelpFile::headerLineComesFirst()
{
    const std::vector<std::string> lines = HelpWindowLines(kSparse.toStdString(), "Other");
    // One title and fifty topic lines. The title moves the rest by one, so here key n is at index
    // n.
    QCOMPARE(lines.size(), std::size_t(51));
    QCOMPARE(lines[0], std::string("*** Other ***"));
    QCOMPARE(lines[1], std::string("not this one"));
    QCOMPARE(lines[50], std::string());
}

void TestHelpFile::longLinesAreCut()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("CALC.ELP");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The long text has key 2 and is therefore looked up at index 1, where 255 of its 300
    // characters must remain.
    file.write("[Log]\r\n2=" + QByteArray(300, 'x') + "\r\n");
    file.close();
    const std::vector<std::string> lines = ReadHelpTopic(path.toStdString(), "Log");
    QCOMPARE(lines[1], std::string(255, 'x'));
}

void TestHelpFile::unusableFilesGiveEmptyLines_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("directory");
    QTest::addColumn<QString>("topic");

    // A null content means that no file is created at all. The directory row also has null
    // content, but its flag is tested first.
    QTest::newRow("missing file") << QString() << false << "Log";
    QTest::newRow("directory at the path") << QString() << true << "Log";
    // The bytes hold an unclosed "[Log" and a line "1=x", which must not be taken for a section
    // with a first line.
    static const char binary[] = "\x7f"
                                 "ELF\x02\x01\x01\0\0[Log\0\x03=\xff\xfe\n1=x";
    // The length is passed because the array contains zero bytes, at which a plain C string would
    // end. The 1 taken off is the terminator.
    QTest::newRow("binary") << QString::fromLatin1(binary, sizeof binary - 1) << false << "Log";
    QTest::newRow("topic without section") << "[Ln]\r\n1=natural\r\n" << false << "Log";
    QTest::newRow("empty topic string") << "[Ln]\r\n1=natural\r\n" << false << "";
}

void TestHelpFile::unusableFilesGiveEmptyLines()
{
    QFETCH(QString, content);
    QFETCH(bool, directory);
    QFETCH(QString, topic);
    QTemporaryDir dir;
    const QString path = dir.filePath("CALC.ELP");
    if (directory) {
        QVERIFY(QDir(dir.path()).mkdir("CALC.ELP"));
    } else if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // toLatin1 reverses fromLatin1 byte for byte, so the binary row reaches the disk
        // unchanged.
        file.write(content.toLatin1());
    }
    const std::vector<std::string> lines = HelpWindowLines(path.toStdString(), topic.toStdString());
    QCOMPARE(lines.size(), std::size_t(51));
    // For the empty topic the title is the two halves joined, with two blanks between the stars.
    QCOMPARE(lines[0], "*** " + topic.toStdString() + " ***");
    for (std::size_t i = 1; i < lines.size(); ++i)
        QVERIFY2(lines[i].empty(), lines[i].c_str());
}

// One section per topic, numbered keys 1..n without gaps (a gap or a key beyond 50 would be
// a line silently lost), CR LF line ends and Windows-1252 text.
void TestHelpFile::shippedFileFormat()
{
    const QByteArray bytes = ReadFile(kShipped);
    // Without this check an empty result would pass the counts below as 0 equal to 0.
    QVERIFY(!bytes.isEmpty());
    // Together the two counts prove that no LF stands without its CR and no CR without its LF.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    // Windows-1252 assigns no character to these five bytes.
    for (const char undefined : { '\x81', '\x8d', '\x8f', '\x90', '\x9d' })
        QVERIFY(!bytes.contains(undefined));
    // UTF-8 by mistake shows as a lead byte followed by a continuation byte.
    QVERIFY(!QRegularExpression("[\\x{c2}\\x{c3}][\\x{80}-\\x{bf}]")
                 .match(QString::fromLatin1(bytes))
                 .hasMatch());

    QStringList sections;
    for (const QByteArray &line : bytes.split('\n')) {
        // For "[Log]" the bracket is at index 4, so three characters are taken from index 1.
        if (line.startsWith('['))
            sections << QString::fromLatin1(line.mid(1, line.indexOf(']') - 1));
    }
    QVERIFY(!sections.isEmpty());
    // A set drops repeats, so equal sizes mean unique names. A second section of the same name
    // would never be read.
    QCOMPARE(QSet<QString>(sections.begin(), sections.end()).size(), sections.size());

    for (const QString &section : sections) {
        const auto entries = ProfileFile(kShipped.toStdString()).ReadSection(section.toStdString());
        QVERIFY2(!entries.empty() && entries.size() <= 50, qPrintable(section));
        // Keys are compared as text and in file order, so a gap, a swapped pair or a key written
        // "01" fails.
        for (std::size_t i = 0; i < entries.size(); ++i)
            QVERIFY2(entries[i].first == std::to_string(i + 1), qPrintable(section));
    }
}

QTEST_GUILESS_MAIN(TestHelpFile)
#include "tst_HelpFile.moc"
