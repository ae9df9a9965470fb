// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/SingleInstance.h"

#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What a crashed run leaves behind: a socket file that nobody listens on.
bool MakeStaleSocket(const QString &path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    qstrncpy(addr.sun_path, name.constData(), sizeof addr.sun_path);
    const bool bound = bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    close(fd);
    return bound && QFile::exists(path);
}

bool Answers(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    return socket.waitForConnected(1000);
}

} // namespace

class TstSingleInstance : public QObject
{
    Q_OBJECT

    QTemporaryDir runtime;
    QTemporaryDir programDir;
    QString exe;

    QString SocketName() const { return runtime.filePath("quantora.sock"); }

    std::unique_ptr<QProcess> Launch()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(programDir.path());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(exe, {});
        return process;
    }

private slots:
    void initTestCase()
    {
        // A copy, so the settings the program writes beside itself land in a scratch folder.
        exe = programDir.filePath("QUANTORA");
        QVERIFY(QFile::copy(QUANTORA_EXE, exe));
    }

    void init()
    {
        QFile::remove(SocketName());
        QFile::remove(programDir.filePath("CUSTOM.INI"));
    }

    void secondClaimAsksTheFirstToRaise()
    {
        SingleInstance first(SocketName());
        QVERIFY(first.Claim());
        QSignalSpy raised(&first, &SingleInstance::RaiseRequested);
        SingleInstance second(SocketName());
        QVERIFY(!second.Claim());
        QVERIFY(raised.wait(2000));
        QCOMPARE(raised.size(), 1);
    }

    void staleSocketDoesNotBlock()
    {
        QVERIFY(MakeStaleSocket(SocketName()));
        QVERIFY(!Answers(SocketName()));
        SingleInstance first(SocketName());
        QVERIFY(first.Claim());
        QVERIFY(Answers(SocketName()));
    }

    void socketIsForTheUserOnly()
    {
        SingleInstance first(SocketName());
        QVERIFY(first.Claim());
        const QFileInfo info(SocketName());
        QVERIFY(info.exists());
        QVERIFY(!(info.permissions()
            & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));
    }

    void secondStartExitsAtOnce()
    {
        auto first = Launch();
        QVERIFY(first->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(Answers(SocketName()), 10000);

        auto second = Launch();
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);
        // Neither has written anything yet: the first writes at closing, the second never.
        QVERIFY(!QFile::exists(programDir.filePath("CUSTOM.INI")));

        first->terminate();
        QVERIFY(first->waitForFinished(10000));
        QCOMPARE(first->exitCode(), 0);
    }

    void signalsCloseAsOff_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void signalsCloseAsOff()
    {
        QFETCH(int, signalNumber);
        auto first = Launch();
        QVERIFY(first->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(Answers(SocketName()), 10000);
        ::kill(static_cast<pid_t>(first->processId()), signalNumber);
        QVERIFY(first->waitForFinished(10000));
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), 0);
        QFile ini(programDir.filePath("CUSTOM.INI"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        QVERIFY(text.contains("Memory Loc. 9=0\r\n"));
        QVERIFY(text.contains("[Hints]\r\nHintOn=1\r\n"));
        // The socket went with the process, so the next start is a first start again.
        QVERIFY(!Answers(SocketName()));
    }

    void startAfterACrash()
    {
        QVERIFY(MakeStaleSocket(SocketName()));
        auto first = Launch();
        QVERIFY(first->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(Answers(SocketName()), 10000);
        QCOMPARE(first->state(), QProcess::Running);
        first->terminate();
        QVERIFY(first->waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(TstSingleInstance)
#include "tst_SingleInstance.moc"
