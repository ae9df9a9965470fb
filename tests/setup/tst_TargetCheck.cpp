// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstallFiles.h"
#include "InstallPaths.h"
#include "PosixSystem.h"
#include "TargetCheck.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cstdint>
#include <set>

namespace {

// A file system of directories given by path, answers given in advance.
class FakeHost : public TargetHost
{
public:
    // Paths here must be in the form Trim gives, because lookups trim the asked path but not the
    // entries: "/disk" is found for "/disk/", while an entry stored as "/disk/" would never match.
    std::set<std::string> dirs;
    std::string source;
    bool canCreate = true;
    std::int64_t free = 1'000'000;
    // Confirm takes these from the front. Once the list is empty it returns false, so a question
    // the row did not plan for counts as a no.
    QStringList answers; // "yes"/"no", used in order
    // The calls that would speak to the user or change the disk leave a line here in the order
    // they happen; the look-ups leave none. The tests compare the whole list, so an extra, missing
    // or reordered call fails a row.
    QStringList log; // "error: ..." / "ask: ..." / "mkdir: ..."

    // Drops trailing slashes but stops at one character, so that the root stays "/" and does not
    // become empty: "/disk//" gives "/disk", "//" gives "/".
    static std::string Trim(std::string path)
    {
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    }
    bool DirectoryExists(const std::string &path) override { return dirs.count(Trim(path)) != 0; }
    bool SameDirectory(const std::string &a, const std::string &b) override
    {
        return Trim(a) == Trim(b);
    }
    // Logs the attempt before its outcome and with the path as it was passed, so a refused
    // creation shows up too. Only a success adds to dirs, and later calls then see the directory
    // as existing.
    bool CreateDirectory(const std::string &path) override
    {
        log << QString::fromStdString("mkdir: " + path);
        if (canCreate)
            dirs.insert(Trim(path));
        return canCreate;
    }
    // The path is ignored: one number stands for the whole file system, and a negative one plays
    // the part of a reading that failed.
    std::int64_t FreeSpace(const std::string &) override { return free; }
    void Error(const std::string &text) override
    {
        log << QString::fromStdString("error: " + text);
    }
    bool Confirm(const std::string &text) override
    {
        log << QString::fromStdString("ask: " + text);
        return !answers.isEmpty() && answers.takeFirst() == "yes";
    }
};

} // namespace

// Qt Test runs the private slots in the order declared. A slot with the suffix _data is no test of
// its own: it fills the table for the slot it is named after, which then runs once per row.
class TargetCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void parentDirectory_data();
    void parentDirectory();
    void checks_data();
    void checks();
    void freeSpaceIsSixtyFourBits();
    void freeSpaceIsWhatTheUserMayUse();
    void realSameDirectory();
};

void TargetCheckTest::parentDirectory_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parent"); // "-" for none

    QTest::newRow("below root") << "/QUANTORA"
                                << "/";
    QTest::newRow("trailing slash ignored") << "/QUANTORA/"
                                            << "/";
    QTest::newRow("root is its own parent") << "/"
                                            << "/";
    QTest::newRow("two levels") << "/a/b"
                                << "/a";
    QTest::newRow("two levels and slash") << "/a/b/"
                                          << "/a";
    QTest::newRow("relative has none") << "QUANTORA"
                                       << "-";
    QTest::newRow("relative with slash has none") << "a/b"
                                                  << "-";
    QTest::newRow("empty has none") << ""
                                    << "-";
}

// An empty optional is turned into "-" so that one string column can hold both outcomes; no row
// expects a parent that is really called "-".
void TargetCheckTest::parentDirectory()
{
    QFETCH(QString, path);
    QFETCH(QString, parent);
    const auto got = ParentDirectory(path.toStdString());
    QCOMPARE(got ? QString::fromStdString(*got) : QString("-"), parent);
}

