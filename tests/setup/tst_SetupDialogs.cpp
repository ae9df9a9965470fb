// SPDX-License-Identifier: GPL-3.0-or-later
#include "Copy.h"
#include "Drive.h"
#include "Gauge.h"
#include "Group.h"
#include "InstallFiles.h"
#include "MenuItems.h"
#include "MessageArea.h"
#include "Opening.h"
#include "ProgramGroups.h"
#include "SetupLook.h"
#include "support/BoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <clocale>
#include <functional>
#include <memory>

namespace {

// The QVERIFY and QCOMPARE here return from this helper only, so a failed write is recorded
// against the running test while its caller carries on. The content is plain 'x' bytes: the
// executable flag sets the owner's permission bit and does not make the file a program that could
// run.
void WriteFile(const QString &path, qsizetype size, bool executable = false)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(QByteArray(size, 'x')), size);
    file.close();
    if (executable)
        QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
}

// Lists files and directories by name, case-sensitively, so the capitals sort before quantora.png.
// A missing directory gives an empty list, just as an empty one does; tests that care about the
// difference use QFileInfo::exists instead.
QStringList Entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The four windows as the program creates them, on an installation disk of test files, with a
// home directory and menu directories of their own.
struct Installer {
    // Declared first so that they are destroyed last: the directories are removed from the file
    // system only after the dialogs that use them are gone.
    QTemporaryDir disk, home;
    // The length in seconds of each pause the copy asked for. The pauses are recorded here rather
    // than waited out, which keeps the tests fast.
    QList<int> pauses;
    // Runs inside the copy, at each pause, after the length has been recorded. It may stay empty;
    // a test sets it to act in the middle of an installation.
    std::function<void()> onPause;
    std::unique_ptr<TInstallDlg> installDlg;
    std::unique_ptr<TDrivesDlg> drivesDlg;
    std::unique_ptr<TCopyDlg> copyDlg;
    std::unique_ptr<TGroupDlg> groupDlg;

