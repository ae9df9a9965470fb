// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCopy.h"
#include "PosixSystem.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <clocale>
#include <sys/stat.h>

namespace {

// Runs the file copying of the setup program on real temporary folders. RecordingHost stands in
// for the setup screen and keeps what the copier tells it; CountingApi passes reads and writes on
// to the real file system and can shorten or refuse writes. A copying test fills a source folder
// with WriteFile, calls RunCopyStep or CopyOneFile, and compares the result, the recorded events
// and gauges and the folders' contents. RunCopyStep needs the sizes from InstallFileSizes first.
// The functions ending in _data supply rows to the test of the same name, which Qt runs once for
// each row.
class RecordingHost : public CopyHost
{
public:
    QStringList events;
    QList<int> fileGauge;
    QList<int> totalGauge;
    int paused = 0;

    void SetMessage(const std::string &text) override
    {
        // The padding is checked and then cut off, so the expected events hold just the words.
        // QVERIFY2 returns from this method alone: a message without the padding fails the test
        // and is not added to events.
        const std::string spaces(128, ' ');
        QVERIFY2(text.rfind(spaces, 0) == 0, "message without its 128 spaces");
        events << QString::fromStdString("message: " + text.substr(128));
    }
    void SetCopyText(const std::string &text) override
    {
        events << QString::fromStdString("label: " + text);
    }
    void ShowCopyDialog() override { events << "show"; }
    // File percentages stay out of events, because their number depends on how many blocks a file
    // has; the order checked in wholeStep would otherwise change with the buffer size.
    void SetFileGauge(int percent) override { fileGauge << percent; }
    void SetTotalGauge(int percent) override
    {
        // Kept twice: the list gives the bare numbers, the event fixes where the step falls among
        // labels, messages and pauses.
        totalGauge << percent;
        events << QString("total %1").arg(percent);
    }
    void Pause(int seconds) override
    {
        // Nothing sleeps here. The seconds are only added up, so the pauses of a whole step cost
        // the test no time.
        paused += seconds;
        events << QString("pause %1").arg(seconds);
    }
    // Answers yes from the given call on (counting from 1); -1 never.
    int abortAtCall = -1;
    int abortCalls = 0;
    bool AbortRequested() override
    {
        // Counted before the answer is given, so the first yes comes at call abortAtCall itself.
        // With abortAtCall 2 the answers are no, yes, yes, and abortCalls tells a test whether the
        // copier asked again after a yes.
        ++abortCalls;
        return abortAtCall >= 0 && abortCalls >= abortAtCall;
    }
};

// The real file system, counting reads and optionally failing writes.
class CountingApi : public PosixFileApi
{
public:
    int reads = 0;
    long writeLimit = -1; // bytes accepted before writes report a full disk
    std::size_t mostPerWrite = 0; // bytes one write takes at most, as a pipe or NFS may; 0 all
    long written = 0;

    long Read(int handle, char *buffer, std::size_t size) override
    {
        ++reads;
        return PosixFileApi::Read(handle, buffer, size);
    }
    long Write(int handle, const char *buffer, std::size_t size) override
    {
        // With a limit of 6000 and blocks of 4096, the first write passes whole, the second is cut
        // to the 1904 bytes left, and the next one gets -ENOSPC. A refusal is a negative errno
        // value, not -1 with errno set.
        if (writeLimit >= 0) {
            const long room = writeLimit - written;
            if (room <= 0)
                return -ENOSPC;
            size = std::min<std::size_t>(size, static_cast<std::size_t>(room));
        }
        if (mostPerWrite > 0)
            size = std::min(size, mostPerWrite);
        const long put = PosixFileApi::Write(handle, buffer, size);
        // Counts what the real write took, not what was asked for. A negative result is an error
        // and must not lower the count.
        if (put > 0)
            written += put;
        return put;
    }
};

// Repeats the letters a to z, so lost or displaced bytes show up when contents are compared. Empty
// permissions leave the mode a new file gets, which has no execute bits. A failed check returns
// from this helper only; the calling test goes on with the failure recorded.
void WriteFile(const QString &path, qsizetype size, QFile::Permissions permissions = {})
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    QCOMPARE(file.write(bytes), size);
    file.close();
    if (permissions)
        QVERIFY(file.setPermissions(permissions));
}