void TargetCheckTest::checks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<bool>("canCreate");
    QTest::addColumn<qint64>("free");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("log");

    // Existing: /, /home, /home/u (the home), /home/u/QUANTORA, /disk (the source).
    const int copy = int(TargetVerdict::Copy);
    const int back = int(TargetVerdict::BackToDialog);
    const int quit = int(TargetVerdict::Quit);
    const QString invalid = "error: The path you specified is not valid . . .";
    const QString same = "error: The source and destination directories cannot be the same!";
    const qint64 enough = 50000;

    // Each row gives the text entered, the answers, whether creation works, the free bytes, and
    // then the expected verdict, target and log. Here the parent /home/u exists and the directory
    // does not, so it is created without a question.
    QTest::newRow("new directory is created")
        << "/home/u/NEW"
        << "" << true << enough << copy << "/home/u/NEW" << QStringList { "mkdir: /home/u/NEW" };
    QTest::newRow("home shorthand")
        << "~/NEW"
        << "" << true << enough << copy << "/home/u/NEW" << QStringList { "mkdir: /home/u/NEW" };
    QTest::newRow("home itself asks") << "~"
                                      << "yes" << true << enough << copy << "/home/u"
                                      << QStringList { "ask: /home/u already exits. Proceed?" };
    // The parent /home/u/NEW is not among the existing directories. Only the error may be logged:
    // a "mkdir" line would mean that the parent was checked too late.
    QTest::newRow("missing parent, nothing created")
        << "/home/u/NEW/SUB"
        << "" << true << enough << back << "/home/u/NEW/SUB" << QStringList { invalid };
    QTest::newRow("relative name")
        << "QUANTORA"
        << "" << true << enough << back << "QUANTORA" << QStringList { invalid };
    // Only a tilde alone or one followed by a slash stands for the home directory. This text is
    // left as it is and refused like any other path that does not start at the root.
    QTest::newRow("other user's tilde is relative")
        << "~root/x"
        << "" << true << enough << back << "~root/x" << QStringList { invalid };
    QTest::newRow("empty") << ""
                           << "" << true << enough << back << "" << QStringList { invalid };
    // The root is an existing directory as well, yet the log must hold only the root question and
    // not the one about existing directories after it.
    QTest::newRow("root, yes") << "/"
                               << "yes" << true << enough << copy << "/"
                               << QStringList { "ask: / is the root directory. Proceed?" };
    QTest::newRow("root, no") << "/"
                              << "no" << true << enough << back << "/"
                              << QStringList { "ask: / is the root directory. Proceed?" };
    // /disk exists too, but being the source outranks that: there is an error and no question, so
    // the user cannot agree to copy the source onto itself.
    QTest::newRow("source directory")
        << "/disk"
        << "" << true << enough << back << "/disk" << QStringList { same };
    // The comparison looks past the trailing slash, while the target comes back exactly as
    // entered, slash included.
    QTest::newRow("source with slash")
        << "/disk/"
        << "" << true << enough << back << "/disk/" << QStringList { same };
    QTest::newRow("exists, yes") << "/home/u/QUANTORA"
                                 << "yes" << true << enough << copy << "/home/u/QUANTORA"
                                 << QStringList { "ask: /home/u/QUANTORA already exits. Proceed?" };
    QTest::newRow("exists, no") << "/home/u/QUANTORA"
                                << "no" << true << enough << back << "/home/u/QUANTORA"
                                << QStringList { "ask: /home/u/QUANTORA already exits. Proceed?" };
    QTest::newRow("cannot create") << "/home/u/NEW"
                                   << "" << false << enough << back << "/home/u/NEW"
                                   << QStringList { "mkdir: /home/u/NEW",
                                          "error: Cannot create /home/u/NEW. Invalid path . . ." };
    // Free space is 49999 against the 50000 required. The check comes after the directory is made,
    // hence the "mkdir" line before the error, and it ends the setup where the other refusals
    // return to the dialog. The rows with exactly 50000 pass.
    QTest::newRow("one byte short quits, directory stays")
        << "/home/u/NEW"
        << "" << true << enough - 1 << quit << "/home/u/NEW"
        << QStringList { "mkdir: /home/u/NEW",
               "error: Quantora requires at least 50000 bytes of disk space.  Be sure that you "
               "have at least 50000  bytes free and rerun SETUP." };
    // -1 is what FreeBytesAt gives when it cannot read the file system. It is compared like any
    // count and so falls short of 50000, after the question about the existing directory has been
    // answered.
    QTest::newRow("unknown free space counts as none")
        << "/home/u/QUANTORA"
        << "yes" << true << qint64(-1) << quit << "/home/u/QUANTORA"
        << QStringList { "ask: /home/u/QUANTORA already exits. Proceed?",
               "error: " + QString::fromStdString(FreeSpaceMessage(enough)) };
    // The cast on the first factor makes the whole product 64 bits wide; 5 * 1024 * 1024 * 1024 in
    // plain int would overflow.
    QTest::newRow("more than 2 GiB free") << "/home/u/NEW"
                                          << "" << true << qint64(5) * 1024 * 1024 * 1024 << copy
                                          << "/home/u/NEW" << QStringList { "mkdir: /home/u/NEW" };
}

