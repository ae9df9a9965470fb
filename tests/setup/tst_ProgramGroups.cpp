// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramGroups.h"

#include "AtomicFile.h"
#include "DesktopEntryText.h"
#include "MenuItems.h"
#include "ProgramSearch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <clocale>
#include <sys/stat.h>

namespace {

// Checks that a program group turns into desktop menu files: item entries, a directory entry and a
// merged menu, written below a temporary folder. Sandbox supplies that folder with a data and a
// config home inside it, so the user's own menus are left alone. A test creates a group, which
// makes it current, adds items to it, and reads the files back or hands them to outside judges
// such as desktop-file-validate, GLib and gio. Creating and adding report an error as text, and an
// empty string means success. ParseExec reads Exec lines independently of the code that writes
// them.
QString Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every file below root, relative to it.
QStringList AllFiles(const QString &root)
{
    // Only files are listed, so a folder without files does not show. Hidden and system entries
    // are included, which lets a forgotten temporary file or a dangling link fail a comparison.
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // QDirIterator promises no order; the expected lists in the tests are sorted.
    files.sort();
    return files;
}

// desktop-file-validate's verdict: empty when it accepts the file.
QString Validate(const QString &path)
{
    QProcess validator;
    validator.start("desktop-file-validate", { path });
    // False both when the program cannot be started and when it runs past ten seconds. A missing
    // validator thus fails the test instead of passing unnoticed.
    if (!validator.waitForFinished(10000))
        return "desktop-file-validate did not run";
    const QString output = QString::fromUtf8(validator.readAll());
    // An "error:" in the output counts even with exit code 0. Warnings and hints without that word
    // are let through.
    if (validator.exitCode() != 0 || output.contains("error:"))
        return output.isEmpty() ? "rejected" : output;
    return {};
}

// A key of a desktop entry as the menus read it: GLib's key-file parser, which desktops use,
// drops blanks after "=" and undoes the escapes.
QString ReadAsMenusDo(const QString &path, const QString &key)
{
    QProcess reader;
    // The script writes the raw bytes without a newline at the end, so leading and trailing blanks
    // of the value reach the comparison unchanged.
    reader.start("/usr/bin/python3",
        { "-c",
            "import sys\n"
            "from gi.repository import GLib\n"
            "k = GLib.KeyFile()\n"
            "k.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)\n"
            "sys.stdout.buffer.write(k.get_string('Desktop Entry', sys.argv[2]).encode())\n",
            path, key });
    // A failure comes back as a text no test expects, so the comparison fails and shows Python's
    // own error message.
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return "<unreadable: " + QString::fromUtf8(reader.readAllStandardError()) + ">";
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// Checks every menu file under the temporary data and config homes.
void ValidateAll(const QString &root)
{
    // The checks return from this helper only: after the first bad file the rest are not looked
    // at, and the calling test goes on with the failure recorded. Files with other endings, such
    // as icons, are skipped.
    for (const QString &file : AllFiles(root)) {
        const QString path = QDir(root).filePath(file);
        if (file.endsWith(".desktop") || file.endsWith(".directory")) {
            const QString verdict = Validate(path);
            QVERIFY2(verdict.isEmpty(), qPrintable(file + ": " + verdict));
        } else if (file.endsWith(".menu")) {
            // atEnd() also turns true on an error, so the loop ends on broken XML. This shows that
            // the menu is well formed, not that its elements make sense.
            QXmlStreamReader xml(Read(path));
            while (!xml.atEnd())
                xml.readNext();
            QVERIFY2(!xml.hasError(), qPrintable(file + ": " + xml.errorString()));
        }
    }
}

// What a desktop does with an Exec value: string escapes first, then the quoting rule, then
// "%%". Written from the format's rules, not from the code under test.
QStringList ParseExec(const QString &value)
{
    // First pass, for the string escapes: \n, \t and \s become newline, tab and space, and another
    // escaped character stands for itself. The value "/a\\"b" becomes "/a\"b", which the second
    // pass reads as the single argument /a"b.
    QString line;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const QChar c = value[++i];
            line += c == 'n' ? QChar('\n') : c == 't' ? QChar('\t') : c == 's' ? QChar(' ') : c;
        } else {
            line += value[i];
        }
    }
    QStringList args;
    QString arg;
    // The flag any tells an empty quoted argument, which counts, from no argument at all. Several
    // blanks in a row therefore add nothing.
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == '"') {
                // Inside quotes a backslash escapes only the double quote, the backtick, the
                // dollar sign and the backslash. Before another character it is kept as it stands.
                quoted = false;
            } else if (c == '\\' && i + 1 < line.size()
                && QString("\"`$\\").contains(line[i + 1])) {
                arg += line[++i];
            } else {
                arg += c;
            }
        } else if (c == ' ') {
            if (any)
                args << arg;
            arg.clear();
            any = false;
        } else if (c == '"') {
            quoted = any = true;
        } else {
            arg += c;
            any = true;
        }
    }
    if (any)
        args << arg;
    // Done after splitting, on finished arguments. Field codes such as %f are not expanded and
    // would show up as a difference.
    for (QString &a : args)
        a.replace("%%", "%");
    return args;
}

