// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramGroups.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <clocale>

namespace {

QString Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every file below root, relative to it.
QStringList AllFiles(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// desktop-file-validate's verdict: empty when it accepts the file.
QString Validate(const QString &path)
{
    QProcess validator;
    validator.start("desktop-file-validate", { path });
    if (!validator.waitForFinished(10000))
        return "desktop-file-validate did not run";
    const QString output = QString::fromUtf8(validator.readAll());
    if (validator.exitCode() != 0 || output.contains("error:"))
        return output.isEmpty() ? "rejected" : output;
    return {};
}

// Checks every menu file under the temporary data and config homes.
void ValidateAll(const QString &root)
{
    for (const QString &file : AllFiles(root)) {
        const QString path = QDir(root).filePath(file);
        if (file.endsWith(".desktop") || file.endsWith(".directory")) {
            const QString verdict = Validate(path);
            QVERIFY2(verdict.isEmpty(), qPrintable(file + ": " + verdict));
        } else if (file.endsWith(".menu")) {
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
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == '"') {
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
    for (QString &a : args)
        a.replace("%%", "%");
    return args;
}

struct Sandbox {
    QTemporaryDir root;
    MenuDirs dirs;
    Sandbox()
        : dirs { root.filePath("data").toStdString(), root.filePath("config").toStdString(), "" }
    {
    }
};

} // namespace

class ProgramGroupsTest : public QObject
{
    Q_OBJECT

private slots:
    void newGroup();
    void existingGroup();
    void oneInstallationKeepsBothItems();
    void awkwardNames_data();
    void awkwardNames();
    void refusedNames_data();
    void refusedNames();
    void execQuoting_data();
    void execQuoting();
    void unreachableMenu();
    void environment();
    void viewerSearch();
};

void ProgramGroupsTest::newGroup()
{
    Sandbox box;
    ProgramGroups groups(box.dirs);
    QVERIFY(groups.Connect());
    QVERIFY(groups.Groups().empty());
    QVERIFY(AllFiles(box.root.path()).isEmpty()); // connecting writes nothing

    const std::string target = "/home/u/My Programs/QUANTORA/";
    QCOMPARE(
        QString::fromStdString(groups.CreateGroup("Quantora", target + "quantora.png")), QString());
    QCOMPARE(QString::fromStdString(groups.AddItem(
                 { target + "QUANTORA" }, "Quantora", target + "quantora.png", target)),
        QString());
    QCOMPARE(QString::fromStdString(groups.AddItem(
                 { "/usr/bin/xdg-open", target + "README.1ST" }, "README.1ST", "", target)),
        QString());
    groups.ShowGroup("");

    QCOMPARE(AllFiles(box.root.path()),
        (QStringList { "config/menus/applications-merged/quantora-group-Quantora.menu",
            "data/applications/quantora-group-Quantora-Quantora.desktop",
            "data/applications/quantora-group-Quantora-README_2E1ST.desktop",
            "data/desktop-directories/quantora-group-Quantora.directory" }));
    ValidateAll(box.root.path());

    const QString item =
        Read(box.root.filePath("data/applications/quantora-group-Quantora-Quantora.desktop"));
    QVERIFY2(item.contains("\nExec=\"/home/u/My Programs/QUANTORA/QUANTORA\"\n"), qPrintable(item));
    QVERIFY(item.contains("\nName=Quantora\n"));
    QVERIFY(item.contains("\nIcon=/home/u/My Programs/QUANTORA/quantora.png\n"));
    QVERIFY(item.contains("\nCategories=X-quantora-group-Quantora;\n"));
    const QString readMe =
        Read(box.root.filePath("data/applications/quantora-group-Quantora-README_2E1ST.desktop"));
    QVERIFY2(
        readMe.contains("\nExec=/usr/bin/xdg-open \"/home/u/My Programs/QUANTORA/README.1ST\"\n"),
        qPrintable(readMe));
    const QString menu =
        Read(box.root.filePath("config/menus/applications-merged/quantora-group-Quantora.menu"));
    QVERIFY(menu.contains("<Directory>quantora-group-Quantora.directory</Directory>"));
    QVERIFY(menu.contains("<Category>X-quantora-group-Quantora</Category>"));

    QCOMPARE(groups.Groups(), std::vector<std::string> { "Quantora" });
}

void ProgramGroupsTest::existingGroup()
{
    Sandbox box;
    {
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
    QCOMPARE(groups.Groups(), (std::vector<std::string> { "Games", "Tools" }));
    QVERIFY(groups.CreateGroup("Tools", "").empty());
    // Installing again replaces the item instead of adding a second one.
    QVERIFY(groups.AddItem({ "/opt/q2/QUANTORA" }, "Quantora", "", "/opt/q2").empty());

    const QDir apps(box.root.filePath("data/applications"));
    QCOMPARE(apps.entryList(QDir::Files),
        (QStringList {
            "quantora-group-Tools-Other.desktop", "quantora-group-Tools-Quantora.desktop" }));
    QVERIFY(Read(apps.filePath("quantora-group-Tools-Quantora.desktop"))
                .contains("Exec=/opt/q2/QUANTORA\n"));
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
    QCOMPARE(files.size(), 3);
    const QStringList allowed { "config/menus/applications-merged/", "data/applications/",
        "data/desktop-directories/" };
    for (const QString &file : files) {
        const QString dir = file.left(file.lastIndexOf('/') + 1);
        QVERIFY2(allowed.contains(dir), qPrintable(file));
        QVERIFY2(file.section('/', -1).size() < 255, qPrintable(file));
    }
    ValidateAll(box.root.path());
    // The name reads back exactly as written.
    QCOMPARE(groups.Groups(), std::vector<std::string> { name.toStdString() });
}

void ProgramGroupsTest::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << ""
                           << "Please enter the program group name.";
    QTest::newRow("blank") << "   "
                           << "Please enter the program group name.";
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
    QCOMPARE(QString::fromStdString(groups.CreateGroup("\xC3(", "")),
        QString("The program group name contains a character that the desktop menu cannot hold."));
    QVERIFY(AllFiles(box.root.path()).isEmpty());
    // No group is current, so no item can be added either.
    QVERIFY(!groups.AddItem({ "/bin/true" }, "x", "", "").empty());
    QVERIFY(AllFiles(box.root.path()).isEmpty());
}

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
    QTest::newRow("backslash") << QStringList { "/a\\b" } << "\"/a\\\\\\\\b\"";
    QTest::newRow("percent") << QStringList { "/100%/f" } << "/100%%/f";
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
    QCOMPARE(ParseExec(exec), argv);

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
    QVERIFY(!groups.Connect());
    QCOMPARE(QString::fromStdString(groups.CreateGroup("Quantora", "")), QString(kMenuUnreachable));
    QCOMPARE(AllFiles(root.path()), QStringList { "file" });
}

void ProgramGroupsTest::environment()
{
    qputenv("HOME", "/home/u");
    qputenv("XDG_DATA_HOME", "/x/data");
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    qputenv("XDG_MENU_PREFIX", "gnome-");
    MenuDirs dirs = MenuDirsFromEnvironment();
    QCOMPARE(QString::fromStdString(dirs.Applications()), QString("/x/data/applications"));
    QCOMPARE(QString::fromStdString(dirs.Directories()), QString("/x/data/desktop-directories"));
    QCOMPARE(QString::fromStdString(dirs.MergedMenus()),
        QString("/home/u/.config/menus/gnome-applications-merged"));
    qputenv("XDG_MENU_PREFIX", "../../");
    qunsetenv("XDG_DATA_HOME");
    dirs = MenuDirsFromEnvironment();
    QCOMPARE(
        QString::fromStdString(dirs.Applications()), QString("/home/u/.local/share/applications"));
    QCOMPARE(QString::fromStdString(dirs.MergedMenus()),
        QString("/home/u/.config/menus/applications-merged"));
}

void ProgramGroupsTest::viewerSearch()
{
    QTemporaryDir first, second;
    auto makeTool = [](const QString &path, bool executable) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        if (executable)
            QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
    };
    makeTool(first.filePath("gedit"), true);
    makeTool(first.filePath("xdg-open"), false); // not executable: skipped
    makeTool(second.filePath("xdg-open"), true);
    const std::string path =
        "relative:" + first.path().toStdString() + "::" + second.path().toStdString();
    const auto viewer = FindTextViewer(path);
    QVERIFY(viewer);
    QCOMPARE(QString::fromStdString(*viewer), second.filePath("xdg-open"));
    QCOMPARE(ReadMeCommand(viewer, "/q/README.1ST"),
        (std::vector<std::string> { *viewer, "/q/README.1ST" }));
    QVERIFY(!FindTextViewer("/no/such/dir"));
    QCOMPARE(
        ReadMeCommand(std::nullopt, "/q/README.1ST"), std::vector<std::string> { "/q/README.1ST" });
}

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QCoreApplication app(argc, argv);
    ProgramGroupsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ProgramGroups.moc"