    // Builds the disk and the environment first and the windows afterwards, because the windows
    // take their defaults from them. Passing false leaves CALC.ELP off the disk, which makes the
    // copy fail after README.1ST has been written.
    explicit Installer(bool withCalcElp = true)
    {
        WriteFile(disk.filePath("README.1ST"), 1000);
        if (withCalcElp)
            WriteFile(disk.filePath("CALC.ELP"), 2000);
        WriteFile(disk.filePath("SETUP"), 3000, true);
        WriteFile(disk.filePath("QUANTORA"), 4000, true);
        WriteFile(disk.filePath("quantora.png"), 100);
        // The current directory acts as the installation disk. Like the environment variables
        // below, it belongs to the whole process and is not put back afterwards, so each Installer
        // sets all of them again.
        QDir::setCurrent(disk.path());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        // This directory is never created, so a search along PATH finds nothing and the result
        // does not depend on what the test machine has installed.
        qputenv("PATH", home.filePath("no-viewers").toUtf8());
        // A prefix inherited from the desktop that runs the tests could change the menu names, so
        // it is cleared.
        qunsetenv("XDG_MENU_PREFIX");

        installDlg = std::make_unique<TInstallDlg>();
        // The second constructor argument replaces the real wait. The lambda keeps a pointer to
        // this Installer, which therefore has to stay at the same address for as long as the
        // dialog lives.
        drivesDlg = std::make_unique<TDrivesDlg>(installDlg.get(), [this](int s, const auto &) {
            pauses << s;
            if (onPause)
                onPause();
        });
        copyDlg = std::make_unique<TCopyDlg>(installDlg.get());
        groupDlg = std::make_unique<TGroupDlg>(installDlg.get(), drivesDlg.get());
        // The windows refer to one another, so the links can only be made once all four exist.
        drivesDlg->SetWindows(copyDlg.get(), groupDlg.get());
        installDlg->SetWindows(drivesDlg.get(), copyDlg.get(), groupDlg.get());
        installDlg->show();
        drivesDlg->show();
    }
    ~Installer()
    {
        // The dialogs are children of the background; take them down first.
        groupDlg.reset();
        copyDlg.reset();
        drivesDlg.reset();
        // Deleting a QWidget deletes its children too. Were this reset done first, the other three
        // pointers would be left holding dialogs already destroyed and would delete them a second
        // time.
        installDlg.reset();
    }
    QString Target(const QString &name) const { return home.filePath(name); }
    // The relative path starts with data or config, the two directories that XDG_DATA_HOME and
    // XDG_CONFIG_HOME point to.
    QString MenuFile(const QString &relative) const { return home.filePath(relative); }
    // True only when all four widgets are on screen. isVisible is also false for a child of a
    // hidden window, so a negated check passes as soon as one of them, or the dialog itself, is
    // hidden.
    bool FieldsVisible() const
    {
        return drivesDlg->Label1->isVisible() && drivesDlg->Label3->isVisible()
            && drivesDlg->Edit1->isVisible() && drivesDlg->Edit2->isVisible();
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. Tests that need the dialogs build their own Installer, so no window or
// file carries over from one to the next.
class SetupDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void startsWithDefaults();
    void messagesStartOnTheNextLine();
    void rejectedTargets_data();
    void rejectedTargets();
    void targetSpellings_data();
    void targetSpellings();
    void installsIntoExistingGroup();
    void copyFailureReturnsToDialog();
    void groupNameRefusedKeepsDialog();
    void cancelKeepsFilesAndMakesNoGroup();
    void unreachableMenu();
    void groupDialogFilledWithoutActivation();
    void abortEndsTheEventLoop_data();
    void abortEndsTheEventLoop();
    void abortDuringTheCopy_data();
    void abortDuringTheCopy();
    void longPathWrapsInTheBox();
    void pauseWaitsOnTheClock();
    void gaugeDrawsItsShare();
};

void SetupDialogsTest::startsWithDefaults()
{
    Installer setup;
    QCOMPARE(setup.installDlg->windowTitle(), QString("Vornic Installation"));
    QCOMPARE(setup.installDlg->palette().color(QPalette::Window), QColor(0, 0, 255));
    QCOMPARE(setup.drivesDlg->windowTitle(), QString("Installation"));
    QCOMPARE(setup.drivesDlg->palette().color(QPalette::Window), QColor(0, 0, 128));
    // Compared with currentPath rather than with the path of the temporary directory, since the
    // system may report the current directory with symbolic links resolved.
    QCOMPARE(setup.drivesDlg->Edit1->text(), QDir::currentPath());
    QCOMPARE(setup.drivesDlg->Edit2->text(), setup.home.path() + "/QUANTORA");
    QCOMPARE(setup.drivesDlg->Label2->text(), QString(kWelcomeText));
    QCOMPARE(setup.drivesDlg->CancelBtn->text(), QString("Abort"));
    QVERIFY(setup.drivesDlg->OKBtn->isDefault());
    QCOMPARE(setup.copyDlg->windowTitle(), QString("Installing Quantora. . ."));
    QCOMPARE(setup.copyDlg->size(), QSize(479, 163));
    QCOMPARE(setup.groupDlg->windowTitle(), QString("Program Manager Group Installation"));
    QCOMPARE(setup.groupDlg->size(), QSize(317, 371));
    QVERIFY(!setup.copyDlg->isVisible());
    QVERIFY(!setup.groupDlg->isVisible());
    // Escape or the window menu cannot dismiss the installation dialog.
    QTest::keyClick(setup.drivesDlg.get(), Qt::Key_Escape);
    QVERIFY(setup.drivesDlg->isVisible());
}

void SetupDialogsTest::messagesStartOnTheNextLine()
{
    Installer setup;
    QLabel *area = setup.drivesDlg->Label2;
    const QFontMetrics metrics(area->font());
    // The margin is taken off on both sides, leaving the width that is really available for text.
    const int width = area->contentsRect().width() - 2 * area->margin();
    for (const char *message : kCopyMessages) {
        const auto words =
            TMessageArea::Place(QString::fromStdString(AreaMessage(message)), metrics, width);
        QVERIFY(!words.isEmpty());
        QVERIFY2(words.first().line == 1 && words.first().x == 0, message);
        QVERIFY2(words.last().line <= 2, message); // fits the area
    }
    const auto welcome = TMessageArea::Place(kWelcomeText, metrics, width);
    QVERIFY(welcome.first().line == 0 && welcome.first().x > 0); // the two leading spaces
    QVERIFY(welcome.last().line <= 3);
}

// Each row gives the text typed as the target, the button to press in the box (empty when no
// choice is scripted) and the exact boxes expected. The placeholders are needed because the
// temporary directories do not exist yet when the table is filled.
void SetupDialogsTest::rejectedTargets_data()
{
    QTest::addColumn<QString>("target"); // HOME and DISK stand for the temporary directories
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("boxes");

    const QString invalid = "Error: The path you specified is not valid . . .";
    QTest::newRow("relative") << "QUANTORA"
                              << "" << QStringList { invalid };
    // NEW is never created, so the target's parent is missing. The row requires a refusal, not the
    // creation of both levels.
    QTest::newRow("missing parent") << "~/NEW/SUB"
                                    << "" << QStringList { invalid };
    // The trailing slash makes the text differ from the current directory's path although both
    // name the same place.
    QTest::newRow("source directory")
        << "DISK/"
        << ""
        << QStringList { "Error: The source and destination directories cannot be the same!" };
    // Here the two paths have nothing in common as text; only following the link shows that they
    // are one directory.
    QTest::newRow("link to the source directory")
        << "HOME/disk link"
        << ""
        << QStringList { "Error: The source and destination directories cannot be the same!" };
    QTest::newRow("exists, No") << "HOME/old"
                                << "No"
                                << QStringList { "Confirm: HOME/old already exits. Proceed?" };
    QTest::newRow("root, No") << "/"
                              << "No"
                              << QStringList { "Confirm: / is the root directory. Proceed?" };
}

void SetupDialogsTest::rejectedTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, answer);
    QFETCH(QStringList, boxes);

    Installer setup;
    // The old directory and the link are made for every row, not just for the rows that name them,
    // so the starting state is always the same.
    QVERIFY(QDir(setup.home.path()).mkdir("old"));
    QVERIFY(QFile::link(setup.disk.path(), setup.home.filePath("disk link")));
    auto expand = [&](QString text) {
        return text.replace("HOME", setup.home.path()).replace("DISK", setup.disk.path());
    };
    setup.drivesDlg->Edit2->setText(expand(target));
    // Taken after the fixtures are made and before the click, so that the comparison at the end
    // shows anything the refused attempt left behind.
    const QStringList homeBefore = Entries(setup.home.path());
    // Has to exist before the click: a message box is modal, so it opens and is answered while
    // mouseClick is still running.
    BoxAnswerer answerer(answer.isEmpty() ? QStringList() : QStringList { answer });
    QTest::mouseClick(setup.drivesDlg->OKBtn, Qt::LeftButton);

    for (QString &box : boxes)
        box = expand(box);
    QCOMPARE(answerer.seen, boxes);
    QVERIFY(setup.FieldsVisible());
    QVERIFY(!setup.copyDlg->isVisible());
    QVERIFY(!setup.groupDlg->isVisible());
    // An empty list shows that the copy never got as far as its first pause.
    QVERIFY(setup.pauses.isEmpty());
    QCOMPARE(Entries(setup.home.path()), homeBefore);
    QVERIFY(Entries(setup.home.filePath("old")).isEmpty());
}

