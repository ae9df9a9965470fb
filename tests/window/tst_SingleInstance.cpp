// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/SingleInstance.h"

#include "core/Version.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

// Socket inodes of the unix sockets in the LISTEN state, from /proc/net/unix.
QSet<QString> ListeningUnixInodes()
{
    // If the table cannot be opened the set stays empty, and ListensOnUnixSocket() then answers
    // false.
    QFile table("/proc/net/unix");
    QSet<QString> inodes;
    if (!table.open(QIODevice::ReadOnly))
        return inodes;
    table.readLine(); // header
    while (!table.atEnd()) {
        // A socket without a name has no path column, so seven fields are enough and the inode is
        // the last of them.
        const QStringList fields =
            QString::fromLatin1(table.readLine()).split(' ', Qt::SkipEmptyParts);
        // Num RefCount Protocol Flags Type St Inode [Path]; flag 0x10000 is __SO_ACCEPTCON.
        if (fields.size() >= 7 && (fields[3].toUInt(nullptr, 16) & 0x10000))
            inodes.insert(fields[6]);
    }
    return inodes;
}

// Whether the process holds a listening unix socket, where another process could reach it.
bool ListensOnUnixSocket(qint64 pid)
{
    const QSet<QString> listening = ListeningUnixInodes();
    const QString fds = QString("/proc/%1/fd").arg(pid);
    // The entries lead to sockets, pipes and the like, which QDir lists when the System filter is
    // given.
    for (const QString &fd : QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        // readlink() adds no terminating zero, so the buffer starts zeroed and its last byte is
        // held back.
        char target[64] = {};
        const QByteArray path = QFile::encodeName(fds + "/" + fd);
        // A descriptor that was closed since the listing can no longer be read and is passed over.
        if (::readlink(path.constData(), target, sizeof target - 1) <= 0)
            continue;
        const QString link = QString::fromLatin1(target);
        // A link reads like socket:[12345]: dropping 8 characters in front and 1 at the end leaves
        // the inode 12345.
        if (link.startsWith("socket:[") && listening.contains(link.mid(8).chopped(1)))
            return true;
    }
    return false;
}

} // namespace

// Starts real calculator processes on a private session bus and watches which of them owns the
// application id, how they exit and whether they write CUSTOM.INI. initTestCase() starts the bus
// and copies the program into a scratch folder; before each test init() deletes the settings and
// waits until the name is free. Since the program saves when it closes, the presence of the file
// tells which process saved. One test works without processes and gives SingleInstance separate
// bus connections instead.
class TstSingleInstance : public QObject
{
    Q_OBJECT

    QProcess daemon;
    QString busAddress;
    QTemporaryDir scratch;
    QString exe;

    QString ProgramDir() const { return scratch.filePath("program"); }
    QString Ini() const { return scratch.filePath("program/CUSTOM.INI"); }

    QDBusConnection Connect(const QString &name) const
    {
        // Qt keeps connections by name, so a different name gives a separate client on the bus,
        // which can compete for a name like another process.
        return QDBusConnection::connectToBus(busAddress, name);
    }

    QDBusConnectionInterface *Bus() const
    {
        // Opened at the first call and then kept, so busAddress must be set by then;
        // initTestCase() sees to that before init() first asks for the owner.
        static QDBusConnection bus = Connect("observer");
        return bus.interface();
    }

    std::unique_ptr<QProcess> Launch(
        const QString &address, QProcess::ProcessChannelMode mode = QProcess::ForwardedErrorChannel)
    {
        // By default the program's error output passes through to the test's own. Tests that have
        // to read its messages ask for SeparateChannels instead.
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(mode);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without a display and with the offscreen platform no window reaches the desktop of
        // whoever runs the tests.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("DBUS_SESSION_BUS_ADDRESS", address);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Home and runtime folders point into the scratch folder, which keeps the user's own files
        // and sockets out of the tests.
        env.insert("HOME", scratch.filePath("home"));
        env.insert("XDG_RUNTIME_DIR", scratch.filePath("runtime"));
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(ProgramDir());
        process->start(exe, {});
        return process;
    }

    std::unique_ptr<QProcess> Launch() { return Launch(busAddress); }

    // The pid of the process that owns the application id, 0 when none does.
    uint OwnerPid() const
    {
        // A name without an owner gives an error reply, which becomes 0, a number that is no
        // ordinary process id.
        const QDBusReply<uint> pid = Bus()->servicePid(kQuantoraAppId);
        return pid.isValid() ? pid.value() : 0;
    }

