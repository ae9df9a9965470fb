// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileLocations.h"

#include "core/HelpFile.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <string>
#include <sys/stat.h>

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
        // Files and expected folders are written relative to the root; layouts() turns them into
        // full paths. The configuration home is the fixed "config", which no row creates.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("programDir");
        QTest::addColumn<QString>("settingsFolder");
        QTest::addColumn<QString>("helpFolder");

        // SETUP's installation and the build tree: everything beside the program.
        QTest::newRow("folder installation") << QStringList { "q/QUANTORA", "q/CALC.ELP" } << "q"
                                             << "q"
                                             << "q";
        // With neither CUSTOM.INI nor CALC.ELP on disk, both answers fall back to the program's
        // own folder.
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
        // Adding usr/bin/CUSTOM.INI to the previous layout moves the settings from config/quantora
        // to usr/bin and leaves the help folder as it was.
        QTest::newRow("system installation with a settings file beside the program")
            << QStringList { "usr/bin/quantora", "usr/bin/CUSTOM.INI",
                   "usr/share/quantora/CALC.ELP" }
            << "usr/bin"
            << "usr/bin"
            << "usr/bin/../share/quantora";
        // No CUSTOM.INI exists here, yet the settings stay in usr/bin too: the help file beside
        // the program changes both answers.
        QTest::newRow("help file in both places: the one beside wins")
            << QStringList { "usr/bin/quantora", "usr/bin/CALC.ELP", "usr/share/quantora/CALC.ELP" }
            << "usr/bin"
            << "usr/bin"
            << "usr/bin";
        // The folder is never created, and both lookups still return it rather than the
        // configuration folder.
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
        Touch(Path("usr/share/quantora/CALC.ELP"));
        QVERIFY(QDir().mkpath(Path("usr/bin")));
        // The target is never created, so an existence check that follows the link would report no
        // settings file. Without the link this layout would give config/quantora.
        QVERIFY(QFile::link(Path("elsewhere/CUSTOM.INI"), Path("usr/bin/CUSTOM.INI")));
        QCOMPARE(SettingsFolder(S(Path("usr/bin")), S(Path("config"))), S(Path("usr/bin")));
    }

    void readOnlyFolderWithoutSettingsFile()
    {
        QVERIFY(QDir().mkpath(Path("ro")));
        // Mode 0555 takes the write permission from everyone, the owner included, and the folder
        // is empty, so nothing but the refusal can send the settings elsewhere.
        QVERIFY(::chmod(qPrintable(Path("ro")), 0555) == 0);
        // Root writes anyway, so only a user without root rights sees the folder refuse.
        const std::string expected = ::geteuid() == 0 ? S(Path("ro")) : S(Path("config/quantora"));
        QCOMPARE(SettingsFolder(S(Path("ro")), S(Path("config"))), expected);
        ::chmod(qPrintable(Path("ro")), 0755);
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