// Members are initialised in the order of their declaration, and dirs is built from root, so root
// has to stay first. The folder is deleted together with the struct.
struct Sandbox {
    QTemporaryDir root;
    MenuDirs dirs;
    Sandbox()
        : dirs { root.filePath("data").toStdString(), root.filePath("config").toStdString(), "" }
    {
    }
};

} // namespace

// Qt runs the slots in the order they are declared here. That matters for those after
// environment(), which changes variables of the whole process.
class ProgramGroupsTest : public QObject
{
    Q_OBJECT

private slots:
    void newGroup();
    void withoutIconTheItemsNameNone();
    void existingGroup();
    void oneInstallationKeepsBothItems();
    void awkwardNames_data();
    void awkwardNames();
    void refusedNames_data();
    void refusedNames();
    void execQuoting_data();
    void execQuoting();
    void percentInTheProgramPath();
    void unreachableMenu();
    void environment();
    void menuLayouts_data();
    void menuLayouts();
    void launchedByGio();
    void programSearch();
    void atomicWrite();
};

void ProgramGroupsTest::newGroup()
{
    Sandbox box;
    ProgramGroups groups(box.dirs);
    QVERIFY(groups.Connect());
    QVERIFY(groups.Groups().empty());
    QVERIFY(AllFiles(box.root.path()).isEmpty()); // connecting writes nothing

    // The target lies in the sandbox but outside config and data, so the filter below leaves its
    // files out. The space in its name forces quotes in the Exec line.
    const QString target = box.root.filePath("My Programs/QUANTORA");
    QVERIFY(QDir().mkpath(target));
    QFile icon(target + "/quantora.png");
    QVERIFY(icon.open(QIODevice::WriteOnly));
    // These bytes are no real picture. The test expects them copied as they are, not decoded.
    icon.write("\x89PNG icon bytes");
    icon.close();
    const std::string program = (target + "/QUANTORA").toStdString();
    QCOMPARE(QString::fromStdString(CreateQuantoraGroup(
                 groups, "Quantora", "Quantora", program, target.toStdString())),
        QString());
    groups.ShowGroup("");

    const QString id = kCalculatorAppId;
    // In file names a character such as the dot is replaced by an underscore and its hexadecimal
    // code: "." is 2E, so README.1ST becomes README_2E1ST.
    QCOMPARE(AllFiles(box.root.path()).filter(QRegularExpression("^(config|data)/")),
        (QStringList { "config/menus/applications-merged/quantora-group-Quantora.menu",
            "data/applications/quantora-group-Quantora-Quantora.desktop",
            "data/applications/quantora-group-Quantora-README_2E1ST.desktop",
            "data/desktop-directories/quantora-group-Quantora.directory",
            "data/icons/hicolor/48x48/apps/" + id + ".png" }));
    QCOMPARE(Read(box.root.filePath("data/icons/hicolor/48x48/apps/" + id + ".png")),
        QString("\x89PNG icon bytes"));
    ValidateAll(box.root.filePath("config"));
    ValidateAll(box.root.filePath("data"));

    const QString item =
        Read(box.root.filePath("data/applications/quantora-group-Quantora-Quantora.desktop"));
    // Each line is searched with a newline on both sides, so it must stand complete. Without them
    // "Name=Quantora" would also be found inside "GenericName=" lines or longer values.
    for (const QString &line : { "Exec=\"" + target + "/QUANTORA\"", QString("Name=Quantora"),
             "Icon=" + id, "StartupWMClass=" + id, QString("GenericName=Financial Calculator"),
             QString("Categories=X-quantora-group-Quantora;"), "Path=" + target,
             "Comment=Financial and scientific calculator with a paper tape, installed in "
                 + target })
        QVERIFY2(item.contains("\n" + line + "\n"), qPrintable(line + " in\n" + item));
    QVERIFY(item.contains("\nKeywords=calculator;financial;"));
    QVERIFY(item.contains("\nComment="));
    const QString readMe =
        Read(box.root.filePath("data/applications/quantora-group-Quantora-README_2E1ST.desktop"));
    // The desktop's handler for the file's type, by name: no editor's path is written in.
    for (const QString &line : { "Exec=xdg-open \"" + target + "/README.1ST\"",
             QString("TryExec=xdg-open"), QString("Categories=X-quantora-group-Quantora;") })
        QVERIFY2(readMe.contains("\n" + line + "\n"), qPrintable(line + " in\n" + readMe));
    const QString directory =
        Read(box.root.filePath("data/desktop-directories/quantora-group-Quantora.directory"));
    QVERIFY(directory.contains("\nIcon=" + id + "\n"));
    const QString menu =
        Read(box.root.filePath("config/menus/applications-merged/quantora-group-Quantora.menu"));
    // The parts of a group are joined by equal strings alone: the menu names the .directory file
    // and takes in the category that both items carry. If one spelling changes, the items drop out
    // of the group.
    QVERIFY(menu.contains("<Directory>quantora-group-Quantora.directory</Directory>"));
    QVERIFY(menu.contains("<Category>X-quantora-group-Quantora</Category>"));

    QCOMPARE(groups.Groups(), std::vector<std::string> { "Quantora" });
}