    static void Stop(QProcess &process)
    {
        // This sends SIGTERM, which the calculator has to turn into an orderly close; an unhandled
        // signal would fail the NormalExit check.
        process.terminate();
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

private slots:
    void initTestCase()
    {
        // The session bus without its service folders: no call starts an installed program.
        daemon.start("dbus-daemon",
            { "--config-file=" QUANTORA_SESSION_BUS_CONF, "--nofork", "--nopidfile",
                "--print-address=1" });
        QVERIFY2(daemon.waitForStarted(), "dbus-daemon is needed (Debian dbus-daemon)");
        // The daemon prints its address as one line on standard output, and reading waits until
        // that line is complete.
        QTRY_VERIFY_WITH_TIMEOUT(daemon.canReadLine(), 10000);
        busAddress = QString::fromUtf8(daemon.readLine()).trimmed();
        QVERIFY(!busAddress.isEmpty());
        for (const char *dir : { "program", "home", "runtime" })
            QVERIFY(QDir(scratch.path()).mkpath(dir));
        // The XDG base directory rules want the runtime folder open to its owner alone.
        QFile::setPermissions(
            scratch.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A copy, so the settings the program writes beside itself land in a scratch folder.
        exe = scratch.filePath("program/QUANTORA");
        QVERIFY(QFile::copy(QUANTORA_EXE, exe));
    }

    void cleanupTestCase()
    {
        daemon.terminate();
        daemon.waitForFinished(5000);
    }

    void init()
    {
        QFile::remove(Ini());
        // The process of the test before may have only just gone, so the bus gets time to release
        // its name.
        QTRY_COMPARE_WITH_TIMEOUT(OwnerPid(), 0u, 10000);
    }

    void secondClaimHandsTheTokenToTheFirst()
    {
        // Three connections within this process play three starts. The probe name differs from the
        // application id, so OwnerPid() is not affected.
        SingleInstance first("test.quantora.Probe", Connect("first"));
        QCOMPARE(first.Run(), SingleInstance::Claim::First);
        // The spy has to listen before the second start, as it records just the signals sent after
        // its creation.
        QSignalSpy raised(&first, &SingleInstance::RaiseRequested);

        qputenv("XDG_ACTIVATION_TOKEN", "token-of-the-second-start");
        SingleInstance second("test.quantora.Probe", Connect("second"));
        QCOMPARE(second.Run(), SingleInstance::Claim::HandedOver);
        // Removed so that the third start finds the startup id and no activation token.
        qunsetenv("XDG_ACTIVATION_TOKEN");
        QTRY_COMPARE(raised.size(), 1);
        QCOMPARE(raised.at(0).at(0).toString(), QString("token-of-the-second-start"));

        // X11 launchers give a startup id instead.
        qputenv("DESKTOP_STARTUP_ID", "x11-startup-id");
        SingleInstance third("test.quantora.Probe", Connect("third"));
        QCOMPARE(third.Run(), SingleInstance::Claim::HandedOver);
        qunsetenv("DESKTOP_STARTUP_ID");
        QTRY_COMPARE(raised.size(), 2);
        QCOMPARE(raised.at(1).at(0).toString(), QString("x11-startup-id"));
    }

    void secondStartExitsAndTheFirstStays()
    {
        auto first = Launch();
        QVERIFY(first->waitForStarted());
        // The second start must come after the first owns the name, or it could become the first
        // itself.
        QTRY_COMPARE_WITH_TIMEOUT(OwnerPid(), uint(first->processId()), 10000);

        auto second = Launch();
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(OwnerPid(), uint(first->processId()));
        // Neither has written anything yet: the first writes at closing, the second never.
        QVERIFY(!QFile::exists(Ini()));

        // What a desktop sends for a DBusActivatable entry reaches the running calculator.
        QDBusMessage call = QDBusMessage::createMethodCall(kQuantoraAppId,
            SingleInstance::ObjectPath(kQuantoraAppId), "org.freedesktop.Application", "Activate");
        // The Activate call carries a map of platform data, and the token travels in it under this
        // key.
        call << QVariantMap { { "activation-token", "from-the-launcher" } };
        const QDBusMessage answer = Bus()->connection().call(call, QDBus::Block, 5000);
        // An error, or no answer within 5 seconds, would give another message type.
        QCOMPARE(answer.type(), QDBusMessage::ReplyMessage);

        Stop(*first);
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
        QTRY_COMPARE_WITH_TIMEOUT(OwnerPid(), uint(first->processId()), 10000);
        ::kill(static_cast<pid_t>(first->processId()), signalNumber);
        QVERIFY(first->waitForFinished(10000));
        // A signal left to its default action would end the process as a crash, so a normal exit
        // shows that it was caught.
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), 0);
        QFile ini(Ini());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        // The last memory location and the hints section are both looked for, so a file cut short
        // before them would not pass.
        QVERIFY(text.contains("Memory Loc. 9=0\r\n"));
        QVERIFY(text.contains("[Hints]\r\nHintOn=1\r\n"));
        // The name went with the process, so the next start is a first start again.
        QCOMPARE(OwnerPid(), 0u);
    }