// Three ways to type one directory. The space in its name also tests the quoting in the menu item.
void SetupDialogsTest::targetSpellings_data()
{
    QTest::addColumn<QString>("typed"); // HOME stands for the temporary home directory

    QTest::newRow("full path") << "HOME/Q dir";
    QTest::newRow("trailing slash") << "HOME/Q dir/";
    QTest::newRow("home shorthand") << "~/Q dir";
}

void SetupDialogsTest::targetSpellings()
{
    QFETCH(QString, typed);

    Installer setup;
    const QString target = setup.Target("Q dir");
    setup.drivesDlg->Edit2->setText(QString(typed).replace("HOME", setup.home.path()));
    BoxAnswerer answerer;
    QTest::mouseClick(setup.drivesDlg->OKBtn, Qt::LeftButton);
    QCOMPARE(answerer.seen, QStringList());
    QCOMPARE(Entries(target),
        (QStringList { "CALC.ELP", "QUANTORA", "README.1ST", "SETUP", "quantora.png" }));

    // Called directly so that the test does not depend on a window manager activating the dialog.
    setup.groupDlg->FormActivate();
    QCOMPARE(setup.groupDlg->Edit1->text(), target + "/QUANTORA");
    // With the cursor at the start, a path longer than the field shows its beginning instead of
    // its end.
    QCOMPARE(setup.groupDlg->Edit1->cursorPosition(), 0);
    QTest::mouseClick(setup.groupDlg->OKBtn, Qt::LeftButton);
    // In these file names a character such as the dot is written as an underscore and its
    // hexadecimal code: the dot is 2E, so README.1ST becomes README_2E1ST.
    QFile readMe(setup.MenuFile("data/applications/quantora-group-Quantora-README_2E1ST.desktop"));
    QVERIFY(readMe.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readMe.readAll());
    // The path contains a space, so it must stand in double quotes to remain one argument. The
    // line breaks on both sides make the check cover the whole line.
    QVERIFY2(text.contains("\nExec=xdg-open \"" + target + "/README.1ST\"\n"), qPrintable(text));
}