// Every entry, hidden ones included, so a temporary file left behind shows.
QStringList Entries(const QString &dir)
{
    // QDir::System is what brings dangling links into the list. Sorting by name makes the result
    // comparable with a fixed list.
    return QDir(dir).entryList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class FileCopyTest : public QObject
{
    Q_OBJECT

private slots:
    void installationSize();
    void wholeStep();
    void perFileGauge_data();
    void perFileGauge();
    void failureStopsCopying_data();
    void failureStopsCopying();
    void fullDiskIsAnError();
    void shortWritesCopyEveryByte();
    void linksInTheTargetAreReplaced();
    void replacesARunningProgram();
    void abortStopsAfterTheBlock_data();
    void abortStopsAfterTheBlock();
};

// The total is the four sizes plus 40000: 1000 + 2000 + 3000 + 4000 gives 50000.
void FileCopyTest::installationSize()
{
    QCOMPARE(InstallationSize({ 1000, 2000, 3000, 4000 }), qint64(50000));
    // A missing file counts -1 and fails later in the copy.
    QCOMPARE(InstallationSize({ -1, 0, 0, 0 }), qint64(39999));
    // 3000000000 is above 2147483647, the largest signed 32-bit value, so the sum has to be kept
    // in 64 bits.
    QCOMPARE(InstallationSize({ 3'000'000'000, 0, 0, 0 }), qint64(3'000'040'000));
}

void FileCopyTest::wholeStep()
{
    QTemporaryDir source, target;
    // Mode 0755. SETUP and QUANTORA carry it in the source, while README.1ST and CALC.ELP keep the
    // default mode.
    const QFile::Permissions exec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    WriteFile(source.filePath("README.1ST"), 1000);
    WriteFile(source.filePath("CALC.ELP"), 2000);
    WriteFile(source.filePath("SETUP"), 3000, exec);
    WriteFile(source.filePath("QUANTORA"), 4000, exec);
    // An earlier installation is replaced without a question.
    WriteFile(target.filePath("QUANTORA"), 9999, QFile::ReadOwner | QFile::WriteOwner);

    PosixFileApi api;
    RecordingHost host;
    const FileSizes sizes = InstallFileSizes(api, source.path().toStdString());
    QCOMPARE(InstallationSize(sizes), qint64(50000));
    const CopyResult result =
        RunCopyStep(api, host, source.path().toStdString(), target.path().toStdString(), sizes);
    QVERIFY2(result.Done(), result.message.c_str());

    // The values fit 31000, 43000, 46000 and 50000 of 50000 bytes done, so the extra 40000 in the
    // total is spent on the first two files: 30000 and 10000.
    QCOMPARE(host.totalGauge, (QList<int> { 62, 86, 92, 100 }));
    // The whole list is compared, so a changed order fails too. After README.1ST and CALC.ELP the
    // pause comes before the next message; after QUANTORA the message comes first.
    QCOMPARE(host.events,
        (QStringList { "message: SETUP is copying the Quantora files to your hard drive.  Please "
                       "be patient . . .",
            "label: Copying file README.1ST . . .", "show", "total 62", "pause 2",
            "message: Quantora features integrated help!!!", "label: Copying file CALC.ELP . . .",
            "total 86", "pause 2", "message: Quantora incorporates a calculator tape feature!",
            "label: Copying file SETUP . . .", "show", "total 92", "pause 2",
            "label: Copying file QUANTORA . . .", "total 100",
            "message: Quantora features scientific and financial functions!", "pause 2" }));
    QCOMPARE(host.paused, 8);

    for (const char *name : { "README.1ST", "CALC.ELP", "SETUP", "QUANTORA" }) {
        QFile a(source.filePath(name)), b(target.filePath(name));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // The old QUANTORA had 9999 bytes and the new one has 4000, so writing over the old file
        // without cutting it would leave a tail that differs here.
        QVERIFY2(a.readAll() == b.readAll(), name);
    }
    // The replaced QUANTORA had no execute bit, so the bit must have come with the copy.
    // README.1ST shows that the bit follows the source and is not given to every file.
    QVERIFY(QFileInfo(target.filePath("QUANTORA")).isExecutable());
    QVERIFY(QFileInfo(target.filePath("SETUP")).isExecutable());
    QVERIFY(!QFileInfo(target.filePath("README.1ST")).isExecutable());
}

void FileCopyTest::perFileGauge_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QList<int>>("gauge");

    // An empty file still takes one read, the one that finds its end, and the gauge goes from 0 to
    // 100 without dividing by the size.
    QTest::newRow("empty file") << 0 << 1 << QList<int> { 0, 100 };
    QTest::newRow("one buffer exactly") << 4096 << 2 << QList<int> { 0, 100, 100 };
    // 4096 of 5000 bytes is 81.92 percent, shown as 81. The remaining 904 bytes bring 100, and the
    // read that finds the end sets 100 again.
    QTest::newRow("two blocks") << 5000 << 3 << QList<int> { 0, 81, 100, 100 };
}

void FileCopyTest::perFileGauge()
{
    QFETCH(int, size);
    QFETCH(int, reads);
    QFETCH(QList<int>, gauge);

    QTemporaryDir source, target;
    WriteFile(source.filePath("CALC.ELP"), size);
    CountingApi api;
    RecordingHost host;
    // The two equal figures make the total gauge 100 in every row; the file gauge is reckoned from
    // the file's own size instead.
    const CopyResult result = CopyOneFile(api, host, "CALC.ELP", source.path().toStdString(),
        target.path().toStdString(), 40000, 40000);
    QVERIFY2(result.Done(), result.message.c_str());
    QCOMPARE(api.reads, reads);
    QCOMPARE(host.fileGauge, gauge);
    QCOMPARE(host.totalGauge, QList<int> { 100 });
    QCOMPARE(QFileInfo(target.filePath("CALC.ELP")).size(), qint64(size));
}

void FileCopyTest::failureStopsCopying_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("error");

    // The box names the file as well as the reason.
    QTest::newRow("source missing") << "missing"
                                    << "Cannot read %1/CALC.ELP: No such file or directory.";
    QTest::newRow("source unreadable") << "source"
                                       << "Cannot read %1/CALC.ELP: Is a directory.";
    QTest::newRow("target name is a folder") << "target"
                                             << "Cannot write %2/CALC.ELP: Is a directory.";
}

