// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCopy.h"
#include "PosixSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <clocale>
#include <sys/stat.h>

namespace {

class RecordingHost : public CopyHost
{
public:
    QStringList events;
    QList<int> fileGauge;
    QList<int> totalGauge;
    int paused = 0;

    void SetMessage(const std::string &text) override
    {
        const std::string spaces(128, ' ');
        QVERIFY2(text.rfind(spaces, 0) == 0, "message without its 128 spaces");
        events << QString::fromStdString("message: " + text.substr(128));
    }
    void SetCopyText(const std::string &text) override
    {
        events << QString::fromStdString("label: " + text);
    }
    void ShowCopyDialog() override { events << "show"; }
    void SetFileGauge(int percent) override { fileGauge << percent; }
    void SetTotalGauge(int percent) override
    {
        totalGauge << percent;
        events << QString("total %1").arg(percent);
    }
    void Pause(int seconds) override
    {
        paused += seconds;
        events << QString("pause %1").arg(seconds);
    }
};

// The real file system, counting reads and optionally failing writes.
class CountingApi : public PosixFileApi
{
public:
    int reads = 0;
    long writeLimit = -1; // bytes accepted before writes report a full disk
    long written = 0;

    long Read(int handle, char *buffer, std::size_t size) override
    {
        ++reads;
        return PosixFileApi::Read(handle, buffer, size);
    }
    long Write(int handle, const char *buffer, std::size_t size) override
    {
        if (writeLimit >= 0) {
            const long room = writeLimit - written;
            if (room <= 0)
                return -ENOSPC;
            size = std::min<std::size_t>(size, static_cast<std::size_t>(room));
        }
        const long put = PosixFileApi::Write(handle, buffer, size);
        if (put > 0)
            written += put;
        return put;
    }
};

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
};

void FileCopyTest::installationSize()
{
    QCOMPARE(InstallationSize({ 1000, 2000, 3000, 4000 }), qint64(50000));
    // A missing file counts -1 and fails later in the copy.
    QCOMPARE(InstallationSize({ -1, 0, 0, 0 }), qint64(39999));
    QCOMPARE(InstallationSize({ 3'000'000'000, 0, 0, 0 }), qint64(3'000'040'000));
}

void FileCopyTest::wholeStep()
{
    QTemporaryDir source, target;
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
    const std::string error =
        RunCopyStep(api, host, source.path().toStdString(), target.path().toStdString(), sizes);
    QCOMPARE(QString::fromStdString(error), QString());

    QCOMPARE(host.totalGauge, (QList<int> { 62, 86, 92, 100 }));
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
        QVERIFY2(a.readAll() == b.readAll(), name);
    }
    QVERIFY(QFileInfo(target.filePath("QUANTORA")).isExecutable());
    QVERIFY(QFileInfo(target.filePath("SETUP")).isExecutable());
    QVERIFY(!QFileInfo(target.filePath("README.1ST")).isExecutable());
}

void FileCopyTest::perFileGauge_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QList<int>>("gauge");

    QTest::newRow("empty file") << 0 << 1 << QList<int> { 0, 100 };
    QTest::newRow("one buffer exactly") << 4096 << 2 << QList<int> { 0, 100, 100 };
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
    const std::string error = CopyOneFile(api, host, "CALC.ELP", source.path().toStdString(),
        target.path().toStdString(), 40000, 40000);
    QCOMPARE(QString::fromStdString(error), QString());
    QCOMPARE(api.reads, reads);
    QCOMPARE(host.fileGauge, gauge);
    QCOMPARE(host.totalGauge, QList<int> { 100 });
    QCOMPARE(QFileInfo(target.filePath("CALC.ELP")).size(), qint64(size));
}

void FileCopyTest::failureStopsCopying_data()
{
    QTest::addColumn<bool>("asDirectory");
    QTest::addColumn<QString>("error");

    QTest::newRow("missing") << false << "No such file or directory";
    QTest::newRow("unreadable") << true << "Is a directory";
}

void FileCopyTest::failureStopsCopying()
{
    QFETCH(bool, asDirectory);
    QFETCH(QString, error);

    QTemporaryDir source, target;
    WriteFile(source.filePath("README.1ST"), 10);
    if (asDirectory)
        QVERIFY(QDir(source.path()).mkdir("CALC.ELP"));
    WriteFile(source.filePath("SETUP"), 10);
    WriteFile(source.filePath("QUANTORA"), 10);

    PosixFileApi api;
    RecordingHost host;
    const FileSizes sizes = InstallFileSizes(api, source.path().toStdString());
    const std::string got =
        RunCopyStep(api, host, source.path().toStdString(), target.path().toStdString(), sizes);
    QCOMPARE(QString::fromStdString(got), error);
    QVERIFY(QFile::exists(target.filePath("README.1ST")));
    QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList { "README.1ST" });
    QVERIFY(!host.events.contains("label: Copying file SETUP . . ."));
}

void FileCopyTest::fullDiskIsAnError()
{
    QTemporaryDir source, target;
    WriteFile(source.filePath("QUANTORA"), 10000);
    CountingApi api;
    api.writeLimit = 6000; // one full block, then a short write, then ENOSPC
    RecordingHost host;
    const std::string error = CopyOneFile(api, host, "QUANTORA", source.path().toStdString(),
        target.path().toStdString(), 10000, 10000);
    QCOMPARE(QString::fromStdString(error), QString("No space left on device"));
    QVERIFY2(!QFile::exists(target.filePath("QUANTORA")), "a truncated program was left behind");
    QVERIFY(host.totalGauge.isEmpty());
}

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QCoreApplication app(argc, argv);
    FileCopyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FileCopy.moc"