void ProgramGroupsTest::withoutIconTheItemsNameNone()
{
    Sandbox box;
    ProgramGroups groups(box.dirs);
    const std::string target = box.root.filePath("q").toStdString();
    // The target folder is never created, so there is no quantora.png to install. The group is
    // made all the same, without an Icon line and without an icons folder.
    QVERIFY(CreateQuantoraGroup(groups, "Q", "Quantora", target + "/QUANTORA", target).empty());
    const QString item =
        Read(box.root.filePath("data/applications/quantora-group-Q-Quantora.desktop"));
    QVERIFY2(!item.contains("\nIcon="), qPrintable(item));
    QVERIFY(!QFile::exists(box.root.filePath("data/icons")));
    QVERIFY(!groups.InstallIcon(target + "/missing.png", 48, kCalculatorAppId).empty());
    QVERIFY(!groups.InstallIcon(target + "/QUANTORA", 48, "../escape").empty());
}

void ProgramGroupsTest::existingGroup()
{
    Sandbox box;
    {
        // Each block uses an object of its own, as separate runs of the setup program would. What
        // the later object knows about groups and items must come from the files.
        ProgramGroups first(box.dirs);
        QVERIFY(first.CreateGroup("Tools", "").empty());
        QVERIFY(first.AddItem({ "/usr/bin/other" }, "Other", "", "").empty());
        QVERIFY(first.CreateGroup("Games", "").empty());
    }
    {
        ProgramGroups earlier(box.dirs);
        QVERIFY(earlier.CreateGroup("Tools", "").empty());
        QVERIFY(earlier.AddItem({ "/opt/q/QUANTORA" }, "Quantora", "", "/opt/q").empty());
    }
    ProgramGroups groups(box.dirs);
    // Tools was created before Games, so the result is in order of name, not of creation.
    QCOMPARE(groups.Groups(), (std::vector<std::string> { "Games", "Tools" }));
    QVERIFY(groups.CreateGroup("Tools", "").empty());
    // A command without words and one whose only word is empty are both refused, and the list of
    // files further down shows that neither left an item.
    for (const std::vector<std::string> &command :
        { std::vector<std::string> {}, std::vector<std::string> { "" } })
        QCOMPARE(groups.AddItem(command, "Quantora", "", "/opt/q"),
            std::string("The item has no command line."));
    // Installing again into the same folder replaces its item instead of adding a second one;
    // an installation into another folder with the same names gets an item of its own, and
    // replaces only that one when it is installed again.
    QVERIFY(groups.AddItem({ "/opt/q/QUANTORA", "again" }, "Quantora", "", "/opt/q").empty());
    // The first pass adds an item for /opt/q2 under the next free name, ending in -2. The second
    // finds that item by its program and replaces it, so no -3 appears.
    for (const char *again : { "", "again" }) {
        ProgramGroups second(box.dirs);
        QVERIFY(second.CreateGroup("Tools", "").empty());
        std::vector<std::string> command { "/opt/q2/QUANTORA" };
        if (*again)
            command.push_back(again);
        QVERIFY(second.AddItem(command, "Quantora", "", "/opt/q2").empty());
    }

    const QDir apps(box.root.filePath("data/applications"));
    QCOMPARE(apps.entryList(QDir::Files),
        (QStringList { "quantora-group-Tools-Other.desktop",
            "quantora-group-Tools-Quantora-2.desktop", "quantora-group-Tools-Quantora.desktop" }));
    // The added word "again" proves that the existing file was rewritten; a file count alone would
    // not tell a replacement from an ignored call.
    QVERIFY(Read(apps.filePath("quantora-group-Tools-Quantora.desktop"))
                .contains("Exec=/opt/q/QUANTORA again\n"));
    QVERIFY(Read(apps.filePath("quantora-group-Tools-Quantora-2.desktop"))
                .contains("Exec=/opt/q2/QUANTORA again\n"));
    QCOMPARE(groups.Groups(), (std::vector<std::string> { "Games", "Tools" }));
    ValidateAll(box.root.path());
}