// README.1ST is copied before CALC.ELP and SETUP after it, so the test sees both that a finished
// file stays and that no later file is begun.
void FileCopyTest::failureStopsCopying()
{
    QFETCH(QString, blocker);
    QFETCH(QString, error);

    QTemporaryDir source, target;
    WriteFile(source.filePath("README.1ST"), 10);
    if (blocker == "target")
        WriteFile(source.filePath("CALC.ELP"), 5000);
    // In the "source" row CALC.ELP is a folder that can be opened but not read; in the "target"
    // row a folder holds the name the copy needs. "missing" creates neither.
    if (blocker != "missing")
        QVERIFY(QDir(blocker == "source" ? source.path() : target.path()).mkdir("CALC.ELP"));
    WriteFile(source.filePath("SETUP"), 10);
    WriteFile(source.filePath("QUANTORA"), 10);

    PosixFileApi api;
    RecordingHost host;
    const FileSizes sizes = InstallFileSizes(api, source.path().toStdString());
    const CopyResult got =
        RunCopyStep(api, host, source.path().toStdString(), target.path().toStdString(), sizes);
    QCOMPARE(got.status, CopyResult::Status::Failed);
    QCOMPARE(QString::fromStdString(got.message),
        QString(error).replace("%1", source.path()).replace("%2", target.path()));
    QVERIFY(QFile::exists(target.filePath("README.1ST")));
    // No temporary file is left beside them.
    const QStringList left = blocker == "target" ? QStringList { "CALC.ELP", "README.1ST" }
                                                 : QStringList { "README.1ST" };
    QCOMPARE(Entries(target.path()), left);
    QVERIFY(!host.events.contains("label: Copying file SETUP . . ."));
}