void TargetCheckTest::checks()
{
    QFETCH(QString, text);
    QFETCH(QString, answers);
    QFETCH(bool, canCreate);
    QFETCH(qint64, free);
    QFETCH(int, verdict);
    QFETCH(QString, target);
    QFETCH(QStringList, log);

    FakeHost host;
    host.dirs = { "/", "/home", "/home/u", "/home/u/QUANTORA", "/disk" };
    host.canCreate = canCreate;
    host.free = free;
    // Skipping empty parts turns "" into an empty list, not into a list with one empty answer.
    host.answers = answers.split(',', Qt::SkipEmptyParts);
    // The 50000 must stay equal to "enough" in checks_data, since the rows place their free space
    // exactly at that limit or one byte below it.
    const auto result = CheckTarget(text.toStdString(), "/home/u", "/disk", 50000, host);
    // The log is compared first because QCOMPARE leaves the function on a mismatch, and the list
    // of calls says more about what went wrong than a bare verdict number.
    QCOMPARE(host.log, log);
    QCOMPARE(int(result.verdict), verdict);
    QCOMPARE(QString::fromStdString(result.target), target);
}

void TargetCheckTest::freeSpaceIsSixtyFourBits()
{
    // 3 GiB in 4 KiB blocks: a 32-bit signed count would be negative.
    QCOMPARE(FreeBytes(786432, 4096), qint64(3) * 1024 * 1024 * 1024);
    // The product does not fit in 64 bits; the result must stop at the largest signed value and
    // not wrap to a small or negative one.
    QCOMPARE(FreeBytes(UINT64_MAX, 4096), INT64_MAX);
    QCOMPARE(FreeBytesAt("/no/such/directory"), -1);
    QVERIFY(FreeBytesAt(QDir::tempPath().toStdString()) > 0);
}

// What stat reports as available to an unprivileged user, not the blocks kept for root: on a
// file system with a reserve (ext4's 5 %) the two differ by far more than the writes of the
// moment between the two readings.
void TargetCheckTest::freeSpaceIsWhatTheUserMayUse()
{
    const QString dir = QDir::currentPath();
    QProcess stat;
    // With -f, stat describes the file system: %a is the blocks an ordinary user may take, %f all
    // free blocks and %S the block size that both are counted in.
    stat.start("stat", { "-f", "-c", "%a %f %S", dir });
    QVERIFY(stat.waitForFinished(10000));
    const QStringList fields = QString::fromLatin1(stat.readAllStandardOutput()).split(' ');
    // This also guards the indexing below: if stat printed something else, the test ends here.
    QCOMPARE(fields.size(), 3);
    const qint64 available = fields[0].toLongLong() * fields[2].toLongLong();
    const qint64 reserve =
        (fields[1].toLongLong() - fields[0].toLongLong()) * fields[2].toLongLong();
    const qint64 counted = FreeBytesAt(dir.toStdString());
    // A quarter of the reserve, but at least 64 MiB, is allowed for writes between the two
    // readings. With 4 GiB reserved the slack is 1 GiB, so a count that wrongly included the
    // reserve would be off by 4 GiB and fail. Where the reserve is under 64 MiB the two counts are
    // too close to tell apart.
    const qint64 slack = std::max<qint64>(reserve / 4, 64 * 1024 * 1024);
    QVERIFY2(std::abs(counted - available) < slack,
        qPrintable(QString("%1 bytes counted free, %2 available to the user, %3 kept for root")
                       .arg(counted)
                       .arg(available)
                       .arg(reserve)));
}

void TargetCheckTest::realSameDirectory()
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a");
    QVERIFY(QDir().mkdir(a));
    QVERIFY(QDir().mkdir(dir.filePath("b")));
    // The link gives the same directory a second path, so comparing the path texts alone could not
    // pass the check that follows.
    QVERIFY(QFile::link(a, dir.filePath("link")));
    QVERIFY(SameDirectoryAt(a.toStdString(), dir.filePath("link/").toStdString()));
    QVERIFY(SameDirectoryAt(a.toStdString() + "/", a.toStdString()));
    QVERIFY(!SameDirectoryAt(a.toStdString(), dir.filePath("b").toStdString()));
    // A directory that does not exist is the same as no other; the comparison has to answer false
    // and not fail.
    QVERIFY(!SameDirectoryAt(a.toStdString(), dir.filePath("missing").toStdString()));
}

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QCoreApplication app(argc, argv);
    TargetCheckTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TargetCheck.moc"