void ProgramGroupsTest::oneInstallationKeepsBothItems()
{
    // A calculator item whose description is "README.1ST" is not overwritten by the read-me.
    Sandbox box;
    ProgramGroups groups(box.dirs);
    QVERIFY(groups.CreateGroup("Q", "").empty());
    QVERIFY(groups.AddItem({ "/opt/q/QUANTORA" }, "README.1ST", "", "").empty());
    // Folder and description are the same as before, and only the program differs. Items are
    // therefore told apart by the program's whole path, and the second one gets the ending -2.
    QVERIFY(groups.AddItem({ "/opt/q/README.1ST" }, "README.1ST", "", "").empty());
    const QDir apps(box.root.filePath("data/applications"));
    QCOMPARE(apps.entryList(QDir::Files),
        (QStringList {
            "quantora-group-Q-README_2E1ST-2.desktop", "quantora-group-Q-README_2E1ST.desktop" }));
    QVERIFY(Read(apps.filePath("quantora-group-Q-README_2E1ST.desktop"))
                .contains("\nExec=/opt/q/QUANTORA\n"));
    QVERIFY(Read(apps.filePath("quantora-group-Q-README_2E1ST-2.desktop"))
                .contains("\nExec=/opt/q/README.1ST\n"));
    ValidateAll(box.root.path());
}

// Names that would do harm if they were copied unchanged into a path, an entry or the menu's XML.
// In the "newline" row the text after the break would become a section and an Exec line of its
// own.
void ProgramGroupsTest::awkwardNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("parent path") << "../../x"
                                 << "../../../etc/passwd";
    QTest::newRow("slash") << "a/b"
                           << "c/d";
    QTest::newRow("command syntax") << "Tools)]"
                                    << "Quantora,,,)][ShowGroup(x,1)]";
    QTest::newRow("newline") << "two\nlines"
                             << "desc\nwith [Section]\nExec=evil";
    QTest::newRow("quotes") << "\"quoted\" 'name'"
                            << "it's \"mine\"";
    QTest::newRow("backslash and percent") << "C:\\GROUP %f"
                                           << "100% \\n";
    QTest::newRow("leading space, unicode") << "  Rechner ÄÖÜ π"
                                            << " ½ x";
    // The name has 301 characters and the description 250 dots. With each dot written as _2E the
    // description alone would fill 750 characters, more than a file name can hold, so the names
    // have to be shortened.
    QTest::newRow("very long") << QString(300, 'a') + "/" << QString(250, '.');
}