void FileCopyTest::fullDiskIsAnError()
{
    QTemporaryDir source, target;
    WriteFile(source.filePath("QUANTORA"), 10000);
    CountingApi api;
    api.writeLimit = 6000; // one full block, then a short write, then ENOSPC
    RecordingHost host;
    const CopyResult result = CopyOneFile(api, host, "QUANTORA", source.path().toStdString(),
        target.path().toStdString(), 10000, 10000);
    QCOMPARE(QString::fromStdString(result.message),
        "Cannot write " + target.filePath("QUANTORA") + ": No space left on device.");
    // 6000 of the 10000 bytes were accepted before the disk was full, yet neither a partial
    // QUANTORA nor a temporary file may remain.
    QVERIFY2(Entries(target.path()).isEmpty(), "a truncated program was left behind");
    QVERIFY(host.totalGauge.isEmpty());
}

// Writes that take a few bytes at a time and never fail: the copy is the file, byte for byte.
void FileCopyTest::shortWritesCopyEveryByte()
{
    QTemporaryDir source, target;
    WriteFile(source.filePath("QUANTORA"), 10000);
    CountingApi api;
    // A block of 4096 bytes takes 585 writes of 7 and one of 1, so the copier has to go on from
    // where each write stopped.
    api.mostPerWrite = 7; // no divisor of the block or of the pattern's period
    RecordingHost host;
    const CopyResult result = CopyOneFile(api, host, "QUANTORA", source.path().toStdString(),
        target.path().toStdString(), 10000, 10000);
    QVERIFY2(result.message.empty(), result.message.c_str());
    QFile copy(target.filePath("QUANTORA")), original(source.filePath("QUANTORA"));
    QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), original.readAll());
    QCOMPARE(api.written, 10000L);
}

void FileCopyTest::linksInTheTargetAreReplaced()
{
    QTemporaryDir source, target, elsewhere;
    for (const char *name : { "README.1ST", "CALC.ELP", "SETUP", "QUANTORA" })
        WriteFile(source.filePath(name), 5000);
    WriteFile(elsewhere.filePath("precious"), 7);
    WriteFile(elsewhere.filePath("program"), 9);
    QVERIFY(QFile::link(elsewhere.filePath("precious"), target.filePath("README.1ST")));
    QVERIFY(QFile::link(elsewhere.filePath("program"), target.filePath("QUANTORA")));
    // A dangling link would have its file created elsewhere.
    QVERIFY(QFile::link(elsewhere.filePath("absent"), target.filePath("CALC.ELP")));
    // A link under a name the copy might choose for its temporary file is passed over.
    for (int n = 1; n <= 3; ++n) {
        // The temporary name holds the process id. The copier runs inside this test process, so
        // its own id gives names the copier may really pick.
        QVERIFY(QFile::link(elsewhere.filePath("precious"),
            target.filePath(
                QString(".SETUP.%1.%2.tmp").arg(QCoreApplication::applicationPid()).arg(n))));
    }

    PosixFileApi api;
    RecordingHost host;
    const FileSizes sizes = InstallFileSizes(api, source.path().toStdString());
    const CopyResult result =
        RunCopyStep(api, host, source.path().toStdString(), target.path().toStdString(), sizes);
    QVERIFY2(result.Done(), result.message.c_str());

    // No "absent" may have appeared, and the sizes 7 and 9, against 5000 for the new files, show
    // that nothing was written through a link.
    QCOMPARE(Entries(elsewhere.path()), (QStringList { "precious", "program" }));
    QCOMPARE(QFileInfo(elsewhere.filePath("precious")).size(), qint64(7));
    QCOMPARE(QFileInfo(elsewhere.filePath("program")).size(), qint64(9));
    for (const char *name : { "README.1ST", "CALC.ELP", "SETUP", "QUANTORA" }) {
        const QFileInfo installed(target.filePath(name));
        // isFile() follows links, so a link to a regular file would pass it; isSymLink() has to be
        // asked as well.
        QVERIFY2(!installed.isSymLink() && installed.isFile(), name);
        QCOMPARE(installed.size(), qint64(5000));
    }
}