void SetupDialogsTest::installsIntoExistingGroup()
{
    Installer setup;
    {
        // The group is written through a separate object, after Installer has set the environment
        // that MenuDirsFromEnvironment reads. An empty return string means success.
        ProgramGroups groups(MenuDirsFromEnvironment());
        QVERIFY(groups.CreateGroup("Games", "").empty());
        QVERIFY(groups.AddItem({ "/usr/games/x" }, "X", "", "").empty());
    }
    const QString target = setup.Target("My Programs");
    setup.drivesDlg->Edit2->setText(target);
    BoxAnswerer answerer;
    QTest::mouseClick(setup.drivesDlg->OKBtn, Qt::LeftButton);
    QCOMPARE(answerer.seen, QStringList());
    // Four pauses of two seconds each, recorded without waiting. A change to the number or length
    // of the pauses shows up here.
    QCOMPARE(setup.pauses, (QList<int> { 2, 2, 2, 2 }));
    QCOMPARE(Entries(target),
        (QStringList { "CALC.ELP", "QUANTORA", "README.1ST", "SETUP", "quantora.png" }));
    QVERIFY(QFileInfo(target + "/QUANTORA").isExecutable());
    QCOMPARE(setup.copyDlg->Gauge1->Progress(), 100);
    QCOMPARE(setup.copyDlg->Label1->text(), QString("Copying file QUANTORA . . ."));
    QCOMPARE(setup.drivesDlg->Label2->text(),
        QString(128, ' ') + "Quantora features scientific and financial functions!");
    QVERIFY(!setup.copyDlg->isVisible());
    QVERIFY(!setup.FieldsVisible());
    QVERIFY(setup.groupDlg->isVisible());

    setup.groupDlg->FormActivate();
    QCOMPARE(setup.groupDlg->Edit1->text(), target + "/QUANTORA");
    QCOMPARE(setup.groupDlg->Edit2->text(), QString("Quantora"));
    // The suggested name is only text in the edit field. The list itself holds the one existing
    // group, Games, which is picked next.
    QCOMPARE(setup.groupDlg->ComboBox1->currentText(), QString("Quantora"));
    QCOMPARE(setup.groupDlg->ComboBox1->count(), 1);
    setup.groupDlg->ComboBox1->setCurrentIndex(0);
    QCOMPARE(setup.groupDlg->ComboBox1->currentText(), QString("Games"));
    // The quotation marks test two different rules: they are encoded in the file name but kept as
    // typed in the Name line.
    setup.groupDlg->Edit2->setText("Quantora \"3\"");

    QTest::mouseClick(setup.groupDlg->OKBtn, Qt::LeftButton);
    QCOMPARE(
        answerer.seen, QStringList { "Information: Quantora has been installed on your system." });
    QVERIFY(!setup.groupDlg->isVisible());
    const QDir apps(setup.MenuFile("data/applications"));
    // The title Quantora "3" gives Quantora_20_223_22: _20 is the space, _22 a quotation mark,
    // then the digit 3 and another _22. The item X from the earlier step must still be there, so
    // joining a group does not replace its contents.
    QCOMPARE(apps.entryList({ "*.desktop" }),
        (QStringList { "quantora-group-Games-Quantora_20_223_22.desktop",
            "quantora-group-Games-README_2E1ST.desktop", "quantora-group-Games-X.desktop" }));
    QFile item(apps.filePath("quantora-group-Games-Quantora_20_223_22.desktop"));
    QVERIFY(item.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(item.readAll());
    QVERIFY2(text.contains("\nExec=\"" + target + "/QUANTORA\"\n"), qPrintable(text));
    QVERIFY2(text.contains("\nName=Quantora \"3\"\n"), qPrintable(text));
    QVERIFY2(text.contains(QString("\nIcon=") + kCalculatorAppId + "\n"), qPrintable(text));
    QFile readMe(apps.filePath("quantora-group-Games-README_2E1ST.desktop"));
    QVERIFY(readMe.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(readMe.readAll())
                .contains("\nExec=xdg-open \"" + target + "/README.1ST\"\n"));
}

// CALC.ELP is missing from the disk, so the copy stops there. README.1ST, copied before it, stays
// in the target, and the dialog comes back with its fields and normal cursor so that the user can
// try again.
void SetupDialogsTest::copyFailureReturnsToDialog()
{
    Installer setup(false);
    const QString target = setup.Target("Q");
    setup.drivesDlg->Edit2->setText(target);
    BoxAnswerer answerer;
    QTest::mouseClick(setup.drivesDlg->OKBtn, Qt::LeftButton);
    QCOMPARE(answerer.seen,
        QStringList { "Error: Cannot read " + setup.disk.filePath("CALC.ELP")
            + ": No such file or directory." });
    QCOMPARE(Entries(target), QStringList { "README.1ST" });
    QVERIFY(setup.FieldsVisible());
    QVERIFY(!setup.copyDlg->isVisible());
    QVERIFY(!setup.groupDlg->isVisible());
    QCOMPARE(setup.drivesDlg->cursor().shape(), Qt::ArrowCursor);
}

void SetupDialogsTest::groupNameRefusedKeepsDialog()
{
    Installer setup;
    setup.drivesDlg->Edit2->setText(setup.Target("Q"));
    BoxAnswerer answerer;
    QTest::mouseClick(setup.drivesDlg->OKBtn, Qt::LeftButton);
    QVERIFY(setup.groupDlg->isVisible());
    setup.groupDlg->FormActivate();
    // A name made only of spaces counts as empty. The data directory must still be absent
    // afterwards, which shows that the name is checked before anything is written.
    setup.groupDlg->ComboBox1->setEditText("  ");
    QTest::mouseClick(setup.groupDlg->OKBtn, Qt::LeftButton);
    QCOMPARE(answerer.seen, QStringList { "Error: Please enter the program group name." });
    QVERIFY(setup.groupDlg->isVisible());
    QVERIFY(!QFileInfo::exists(setup.MenuFile("data")));

    // Used as it stands, this name would lead out of the menu directory. With the dot as _2E, the
    // slash as _2F, the parenthesis as _29 and the bracket as _5D, it becomes a single harmless
    // file name component.
    setup.groupDlg->ComboBox1->setEditText("../../Tools)]");
    QTest::mouseClick(setup.groupDlg->OKBtn, Qt::LeftButton);
    QCOMPARE(
        answerer.seen.last(), QString("Information: Quantora has been installed on your system."));
    QCOMPARE(Entries(setup.MenuFile("data/desktop-directories")),
        QStringList { "quantora-group-_2E_2E_2F_2E_2E_2FTools_29_5D.directory" });
}

// Escape in the group dialog declines only the menu group. The five copied files stay, the user is
// still told that the installation succeeded, and all the windows close without a menu or
// configuration directory being made.
void SetupDialogsTest::cancelKeepsFilesAndMakesNoGroup()
{
    Installer setup;
    const QString target = setup.Target("Q");
    setup.drivesDlg->Edit2->setText(target);
    BoxAnswerer answerer;
    QTest::mouseClick(setup.drivesDlg->OKBtn, Qt::LeftButton);
    QVERIFY(setup.groupDlg->isVisible());
    QTest::keyClick(setup.groupDlg.get(), Qt::Key_Escape);
    QCOMPARE(
        answerer.seen, QStringList { "Information: Quantora has been installed on your system." });
    QVERIFY(!setup.groupDlg->isVisible());
    QVERIFY(!setup.drivesDlg->isVisible());
    QVERIFY(!setup.installDlg->isVisible());
    QCOMPARE(Entries(target).size(), 5);
    QVERIFY(!QFileInfo::exists(setup.MenuFile("data")));
    QVERIFY(!QFileInfo::exists(setup.MenuFile("config")));
}

void SetupDialogsTest::unreachableMenu()
{
    Installer setup;
    setup.drivesDlg->Edit2->setText(setup.Target("Q"));
    BoxAnswerer answerer;
    QTest::mouseClick(setup.drivesDlg->OKBtn, Qt::LeftButton);
    // A regular file stands where a directory would be needed, so nothing can be created below it.
    // Unlike removed permissions, this also stops a test run as root.
    WriteFile(setup.home.filePath("blocker"), 1);
    // Changed only after the copy, with the group dialog already open, so the menu is first found
    // unreachable in FormActivate.
    qputenv("XDG_DATA_HOME", setup.home.filePath("blocker/data").toUtf8());
    setup.groupDlg->FormActivate();
    setup.groupDlg->FormActivate(); // the box's own return does not repeat it
    QCOMPARE(answerer.seen, QStringList { "Error: Unable to connect to the desktop menu." });
    QCOMPARE(setup.groupDlg->ComboBox1->currentText(), QString());
    setup.groupDlg->ComboBox1->setEditText("Quantora");
    QTest::mouseClick(setup.groupDlg->OKBtn, Qt::LeftButton);
    // Reported, and never called installed: the dialog stays for another try or Cancel.
    QCOMPARE(answerer.seen,
        (QStringList { "Error: Unable to connect to the desktop menu.",
            "Error: Unable to connect to the desktop menu." }));
    QVERIFY(!QFileInfo::exists(setup.MenuFile("config")));
    QVERIFY(setup.groupDlg->isVisible());
    QVERIFY(setup.drivesDlg->isVisible());
}

// A desktop that never activates the group dialog (a headless compositor, a window manager
// that does not focus new windows) still gets an item that starts the installed program; one
// whose program is gone gets none, and is not told it was installed.
void SetupDialogsTest::groupDialogFilledWithoutActivation()
{
    Installer setup;
    const QString target = setup.Target("Q dir");
    setup.drivesDlg->Edit2->setText(target);
    BoxAnswerer answerer;
    QTest::mouseClick(setup.drivesDlg->OKBtn, Qt::LeftButton);
    QVERIFY(setup.groupDlg->isVisible());
    // FormActivate is deliberately not called in this test, so these values must have been filled
    // in by the time the dialog was shown.
    QCOMPARE(setup.groupDlg->Edit1->text(), target + "/QUANTORA");
    QCOMPARE(setup.groupDlg->ComboBox1->currentText(), QString("Quantora"));

    // Renaming makes the program missing while everything else stays installed. Renaming it back
    // below shows that the same dialog can then finish the job.
    QVERIFY(QFile::rename(target + "/QUANTORA", target + "/QUANTORA.moved"));
    QTest::mouseClick(setup.groupDlg->OKBtn, Qt::LeftButton);
    QCOMPARE(answerer.seen,
        QStringList { "Error: The program " + target
            + "/QUANTORA cannot be started, so no menu item is written." });
    QVERIFY(setup.groupDlg->isVisible());
    QVERIFY(!QFileInfo::exists(setup.MenuFile("data/applications")));

    QVERIFY(QFile::rename(target + "/QUANTORA.moved", target + "/QUANTORA"));
    QTest::mouseClick(setup.groupDlg->OKBtn, Qt::LeftButton);
    QCOMPARE(
        answerer.seen.last(), QString("Information: Quantora has been installed on your system."));
    QFile item(setup.MenuFile("data/applications/quantora-group-Quantora-Quantora.desktop"));
    QVERIFY(item.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(item.readAll());
    QVERIFY2(text.contains("\nExec=\"" + target + "/QUANTORA\"\n"), qPrintable(text));
}

void SetupDialogsTest::abortEndsTheEventLoop_data()
{
    QTest::addColumn<bool>("closeBackground");

    QTest::newRow("Abort") << false;
    QTest::newRow("background closed") << true;
}

void SetupDialogsTest::abortEndsTheEventLoop()
{
    QFETCH(bool, closeBackground);

    Installer setup;
    // Abort, or closing the main window, ends the program at once, with nothing copied and no
    // box.
    BoxAnswerer answerer;
    // The delay lets the event loop start first, since a quit requested before exec would not end
    // it.
    if (closeBackground)
        QTimer::singleShot(50, setup.installDlg.get(), &QWidget::close);
    else
        QTimer::singleShot(50, setup.drivesDlg->CancelBtn, &QPushButton::click);
    bool hung = false;
    QTimer::singleShot(5000, qApp, [&hung] {
        hung = true;
        QApplication::exit(1);
    });
    // Returns 0 when the windows end the program themselves; the five-second timer above ends it
    // with 1, so a hang becomes a failure instead of blocking the run.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!hung);
    QCOMPARE(answerer.seen, QStringList());
    // Not even the target directory may have been created.
    QVERIFY(Entries(setup.home.path()).isEmpty());
}

void SetupDialogsTest::abortDuringTheCopy_data()
{
    QTest::addColumn<bool>("closeBackground");

    QTest::newRow("Abort") << false;
    QTest::newRow("background closed") << true;
}

void SetupDialogsTest::abortDuringTheCopy()
{
    QFETCH(bool, closeBackground);
    Installer setup;
    const QString target = setup.Target("Q");
    setup.drivesDlg->Edit2->setText(target);
    BoxAnswerer answerer;
    // Both start as true, the value the checks below reject, so the test also fails if the copy
    // never pauses.
    bool okEnabled = true, helpEnabled = true;
    setup.onPause = [&] {
        okEnabled = setup.drivesDlg->OKBtn->isEnabled();
        helpEnabled = setup.drivesDlg->HelpBtn->isEnabled();
        if (closeBackground)
            setup.installDlg->close();
        else
            QTest::mouseClick(setup.drivesDlg->CancelBtn, Qt::LeftButton);
    };
    // The click is queued so that the whole copy runs inside exec. Ending the program from a pause
    // then has a running event loop to end.
    QTimer::singleShot(0, setup.drivesDlg->OKBtn,
        [&] { QTest::mouseClick(setup.drivesDlg->OKBtn, Qt::LeftButton); });
    bool hung = false;
    QTimer::singleShot(5000, qApp, [&hung] {
        hung = true;
        QApplication::exit(1);
    });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!hung);
    // Only Abort takes a click while the files are copied, and it ends the copy in its
    // first pause, quietly and without a group.
    QVERIFY(!okEnabled);
    QVERIFY(!helpEnabled);
    // One pause and one file: the first pause comes after README.1ST, and no second file is
    // started once Abort has been clicked.
    QCOMPARE(setup.pauses, QList<int> { 2 });
    QCOMPARE(answerer.seen, QStringList());
    QCOMPARE(Entries(target), QStringList { "README.1ST" });
    QVERIFY(!QFileInfo::exists(setup.MenuFile("data")));
    QVERIFY(!setup.groupDlg->isVisible());
}

void SetupDialogsTest::longPathWrapsInTheBox()
{
    QWidget owner;
    owner.show();
    // A path of 370 characters: 1 + 240 for the unbroken folder name, 1 + 120 for the short sub
    // directories, and 8 for CALC.ELP. It tests both a stretch with no natural place to break and
    // one with many.
    const QString path =
        "/" + QString("folder").repeated(40) + "/" + QString("sub/").repeated(30) + "CALC.ELP";
    // These start out null, and a null rectangle is never contained in another, so the check at
    // the end fails if the box was never measured.
    QRect boxFrame, screen;
    qreal widestLine = 0;
    int labelWidth = 0;
    // Queued beforehand because ShowErrorBox does not return until the box closes; the callback
    // runs in the box's own event loop.
    QTimer::singleShot(0, &owner, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QVERIFY(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The object name Qt gives to the text label inside a QMessageBox.
        const auto *label = box->findChild<QLabel *>("qt_msgbox_label");
        QVERIFY(label);
        boxFrame = box->frameGeometry();
        screen = box->screen()->availableGeometry();
        labelWidth = label->width();
        // The label's text laid out at the label's width: no line may be wider.
        QTextDocument document;
        document.setDefaultFont(label->font());
        // The document's default margin would otherwise be counted in the measured width.
        document.setDocumentMargin(0);
        document.setPlainText(label->text());
        document.setTextWidth(labelWidth);
        // When a word cannot be broken to fit, idealWidth exceeds the text width that was set,
        // which is how overflowing text is detected.
        widestLine = document.idealWidth();
        // Closes the box so that ShowErrorBox can return; the measurements have to be taken before
        // this.
        box->accept();
    });
    ShowErrorBox(&owner, "Cannot read " + path + ": No such file or directory.");
    QVERIFY2(screen.contains(boxFrame),
        qPrintable(
            QString("box %1 wide on a screen %2 wide").arg(boxFrame.width()).arg(screen.width())));
    QVERIFY2(widestLine <= labelWidth,
        qPrintable(QString("a line of %1 in %2").arg(widestLine).arg(labelWidth)));
}

// Tests the real pause, which Installer replaces with a recorder. The 100 ms timer can only fire
// within the one-second wait if the pause keeps processing events.
void SetupDialogsTest::pauseWaitsOnTheClock()
{
    // Timers and repaints still run while the copy pauses, so the windows stay drawn.
    bool timerRan = false;
    QTimer::singleShot(100, qApp, [&timerRan] { timerRan = true; });
    QElapsedTimer clock;
    clock.start();
    WallClockPause(1);
    QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(timerRan);
}

void SetupDialogsTest::gaugeDrawsItsShare()
{
    QWidget parent;
    TGauge gauge(QColor(0, 0, 128), &parent);
    // With a border of one pixel on each side, the inside runs from x = 1 to x = 100, so one
    // percent is one pixel. At 37 the bar fills x = 1 to 37, and x = 38 is the first white pixel.
    gauge.setGeometry(0, 0, 102, 20); // 100 pixels inside the border
    gauge.SetProgress(37);
    QImage image = gauge.grab().toImage();
    QCOMPARE(image.pixelColor(0, 2), QColor(Qt::black));
    QCOMPARE(image.pixelColor(1 + 36, 2), QColor(0, 0, 128));
    QCOMPARE(image.pixelColor(1 + 37, 2), QColor(Qt::white));
    QCOMPARE(image.pixelColor(101, 2), QColor(Qt::black));

    // Values outside 0 to 100 are clamped: 250 becomes 100 and fills the bar up to x = 100, the
    // last pixel before the border, and -5 becomes 0.
    gauge.SetProgress(250);
    QCOMPARE(gauge.Progress(), 100);
    image = gauge.grab().toImage();
    QCOMPARE(image.pixelColor(100, 2), QColor(0, 0, 128));
    gauge.SetProgress(-5);
    QCOMPARE(gauge.Progress(), 0);
}

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QApplication app(argc, argv);
    SetupDialogsTest test;
    // qExec returns the number of failed tests, so the exit status is zero only when all of them
    // pass.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SetupDialogs.moc"