    void simultaneousStartsLeaveOneCalculator()
    {
        // Two starts collide only by chance of timing, so the race is repeated many times.
        constexpr int kPairs = 50;
        for (int pair = 0; pair < kPairs; ++pair) {
            std::unique_ptr<QProcess> starts[2] = { Launch(), Launch() };
            QVERIFY(starts[0]->waitForStarted() && starts[1]->waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(starts[0]->state() == QProcess::NotRunning
                    || starts[1]->state() == QProcess::NotRunning,
                20000);
            // Either start may win. Had both ended, kept would be a finished process, and the
            // check that it is still running would fail.
            const int ended = starts[0]->state() == QProcess::NotRunning ? 0 : 1;
            QProcess &gone = *starts[ended];
            QProcess &kept = *starts[1 - ended];
            QVERIFY2(gone.exitStatus() == QProcess::NormalExit && gone.exitCode() == 0,
                qPrintable(QString("pair %1: the second start ended with %2")
                               .arg(pair)
                               .arg(gone.exitCode())));
            QTRY_COMPARE_WITH_TIMEOUT(OwnerPid(), uint(kept.processId()), 10000);
            // Give a lost race time to show as a second calculator still running.
            QTest::qWait(100);
            QVERIFY2(kept.state() == QProcess::Running, qPrintable(QString("pair %1").arg(pair)));
            Stop(kept);
            // The name must be free before the next pair starts, or both would meet an owner
            // instead of racing each other.
            QTRY_COMPARE_WITH_TIMEOUT(OwnerPid(), 0u, 10000);
        }
    }

    // A first calculator that owns the name but does not answer (stopped here) must not leave
    // a later start with nothing: it opens its own window, and says once that it keeps no
    // settings, the first holding their lock.
    void hungFirstStartLeavesTheSecondAWindow()
    {
        auto first = Launch();
        QVERIFY(first->waitForStarted());
        // The first has to own the name before it is stopped; a stopped process keeps its bus
        // connection, and so the name, but cannot answer.
        QTRY_COMPARE_WITH_TIMEOUT(OwnerPid(), uint(first->processId()), 10000);
        const auto firstPid = static_cast<pid_t>(first->processId());
        ::kill(firstPid, SIGSTOP);
        auto second = Launch(busAddress, QProcess::SeparateChannels);
        QVERIFY(second->waitForStarted());
        QByteArray said;
        // The message may arrive in pieces, so each try adds the new output to what was read
        // before and searches the whole.
        QTRY_VERIFY_WITH_TIMEOUT(
            (said += second->readAllStandardError()).contains("Another Quantora calculator"),
            10000);
        QVERIFY2(said.contains("did not answer"), said.constData());
        QVERIFY2(said.contains(Ini().toUtf8()), said.constData());
        QCOMPARE(said.count("Another Quantora calculator"), 1);
        QCOMPARE(second->state(), QProcess::Running);
        Stop(*second);
        // The second wrote nothing over the first's settings.
        QVERIFY(!QFile::exists(Ini()));
        ::kill(firstPid, SIGCONT);
        // The first was resumed just before, because a stopped process does not act on SIGTERM
        // until it continues.
        Stop(*first);
        QVERIFY(QFile::exists(Ini()));
    }

    // Without a bus nothing stops a second calculator, but the settings file's lock keeps it
    // from writing over the first's memories at its Off.
    void withoutABusTheSecondSavesNothing()
    {
        // Nothing listens at this path, so both starts fail to reach a bus and cannot learn of
        // each other through it.
        const QString noBus = "unix:path=" + scratch.filePath("runtime/no-bus-here");
        auto first = Launch(noBus, QProcess::SeparateChannels);
        QVERIFY(first->waitForStarted());
        QByteArray firstSaid;
        // Waiting for this message lets the first get past its attempt to reach the bus before the
        // second is started.
        QTRY_VERIFY_WITH_TIMEOUT(
            (firstSaid += first->readAllStandardError()).contains("runs alone"), 10000);
        auto second = Launch(noBus, QProcess::SeparateChannels);
        QVERIFY(second->waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT(
            (said += second->readAllStandardError()).contains("Another Quantora calculator"),
            10000);
        // The second is closed first: with no file there yet, its Off would be seen to write one.
        // In the other order the first's file would hide that.
        Stop(*second);
        QVERIFY(!QFile::exists(Ini()));
        Stop(*first);
        QVERIFY(QFile::exists(Ini()));
        QVERIFY(!firstSaid.contains("Another Quantora calculator"));
    }

    void withoutABusItRunsAlone()
    {
        auto alone = Launch(
            "unix:path=" + scratch.filePath("runtime/no-bus-here"), QProcess::SeparateChannels);
        QVERIFY(alone->waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT(
            (said += alone->readAllStandardError()).contains("a second start cannot find it"),
            10000);
        // Gives the program time to go on after its message, in case it would still exit or open a
        // socket.
        QTest::qWait(300);
        QCOMPARE(alone->state(), QProcess::Running);
        // Without the bus the program must not open a listening socket of its own as another way
        // to be found.
        QVERIFY(!ListensOnUnixSocket(alone->processId()));
        Stop(*alone);
        QVERIFY(QFile::exists(Ini()));
    }
};

QTEST_GUILESS_MAIN(TstSingleInstance)
#include "tst_SingleInstance.moc"