void FileCopyTest::replacesARunningProgram()
{
    // A program that is running cannot be opened for writing (ETXTBSY); replacing its name
    // leaves the running copy alone.
    QTemporaryDir source, target;
    // QFile::copy takes the permissions along, so the copy of sleep can be started under the name
    // QUANTORA.
    QVERIFY(QFile::copy("/bin/sleep", target.filePath("QUANTORA")));
    QVERIFY(QFile::copy("/bin/true", source.filePath("QUANTORA")));
    QProcess running;
    running.start(target.filePath("QUANTORA"), { "30" });
    QVERIFY(running.waitForStarted());
    QTest::qWait(100);

    PosixFileApi api;
    RecordingHost host;
    const CopyResult result = CopyOneFile(
        api, host, "QUANTORA", source.path().toStdString(), target.path().toStdString(), 1, 1);
    QVERIFY2(result.Done(), result.message.c_str());
    QCOMPARE(QFileInfo(target.filePath("QUANTORA")).size(), QFileInfo("/bin/true").size());
    QCOMPARE(running.state(), QProcess::Running);
    // The sleep of 30 seconds would outlast the test, so it is ended before the QProcess object
    // and the folder go away.
    running.kill();
    running.waitForFinished();
    QCOMPARE(Entries(target.path()), QStringList { "QUANTORA" });
}

void FileCopyTest::abortStopsAfterTheBlock_data()
{
    QTest::addColumn<int>("abortAtCall");
    QTest::addColumn<QStringList>("installed");

    // Calls: README.1ST's two blocks and its final read, then the pause after it.
    QTest::newRow("inside the first file") << 2 << QStringList { "QUANTORA" };
    // The 5000 bytes of README.1ST make blocks of 4096 and 904. At call 2 the file has not yet
    // received its final name; at call 4 it is installed and stays.
    QTest::newRow("in the pause after it") << 4 << QStringList { "QUANTORA", "README.1ST" };
}

void FileCopyTest::abortStopsAfterTheBlock()
{
    QFETCH(int, abortAtCall);
    QFETCH(QStringList, installed);

    QTemporaryDir source, target;
    for (const char *name : { "README.1ST", "CALC.ELP", "SETUP", "QUANTORA" })
        WriteFile(source.filePath(name), 5000);
    // An earlier installation's program is kept whole.
    WriteFile(target.filePath("QUANTORA"), 123);

    PosixFileApi api;
    RecordingHost host;
    host.abortAtCall = abortAtCall;
    const FileSizes sizes = InstallFileSizes(api, source.path().toStdString());
    const CopyResult result =
        RunCopyStep(api, host, source.path().toStdString(), target.path().toStdString(), sizes);
    QCOMPARE(result.status, CopyResult::Status::Aborted);
    // Equal counts show that the first yes ended the step without another question.
    QCOMPARE(host.abortCalls, abortAtCall);
    QCOMPARE(Entries(target.path()), installed);
    QCOMPARE(QFileInfo(target.filePath("QUANTORA")).size(), qint64(123));
    QVERIFY(!host.events.contains("label: Copying file CALC.ELP . . ."));
}

// The application object exists before the tests because QProcess and qWait rely on it. qExec
// returns nonzero when a test fails, and that becomes the exit status.
int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QCoreApplication app(argc, argv);
    FileCopyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FileCopy.moc"
