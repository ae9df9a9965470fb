// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TapeFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Binary mode keeps CR LF from being translated on platforms that do so. A file that cannot be
// opened reads as an empty string, so a test that must tell absent from empty has to check for
// existence separately.
std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Replaces what was there. The temporary stream is destroyed at the end of the statement, which
// flushes and closes the file before the test goes on.
void WriteAll(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The real file system, except that one fopen mode always fails.
class FailingMode : public TapeFileOps
{
public:
    // The mode is matched as a whole string: "wb" blocks that mode alone and lets an "ab" open
    // through.
    explicit FailingMode(std::string mode)
        : failMode(std::move(mode))
    {
    }
    // The real size is passed on, so the decision to empty the file is made as in normal use and
    // only the open goes wrong.
    std::optional<std::uintmax_t> ExistingSize(const std::string &path) override
    {
        return SystemTapeFileOps().ExistingSize(path);
    }
    bool Exists(const std::string &path) override { return SystemTapeFileOps().Exists(path); }
    std::FILE *Open(const std::string &path, const char *mode) override
    {
        // Compares the characters, since failMode is a std::string. Returning before the real open
        // matters for "wb", which would already have cut the file to zero length.
        return failMode == mode ? nullptr : SystemTapeFileOps().Open(path, mode);
    }
    std::string failMode;
};

} // namespace

// The tests share one temporary folder, which is deleted along with this object, and one file name
// in it. They stay independent because init() clears that name.
class TstTapeFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::string Path() const { return dir.filePath("CALCULAT.TXT").toStdString(); }