void ProgramGroupsTest::awkwardNames()
{
    QFETCH(QString, name);
    QFETCH(QString, description);

    Sandbox box;
    ProgramGroups groups(box.dirs);
    QCOMPARE(QString::fromStdString(groups.CreateGroup(name.toStdString(), "/opt/q/quantora.png")),
        QString());
    QCOMPARE(QString::fromStdString(groups.AddItem({ "/opt/q dir/QUANTORA" },
                 description.toStdString(), "/opt/q dir/quantora.png", "/opt/q dir")),
        QString());

    const QStringList files = AllFiles(box.root.path());
    // One merged menu, one item and one directory entry. The icon paths given to these calls add
    // no file.
    QCOMPARE(files.size(), 3);
    const QStringList allowed { "config/menus/applications-merged/", "data/applications/",
        "data/desktop-directories/" };
    for (const QString &file : files) {
        const QString dir = file.left(file.lastIndexOf('/') + 1);
        QVERIFY2(allowed.contains(dir), qPrintable(file));
        // Linux file systems commonly allow 255 bytes for one name. The longest row is the one
        // that comes near this limit.
        QVERIFY2(file.section('/', -1).size() < 255, qPrintable(file));
    }
    ValidateAll(box.root.path());
    // The name reads back exactly as written.
    QCOMPARE(groups.Groups(), std::vector<std::string> { name.toStdString() });
    // And the menus show the group and the item by the names given, blanks and all.
    for (const QString &file : files) {
        // Validation alone would accept a name that lost its leading blanks. Reading it through
        // GLib shows that "  Rechner" was escaped, since plain blanks after "=" are dropped there.
        const QString path = QDir(box.root.path()).filePath(file);
        if (file.endsWith(".directory"))
            QCOMPARE(ReadAsMenusDo(path, "Name"), name);
        else if (file.endsWith(".desktop"))
            QCOMPARE(ReadAsMenusDo(path, "Name"), description);
    }
}

void ProgramGroupsTest::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << ""
                           << "Please enter the program group name.";
    QTest::newRow("blank") << "   "
                           << "Please enter the program group name.";
    // The bell is refused, while the newline in awkwardNames is accepted: the entry format has an
    // escape for the newline but none for other control characters such as this one.
    QTest::newRow("control character")
        << "bell\a"
        << "The program group name contains a character that the desktop menu cannot hold.";
}

void ProgramGroupsTest::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);

    Sandbox box;
    ProgramGroups groups(box.dirs);
    QCOMPARE(QString::fromStdString(groups.CreateGroup(name.toStdString(), "")), message);
    // The byte C3 opens a two-byte UTF-8 character and must be followed by a byte from 80 to BF.
    // "(" is 28, so the text is not valid UTF-8.
    QCOMPARE(QString::fromStdString(groups.CreateGroup("\xC3(", "")),
        QString("The program group name contains a character that the desktop menu cannot hold."));
    QVERIFY(AllFiles(box.root.path()).isEmpty());
    // No group is current, so no item can be added either.
    QVERIFY(!groups.AddItem({ "/bin/true" }, "x", "", "").empty());
    QVERIFY(AllFiles(box.root.path()).isEmpty());
}

// The expected values pass through C++ escaping as well, so the file holds half the backslashes
// written here.
void ProgramGroupsTest::execQuoting_data()
{
    QTest::addColumn<QStringList>("argv");
    QTest::addColumn<QString>("exec");

    QTest::newRow("plain") << QStringList { "/opt/q/QUANTORA" } << "/opt/q/QUANTORA";
    QTest::newRow("space") << QStringList { "/opt/my q/QUANTORA" } << "\"/opt/my q/QUANTORA\"";
    QTest::newRow("viewer and document") << QStringList { "/usr/bin/xdg-open", "/a b/README.1ST" }
                                         << "/usr/bin/xdg-open \"/a b/README.1ST\"";
    // Inside quotes: \" \` \$ \\ ; then the string escape doubles every backslash.
    QTest::newRow("quote") << QStringList { "/a\"b" } << "\"/a\\\\\"b\"";
    QTest::newRow("dollar and backtick")
        << QStringList { "/$HOME/`x`" } << "\"/\\\\$HOME/\\\\`x\\\\`\"";
    // One backslash becomes two by the quoting rule and four by the string escape. Reading undoes
    // these steps in the opposite order.
    QTest::newRow("backslash") << QStringList { "/a\\b" } << "\"/a\\\\\\\\b\"";
    QTest::newRow("percent in an argument")
        << QStringList { "xdg-open", "/100%/f" } << "xdg-open /100%%/f";
    // Tilde and semicolon are reserved characters: they force the quotes but need no backslash
    // inside them.
    QTest::newRow("tilde and semicolon") << QStringList { "/~x;y" } << "\"/~x;y\"";
    QTest::newRow("newline") << QStringList { "/a\nb" } << "\"/a\\nb\"";
}

