// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileLocations.h"

#include "core/HelpFile.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds small directory trees as real files under a temporary root and checks which folders are
// chosen for the settings and the help file. The lookups receive full paths and inspect the disk,
// so a test creates its files first and then asks. The root is emptied before each test and each
// data row, so no layout sees what another left behind. Later tests go on to saving: which folders
// get created, when, and with which permissions.
void Touch(const QString &path)
{
    // Opening a file for writing creates no directories, so the parent has to exist first.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

std::string S(const QString &text) { return text.toStdString(); }

} // namespace

class TestFileLocations : public QObject
{
    Q_OBJECT

    QTemporaryDir root;
    // Joins as text and leaves ".." in place, which is why an expected folder can be
    // "usr/bin/../share/quantora".
    QString Path(const QString &relative) const { return root.filePath(relative); }

private slots:
    void init()
    {
        // This deletes the root folder itself as well as its contents, hence the mkpath that
        // follows.
        QDir(root.path()).removeRecursively();
        QVERIFY(QDir().mkpath(root.path()));
    }

    void layouts_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("programDir");
        QTest::addColumn<QString>("settingsFolder");
        QTest::addColumn<QString>("helpFolder");

        // SETUP's installation and the build tree: everything beside the program.
        QTest::newRow("folder installation") << QStringList { "q/QUANTORA", "q/CALC.ELP" } << "q"
                                             << "q"
                                             << "q";
        QTest::newRow("program alone in a writable folder")
            << QStringList { "bin/QUANTORA" } << "bin"
            << "bin"
            << "bin";
        // Writable here (the tests run as root, as a package's post-install would), yet no
        // settings are kept in a system installation's bin folder.
        QTest::newRow("system installation")
            << QStringList { "usr/bin/quantora", "usr/share/quantora/CALC.ELP" } << "usr/bin"
            << "config/quantora"
            << "usr/bin/../share/quantora";
        // Left there by an earlier version, or written by hand: read as defaults, never written.
        QTest::newRow("system installation with a settings file beside the program")
            << QStringList { "usr/bin/quantora", "usr/bin/CUSTOM.INI",
                   "usr/share/quantora/CALC.ELP" }
            << "usr/bin"
            << "config/quantora"
            << "usr/bin/../share/quantora";
        QTest::newRow("help file in both places: the one beside wins")
            << QStringList { "usr/bin/quantora", "usr/bin/CALC.ELP", "usr/share/quantora/CALC.ELP" }
            << "usr/bin"
            << "usr/bin"
            << "usr/bin";
        QTest::newRow("program folder gone") << QStringList {} << "gone"
                                             << "gone"
                                             << "gone";
    }

    void layouts()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, programDir);
        QFETCH(QString, settingsFolder);
        QFETCH(QString, helpFolder);
        for (const QString &file : files)
            Touch(Path(file));
        QCOMPARE(SettingsFolder(S(Path(programDir)), S(Path("config"))), S(Path(settingsFolder)));
        QCOMPARE(HelpFolder(S(Path(programDir))), S(Path(helpFolder)));
        // The path is expected even where the layout holds no CALC.ELP, so a returned path does
        // not prove that the file exists.
        QCOMPARE(HelpFilePath(S(Path(programDir))), S(Path(helpFolder + "/CALC.ELP")));
    }

    void danglingLinkBesideTheProgramIsTheSettingsFile()
    {
        QVERIFY(QDir().mkpath(Path("q")));
        QVERIFY(QFile::link(Path("elsewhere/CUSTOM.INI"), Path("q/CUSTOM.INI")));
        QCOMPARE(SettingsFolder(S(Path("q")), S(Path("config"))), S(Path("q")));
    }

    // The files are the test's; a user who is not the test's owner meets them as an ordinary
    // user meets what root installed.
    void ownership_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("ownedByUser");
        QTest::addColumn<QString>("settingsFolder");
        QTest::addColumn<QString>("defaultsFile");

        QTest::newRow("own folder") << QStringList { "q/QUANTORA" } << true << "q"
                                    << "";
        QTest::newRow("own settings file")
            << QStringList { "q/QUANTORA", "q/CUSTOM.INI" } << true << "q"
            << "";
        // Root installed with SETUP: the folder is root's, writable or not.
        QTest::newRow("another user's folder")
            << QStringList { "q/QUANTORA" } << false << "config/quantora"
            << "";
        // ... and ran the calculator once there.
        QTest::newRow("another user's settings file")
            << QStringList { "q/QUANTORA", "q/CUSTOM.INI" } << false << "config/quantora"
            << "q/CUSTOM.INI";
    }

    void ownership()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, ownedByUser);
        QFETCH(QString, settingsFolder);
        QFETCH(QString, defaultsFile);
        for (const QString &file : files)
            Touch(Path(file));
        const unsigned user = ownedByUser ? ::geteuid() : ::geteuid() + 4242;
        const SettingsPlace place = SettingsLocation(S(Path("q")), S(Path("config")), user);
        QCOMPARE(place.folder, S(Path(settingsFolder)));
        QCOMPARE(
            place.defaultsFile, defaultsFile.isEmpty() ? std::string() : S(Path(defaultsFile)));
    }

    // Root ran the calculator once in a user's own folder: root's file there is read as the
    // user's defaults, never written (the user could not write it, and it is not theirs).
    void anotherUsersFileInTheUsersFolder()
    {
        if (::geteuid() != 0)
            QSKIP("needs a file owned by another user");
        Touch(Path("q/QUANTORA"));
        Touch(Path("q/CUSTOM.INI"));
        QCOMPARE(::chown(qPrintable(Path("q/CUSTOM.INI")), 65534, 65534), 0);
        const SettingsPlace place = SettingsLocation(S(Path("q")), S(Path("config")), 0);
        QCOMPARE(place.folder, S(Path("config/quantora")));
        QCOMPARE(place.defaultsFile, S(Path("q/CUSTOM.INI")));
    }

    // Root owns these and may write there; a calculator copied there by hand still keeps its
    // settings in the user's folder.
    void systemProgramFoldersHoldNoSettings()
    {
        for (const char *folder : { "/usr/bin", "/bin", "/usr/local/bin", "/usr/sbin" }) {
            if (!QFileInfo(folder).isDir())
                continue;
            const SettingsPlace place = SettingsLocation(folder, S(Path("config")), ::geteuid());
            QCOMPARE(place.folder, S(Path("config/quantora")));
        }
    }

    // A shared file gives what the user's own lacks and is never written.
    void sharedFileIsReadAsDefaults()
    {
        Touch(Path("usr/share/quantora/CALC.ELP"));
        QVERIFY(QDir().mkpath(Path("usr/bin")));
        const QByteArray shared = "[Calculator Memory]\r\nMemory Loc. 2=7\r\nMemory Loc. 5=9\r\n"
                                  "[Hints]\r\nHintOn=0\r\n"
                                  "[Currency Factors]\r\nBritish Pound=0.5\r\n";
        QFile file(Path("usr/bin/CUSTOM.INI"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(shared);
        file.close();
        qputenv("XDG_CONFIG_HOME", qPrintable(Path("home/.config")));
        {
            Settings settings(S(Path("usr/bin")));
            QCOMPARE(settings.Path(), S(Path("home/.config/quantora/CUSTOM.INI")));
            MemoryTexts memory = settings.LoadMemoryLocations();
            QCOMPARE(memory[2], std::string("7"));
            QVERIFY(!settings.LoadHintsOn());
            QCOMPARE(settings.LoadCurrencyFactors('.').factors[1], 0.5);
            memory[5] = "12.5";
            QVERIFY(settings.SaveOnClose(memory, true).Ok());
            QVERIFY(settings.SaveCurrencyFactor(1, "0.25", '.').Ok());
        }
        const Settings again(S(Path("usr/bin")));
        QCOMPARE(again.LoadMemoryLocations()[5], std::string("12.5"));
        QVERIFY(again.LoadHintsOn());
        QCOMPARE(again.LoadCurrencyFactors('.').factors[1], 0.25);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), shared);
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Two calculators on one settings file: the second may not write over the first's memories.
    // The first is another process holding the lock as a running calculator does.
    void secondHolderOfTheLockWritesNothing()
    {
        QVERIFY(QDir().mkpath(Path("q")));
        MemoryTexts memory;
        memory.fill("0");
        memory[1] = "1";
        QVERIFY(Settings(S(Path("q"))).SaveOnClose(memory, true).Ok());
        QProcess first;
        first.start(
            "flock", { "--exclusive", "--close", Path("q"), "sh", "-c", "echo held; read line" });
        QVERIFY2(first.waitForStarted(), "flock is needed (Debian util-linux)");
        QVERIFY(first.waitForReadyRead(10000));
        {
            Settings second(S(Path("q")));
            QCOMPARE(second.TakeLock(), Settings::Lock::InUse);
            memory[1] = "2";
            const SettingsWrite refused = second.SaveOnClose(memory, true);
            QCOMPARE(refused.result, SettingsWrite::Result::InUse);
            QCOMPARE(refused.message, second.InUseText());
            QVERIFY(refused.message.find(S(Path("q/CUSTOM.INI"))) != std::string::npos);
            QCOMPARE(second.SaveCurrencyFactor(1, "3", '.').result, SettingsWrite::Result::InUse);
        }
        QCOMPARE(Settings(S(Path("q"))).LoadMemoryLocations()[1], std::string("1"));
        QCOMPARE(Settings(S(Path("q"))).LoadCurrencyFactors('.').factors[1], 1.0);
        first.closeWriteChannel();
        QVERIFY(first.waitForFinished(10000));
        // Free again once the first has ended; a second object of this process shares the
        // lock rather than being refused by its own process.
        Settings third(S(Path("q")));
        QCOMPARE(third.TakeLock(), Settings::Lock::Held);
        Settings fourth(S(Path("q")));
        QCOMPARE(fourth.TakeLock(), Settings::Lock::Held);
        QVERIFY(fourth.SaveOnClose(memory, true).Ok());
    }

    void configHome()
    {
        qputenv("HOME", "/home/u");
        qputenv("XDG_CONFIG_HOME", "/x/config");
        QCOMPARE(UserConfigHome(), std::string("/x/config"));
        // A relative XDG_CONFIG_HOME counts as unset, so the answer is the same .config under HOME
        // as after the qunsetenv below.
        qputenv("XDG_CONFIG_HOME", "relative/config");
        QCOMPARE(UserConfigHome(), std::string("/home/u/.config"));
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(UserConfigHome(), std::string("/home/u/.config"));
    }

    // The first Off of a system installation makes the user's folder, for the user alone.
    void firstSaveMakesTheConfigFolder()
    {
        Touch(Path("usr/share/quantora/CALC.ELP"));
        QVERIFY(QDir().mkpath(Path("usr/bin")));
        qputenv("XDG_CONFIG_HOME", qPrintable(Path("home/.config")));
        const Settings settings(S(Path("usr/bin")));
        QCOMPARE(settings.Path(), S(Path("home/.config/quantora/CUSTOM.INI")));
        // Constructing Settings and asking for its path must leave the disk alone; the folders
        // appear with the save.
        QVERIFY(!QFile::exists(Path("home")));
        MemoryTexts memory;
        memory.fill("0");
        memory[3] = "12.5";
        QVERIFY(settings.SaveOnClose(memory, false).Ok());
        QVERIFY(!QFile::exists(Path("usr/bin/CUSTOM.INI")));
        // None of the three levels existed before, so each one was made by the save and must carry
        // the private mode.
        for (const char *folder : { "home", "home/.config", "home/.config/quantora" }) {
            struct stat st {
            };
            QVERIFY(::stat(qPrintable(Path(folder)), &st) == 0);
            // The mask removes the file type bits that st_mode also holds.
            QCOMPARE(st.st_mode & 0777, mode_t(0700));
        }
        // New Settings objects do the reading, so values held by the saving object cannot satisfy
        // these checks. The false passed to SaveOnClose comes back as hints off.
        QCOMPARE(Settings(S(Path("usr/bin"))).LoadMemoryLocations()[3], std::string("12.5"));
        QVERIFY(!Settings(S(Path("usr/bin"))).LoadHintsOn());
        qunsetenv("XDG_CONFIG_HOME");
    }

    void makeUserFolderRefusesAFileInTheWay()
    {
        Touch(Path("file"));
        QVERIFY(!MakeUserFolder(S(Path("file/sub"))));
        // A trailing slash is accepted, and the second call succeeds although the folder already
        // exists.
        QVERIFY(MakeUserFolder(S(Path("a/b/c/"))));
        QVERIFY(MakeUserFolder(S(Path("a/b/c"))));
        QVERIFY(QFileInfo(Path("a/b/c")).isDir());
    }
};

int main(int argc, char **argv)
{
    // Pins the locale whose decimal mark is a period, whatever the environment asks for.
    std::setlocale(LC_ALL, "C");
    TestFileLocations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FileLocations.moc"