private slots:
    // Qt Test calls this before each test and before each data row. Removing a file that is not
    // there merely returns false. It does not remove a folder, which is why cannotOpen cleans up
    // its own.
    void init() { QFile::remove(dir.filePath("CALCULAT.TXT")); }

    void createsAndAppendsWithCrLf()
    {
        auto &ops = SystemTapeFileOps();
        // The byte 0xB2 is not valid UTF-8 on its own, so any text conversion on the way to the
        // file would show up in the comparison.
        const std::vector<std::string> tape = { "2", "+", "3", "= 5", "x\xB2" };
        QVERIFY(AppendToTapeFile(ops, Path(), tape, false).Ok());
        QCOMPARE(ReadAll(Path()), std::string("2\r\n+\r\n3\r\n= 5\r\nx\xB2\r\n"));
        // The second call must continue after the last CR LF: the tape appears twice, with no
        // separator and nothing lost.
        QVERIFY(AppendToTapeFile(ops, Path(), tape, false).Ok());
        QCOMPARE(ReadAll(Path()),
            std::string("2\r\n+\r\n3\r\n= 5\r\nx\xB2\r\n2\r\n+\r\n3\r\n= 5\r\nx\xB2\r\n"));
    }

    void emptyTapeStillCreatesTheFile()
    {
        QVERIFY(AppendToTapeFile(SystemTapeFileOps(), Path(), {}, true).Ok());
        // ReadAll would also return an empty string for an absent file, so existence is checked
        // first.
        QVERIFY(QFile::exists(dir.filePath("CALCULAT.TXT")));
        QCOMPARE(ReadAll(Path()), std::string());
    }

    void sizeLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("largeFlag");
        QTest::addColumn<bool>("emptied");
        // The file is emptied when the flag is on and its size is above 125000. At exactly 125000
        // it is still appended to.
        QTest::newRow("exactly the limit, flag on: appended") << 125000 << true << false;
        // Without the flag the size does not matter.
        QTest::newRow("one over, flag off: appended") << 125001 << false << false;
        QTest::newRow("one over, flag on: emptied") << 125001 << true << true;
        QTest::newRow("small, flag on: appended") << 10 << true << false;
    }

    void sizeLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, largeFlag);
        QFETCH(bool, emptied);
        const std::string before(static_cast<std::size_t>(size), 'a');
        WriteAll(Path(), before);
        QVERIFY(AppendToTapeFile(SystemTapeFileOps(), Path(), { "7" }, largeFlag).Ok());
        // Emptying is followed by the normal write, so the new line is there in both cases: either
        // alone or after the old bytes.
        QCOMPARE(ReadAll(Path()), emptied ? std::string("7\r\n") : before + "7\r\n");
    }

    void largeFlagAtActivation_data()
    {
        QTest::addColumn<int>("size"); // -1: no file
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("expected");
        // With no file to measure, the flag keeps the value passed in.
        QTest::newRow("no file keeps off") << -1 << false << false;
        QTest::newRow("no file keeps on") << -1 << true << true;
        // In this row and the next, current is the opposite of expected, so handing current back
        // unchanged would fail.
        QTest::newRow("125000 is not large") << 125000 << true << false;
        QTest::newRow("125001 is large") << 125001 << false << true;
    }

    void largeFlagAtActivation()
    {
        QFETCH(int, size);
        QFETCH(bool, current);
        QFETCH(bool, expected);
        // For -1 nothing needs doing, as init() has already removed the file.
        if (size >= 0)
            WriteAll(Path(), std::string(static_cast<std::size_t>(size), 'b'));
        QCOMPARE(TapeFileLargeFlag(SystemTapeFileOps(), Path(), current), expected);
    }

    void cannotOpen()
    {
        // A folder bearing the file's name exists but cannot be opened for writing. Unlike
        // permission bits, this also stops root.
        QVERIFY(QDir(dir.path()).mkdir("CALCULAT.TXT"));
        auto result = AppendToTapeFile(SystemTapeFileOps(), Path(), { "1" }, false);
        QCOMPARE(result.status, TapeFileStatus::CannotOpen);
        QCOMPARE(result.message, "Error. Cannot open file " + Path() + ".");
        // init() cannot remove a folder, so leaving it would make the following tests fail.
        QDir(dir.path()).rmdir("CALCULAT.TXT");
    }

    void cannotCreate()
    {
        // The parent folder does not exist, so the file can be neither found nor made. A path that
        // exists and will not open gives CannotOpen instead.
        const std::string missing = dir.filePath("missing/CALCULAT.TXT").toStdString();
        auto result = AppendToTapeFile(SystemTapeFileOps(), missing, { "1" }, false);
        QCOMPARE(result.status, TapeFileStatus::CannotCreate);
        QCOMPARE(result.message, "Error. Cannot create file " + missing + ".");
    }

    void cannotEmptyWritesNothing()
    {
        const std::string before(125001, 'c');
        WriteAll(Path(), before);
        FailingMode ops("wb");
        auto result = AppendToTapeFile(ops, Path(), { "1" }, true);
        QCOMPARE(result.status, TapeFileStatus::CannotEmpty);
        QCOMPARE(result.message, "Error. Cannot empty file " + Path() + ".");
        // A failed emptying must stop the whole operation. Going on to append would make an
        // oversized file larger still.
        QCOMPARE(ReadAll(Path()), before);
    }

    // The folder a program started from the desktop or by D-Bus activation runs in ("/"), or
    // one the user may not write, sends the file to the home folder.
    void pathFollowsTheCurrentFolder_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("writable folder") << "/work/x" << true << "/home/ann"
                                         << "/work/x/CALCULAT.TXT";
        // "/" is turned down even when it is writable.
        QTest::newRow("root folder, writable as root") << "/" << true << "/root"
                                                       << "/root/CALCULAT.TXT";
        // The slash that ends the home folder is not doubled in the result.
        QTest::newRow("unwritable folder") << "/usr/bin" << false << "/home/ann/"
                                           << "/home/ann/CALCULAT.TXT";
        QTest::newRow("current folder unknown") << "" << false << "/home/ann"
                                                << "/home/ann/CALCULAT.TXT";
        // Without a home there is nowhere better, so the current folder is used although it is not
        // writable.
        QTest::newRow("no home: the current folder") << "/usr/bin" << false << ""
                                                     << "/usr/bin/CALCULAT.TXT";
    }
    void pathFollowsTheCurrentFolder()
    {
        QFETCH(QString, current);
        QFETCH(bool, writable);
        QFETCH(QString, home);
        QFETCH(QString, expected);
        // Writability is passed in as a plain value, so the rows can name folders that need not
        // exist on the test machine.
        QCOMPARE(QString::fromStdString(
                     TapeFilePath(current.toStdString(), writable, home.toStdString())),
            expected);
    }

    void writeErrorIsReported()
    {
        if (!QFile::exists("/dev/full"))
            QSKIP("no /dev/full");
        // /dev/full opens normally and refuses the data with ENOSPC. Two short lines fit in the
        // stdio buffer, so the error may appear only at the flush or close, whose result therefore
        // counts.
        auto result = AppendToTapeFile(SystemTapeFileOps(), "/dev/full", { "1", "2" }, false);
        QCOMPARE(result.status, TapeFileStatus::WriteFailed);
        QCOMPARE(result.message, std::string(std::strerror(ENOSPC)));
    }

    void splitSelection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("part of one line") << "= 5" << QStringList { "= 5" };
        QTest::newRow("starts and ends inside lines") << "5\n+\n3" << QStringList { "5", "+", "3" };
        // CR LF is one break and not two, or an empty line would appear between a and b.
        QTest::newRow("CR LF and lone CR") << "a\r\nb\rc" << QStringList { "a", "b", "c" };
        // A break ends a line and does not begin another, whereas two breaks in a row, as below,
        // do enclose an empty one.
        QTest::newRow("trailing break adds no line") << "a\n" << QStringList { "a" };
        QTest::newRow("empty lines kept") << "a\n\nb" << QStringList { "a", "", "b" };
    }

    void splitSelection()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QStringList got;
        for (const auto &line : SplitTapeText(text.toStdString()))
            got << QString::fromStdString(line);
        QCOMPARE(got, lines);
    }
};

QTEST_GUILESS_MAIN(TstTapeFile)
#include "tst_TapeFile.moc"