void ProgramGroupsTest::execQuoting()
{
    QFETCH(QStringList, argv);
    QFETCH(QString, exec);

    std::vector<std::string> args;
    for (const QString &arg : argv)
        args.push_back(arg.toStdString());
    QCOMPARE(QString::fromStdString(DesktopExec(args)), exec);
    // Checks the expected text itself: read by the format's rules, it must give back the arguments
    // it was made from.
    QCOMPARE(ParseExec(exec), argv);
    // Only a program path holding a percent sign may be started through the shell. In the "percent
    // in an argument" row the program is xdg-open, so the direct form is required there.
    QVERIFY(argv.front().contains('%') || !exec.startsWith("/bin/sh"));

    Sandbox box;
    ProgramGroups groups(box.dirs);
    QVERIFY(groups.CreateGroup("Q", "").empty());
    QVERIFY(groups.AddItem(args, "Q", "", "").empty());
    ValidateAll(box.root.path());
}

void ProgramGroupsTest::unreachableMenu()
{
    QTemporaryDir root;
    QFile blocker(root.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A data home below a plain file can never be created.
    ProgramGroups groups(
        { root.filePath("file/data").toStdString(), root.filePath("config").toStdString(), "" });
    // Connect reports the failure by its result. CreateGroup checks for itself and returns the
    // fixed message, and other tests call it without Connect.
    QVERIFY(!groups.Connect());
    QCOMPARE(QString::fromStdString(groups.CreateGroup("Quantora", "")), QString(kMenuUnreachable));
    // The config home could have been created, yet no file appears there: a group is not left half
    // written when only one of the two places works.
    QCOMPARE(AllFiles(root.path()), QStringList { "file" });
}

void ProgramGroupsTest::environment()
{
    // The variables stay set for the tests that follow. Environment() further down puts its own
    // data and config homes in their place for the programs it starts.
    qputenv("HOME", "/home/u");
    qputenv("XDG_DATA_HOME", "/x/data");
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    qputenv("XDG_MENU_PREFIX", "gnome-");
    MenuDirs dirs = MenuDirsFromEnvironment();
    QCOMPARE(QString::fromStdString(dirs.Applications()), QString("/x/data/applications"));
    QCOMPARE(QString::fromStdString(dirs.Directories()), QString("/x/data/desktop-directories"));
    // The relative config home is ignored and the default below HOME is used. The menu prefix goes
    // in front of the last folder's name.
    QCOMPARE(QString::fromStdString(dirs.MergedMenus()),
        QString("/home/u/.config/menus/gnome-applications-merged"));
    // A prefix with slashes would lead out of the menus folder, so it is dropped and plain
    // "applications-merged" is expected.
    qputenv("XDG_MENU_PREFIX", "../../");
    qunsetenv("XDG_DATA_HOME");
    dirs = MenuDirsFromEnvironment();
    QCOMPARE(
        QString::fromStdString(dirs.Applications()), QString("/home/u/.local/share/applications"));
    QCOMPARE(QString::fromStdString(dirs.MergedMenus()),
        QString("/home/u/.config/menus/applications-merged"));
}

void ProgramGroupsTest::percentInTheProgramPath()
{
    // GLib looks the program up with "%%" still doubled and refuses the entry: the shell
    // starts it instead, with the path as an argument, where "%%" is expanded.
    const std::string exec = DesktopExec({ "/opt/100% q/QUANTORA" });
    QCOMPARE(QString::fromStdString(exec),
        QString(
            "/bin/sh -c \"exec \\\\\"\\\\$0\\\\\" \\\\\"\\\\$@\\\\\"\" \"/opt/100%% q/QUANTORA\""));
    // After -c the shell takes the word following the script as $0, so the path is passed as data
    // and its characters are not read as shell text. exec then lets the program take the shell's
    // place.
    QCOMPARE(ParseExec(QString::fromStdString(exec)),
        (QStringList { "/bin/sh", "-c", "exec \"$0\" \"$@\"", "/opt/100% q/QUANTORA" }));
}

// An installation in a folder whose name holds what the format escapes, with stand-ins for
// the calculator and for xdg-open that note how they were started.
struct AwkwardInstallation : Sandbox {
    // These initialisers run after the Sandbox base is built, so root exists already. The last
    // part of this path is a folder also named QUANTORA, and the program lies inside it.
    QString target = root.filePath("100% \"q\" $x; `y`/QUANTORA");
    QString bin = root.filePath("bin");
    QString record = root.filePath("record");

    AwkwardInstallation()
    {
        QDir().mkpath(target);
        QDir().mkpath(bin);
        WriteScript(target + "/QUANTORA");
        WriteScript(bin + "/xdg-open");
        ProgramGroups groups(dirs);
        // Stored because a constructor has no result. Both tests that use this struct compare it
        // with an empty string before they go on.
        error = CreateQuantoraGroup(groups, "Quantora", "Quantora",
            (target + "/QUANTORA").toStdString(), target.toStdString());
    }

    void WriteScript(const QString &path) const
    {
        QFile script(path);
        script.open(QIODevice::WriteOnly);
        // The script writes its own path and then each argument, one per line. The record lies
        // outside the awkward folder, so its path needs no escaping beyond the double quotes.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"" + record.toUtf8() + "\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", bin + ":/usr/bin:/bin");
        env.insert("XDG_DATA_HOME", QString::fromStdString(dirs.dataHome));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(dirs.configHome));
        // The desktop's own layouts, and no other program's entries.
        env.insert("XDG_CONFIG_DIRS", "/etc/xdg");
        env.insert("XDG_DATA_DIRS", root.filePath("no-system-data"));
        return env;
    }

    std::string error;
};

void ProgramGroupsTest::menuLayouts_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("submenu");
    // gnome-menus' and KDE Frameworks' layouts, each with its menu for the Utility category,
    // where the system's own Quantora entry is shown.
    QTest::newRow("GNOME") << "gnome-"
                           << "Accessories";
    QTest::newRow("KDE") << "kf5-"
                         << "Utilities";
}

void ProgramGroupsTest::menuLayouts()
{
    QFETCH(QString, prefix);
    QFETCH(QString, submenu);
    QVERIFY2(QFile::exists("/etc/xdg/menus/" + prefix + "applications.menu"),
        "the layout comes with Debian gnome-menus and libkf5service-data");
    AwkwardInstallation setup;
    QCOMPARE(QString::fromStdString(setup.error), QString());
    ValidateAll(setup.root.filePath("data"));

    // SETUP writes the merged menu under the prefix the desktop session has.
    QVERIFY(QDir().rename(setup.root.filePath("config/menus/applications-merged"),
        setup.root.filePath("config/menus/" + prefix + "applications-merged")));
    QProcess resolver;
    QProcessEnvironment env = setup.Environment();
    env.insert("XDG_MENU_PREFIX", prefix);
    resolver.setProcessEnvironment(env);
    resolver.start("/usr/bin/python3", { QUANTORA_SOURCE_DIR "/tests/setup/resolve_menu.py" });
    QVERIFY(resolver.waitForFinished(30000));
    const QString err = QString::fromUtf8(resolver.readAllStandardError());
    QVERIFY2(resolver.exitCode() == 0, qPrintable("resolve_menu.py (Debian python3-xdg): " + err));
    // Each line of the output holds a menu name, a tab and the file name of an entry.
    const QStringList shown = QString::fromUtf8(resolver.readAllStandardOutput()).split('\n');
    // Each item once, in the group's own submenu under the name of its directory entry.
    for (const QString item : { "quantora-group-Quantora-Quantora.desktop",
             "quantora-group-Quantora-README_2E1ST.desktop" }) {
        QVERIFY2(shown.contains("Quantora\t" + item), qPrintable(shown.join('\n')));
        QVERIFY2(!shown.contains(submenu + "\t" + item), qPrintable(shown.join('\n')));
    }
    // The loop has found both items under Quantora, so a count of two leaves no room for a second
    // showing in another menu.
    QVERIFY2(shown.filter("\tquantora-group").size() == 2, qPrintable(shown.join('\n')));
}

void ProgramGroupsTest::launchedByGio()
{
    AwkwardInstallation setup;
    QCOMPARE(QString::fromStdString(setup.error), QString());
    const QString apps = setup.root.filePath("data/applications/");
    // started holds the lines expected in the record: the path of the program as it was started,
    // followed by its arguments. The calculator gets none, although its path with the percent sign
    // sends it through the shell.
    const struct {
        const char *file;
        QStringList started;
    } cases[] = {
        { "quantora-group-Quantora-Quantora.desktop", { setup.target + "/QUANTORA" } },
        { "quantora-group-Quantora-README_2E1ST.desktop",
            { setup.bin + "/xdg-open", setup.target + "/README.1ST" } },
    };
    for (const auto &c : cases) {
        // Without this the second case could find the record of the first and compare it before
        // its own program has run.
        QFile::remove(setup.record);
        QProcess gio;
        gio.setProcessEnvironment(setup.Environment());
        gio.setProcessChannelMode(QProcess::MergedChannels);
        gio.start("gio", { "launch", apps + c.file });
        QVERIFY2(gio.waitForFinished(10000), "gio comes with Debian libglib2.0-bin");
        QVERIFY2(gio.exitCode() == 0, qPrintable(c.file + (": " + gio.readAll())));
        // gio may return before the started program has written. The shell also creates the record
        // before printf fills it, so both existence and content are waited for.
        QTRY_VERIFY_WITH_TIMEOUT(
            QFile::exists(setup.record) && !Read(setup.record).isEmpty(), 5000);
        // The record ends in a newline, which would otherwise yield an empty last element.
        QCOMPARE(Read(setup.record).split('\n', Qt::SkipEmptyParts), c.started);
    }
}

void ProgramGroupsTest::programSearch()
{
    QTemporaryDir first, second;
    // QVERIFY returns from the lambda only; the test itself goes on after a failure in here.
    auto makeTool = [](const QString &path, bool executable) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        if (executable)
            QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
    };
    makeTool(first.filePath("xdg-open"), false); // not executable: skipped
    makeTool(second.filePath("xdg-open"), true);
    QVERIFY(QDir(first.path()).mkdir("update-desktop-database")); // a folder: skipped
    // Besides the two real folders the path holds a relative entry and, between the double colons,
    // an empty one. The search has to get past both and past the first folder, whose xdg-open
    // lacks the execute bit.
    const std::string path =
        "relative:" + first.path().toStdString() + "::" + second.path().toStdString();
    const auto found = FindProgram("xdg-open", path);
    QVERIFY(found);
    QCOMPARE(QString::fromStdString(*found), second.filePath("xdg-open"));
    QVERIFY(!FindProgram("update-desktop-database", path));
    QVERIFY(!FindProgram("xdg-open", "/no/such/dir"));
}

void ProgramGroupsTest::atomicWrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("entry.desktop");
    const QString elsewhere = dir.filePath("elsewhere");
    QFile outside(elsewhere);
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.write("keep");
    outside.close();
    // A link in the file's place is replaced, never written through.
    QVERIFY(QFile::link(elsewhere, path));
    // The file behind the link must still hold "keep" afterwards. Only the name entry.desktop
    // changes, from a link to a regular file.
    QVERIFY(WriteFileAtomically(path.toStdString(), "new text\n"));
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(Read(path), QString("new text\n"));
    QCOMPARE(Read(elsewhere), QString("keep"));
    struct stat st {
    };
    QVERIFY(::stat(qPrintable(path), &st) == 0);
    // The mask removes the file type from st_mode. What remains must be exactly 0644: the owner
    // writes, and everyone may read the entry.
    QCOMPARE(st.st_mode & 07777, mode_t(0644));
    // Hidden files are listed too, so a temporary file left beside the entry would fail the
    // comparison.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList { "elsewhere", "entry.desktop" }));
    // A folder that cannot take the file leaves nothing behind.
    QVERIFY(!WriteFileAtomically(dir.filePath("missing/entry.desktop").toStdString(), "x"));
}

// The application object is created before the tests, which start programs through QProcess. The
// result of qExec is nonzero when a test fails and becomes the exit status.
int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QCoreApplication app(argc, argv);
    ProgramGroupsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ProgramGroups.moc"
