// SPDX-License-Identifier: GPL-3.0-or-later
// The tape kept between sessions, its switch in the tape's context menu, and Save Tape As.
#include "CalcTestWindow.h"
#include "core/TapeJournal.h"
#include "support/BoxAnswerer.h"
#include "support/Files.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The window with the file chooser of Save Tape As replaced by a path the test gives.
class KeptCalc : public TestCalc
{
public:
    using TestCalc::TestCalc;
    // An empty path stands for a cancelled chooser, as the last part of saveTapeAs uses it.
    QString savePath;
    // Counts the calls of AskSaveTapePath, so a test can tell that a shortcut reached the command
    // exactly once.
    int saveAsked = 0;

protected:
    // Called by the window in place of the real chooser, which would block the test waiting for a
    // user.
    QString AskSaveTapePath() override
    {
        ++saveAsked;
        return savePath;
    }
};

// Anchored at both ends, so contains() accepts a line only as a whole: "----- x 10:42 -----"
// matches, while a line with text after the last dash does not.
const QRegularExpression kSessionLine(QStringLiteral("^----- .*\\d\\d:\\d\\d.* -----$"));

// What fd 2 receives while the object lives.
class StderrCapture
{
public:
    // Keeps a duplicate of the real stderr before fd 2 is pointed at a temporary file. Working on
    // the descriptor catches C stdio and direct writes alike.
    StderrCapture()
        : saved(::dup(2))
    {
        // Text still buffered belongs to the time before the capture, so it is pushed out to the
        // old destination first.
        std::fflush(stderr);
        file = std::tmpfile();
        ::dup2(::fileno(file), 2);
    }
    // A failed check leaves the test function early; the destructor then still gives fd 2 back.
    ~StderrCapture() { Stop(); }
    // Restores fd 2 and returns what was caught. The first call does the work and sets saved to
    // -1; a later one, such as the destructor's, only returns the stored text.
    QString Stop()
    {
        if (saved >= 0) {
            // Buffered text must reach the temporary file while fd 2 still points at it, or it
            // would come out on the real stderr and be missing from the result.
            std::fflush(stderr);
            ::dup2(saved, 2);
            ::close(saved);
            saved = -1;
            // The duplicated descriptor shares its file position with the stream, so after the
            // writes it stands at the end; without the rewind nothing would be read.
            std::rewind(file);
            char buffer[4096];
            // A short or full block is appended by its true length n, and a count of 0 ends the
            // loop.
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
                text += QString::fromLocal8Bit(buffer, qsizetype(n));
            std::fclose(file);
        }
        return text;
    }

private:
    int saved;
    std::FILE *file = nullptr;
    QString text;
};

} // namespace

// Each test plants or produces a journal, runs a window over it and compares the tape on screen
// with the lines on disk. A restart is played by destroying the window in kept and calling
// StartKept again over the same program folder.
class TstTapeKept : public CalcWindowTest
{
    Q_OBJECT

    std::unique_ptr<KeptCalc> kept;

    // A test reads, plants or checks the journal directly at this path, beside the window's own
    // access to it.
    QString Journal() const { return programDir->filePath(kTapeJournalName); }

    // A window that keeps its tape, shown, its kept lines back.
    KeptCalc &StartKept()
    {
        // The new window is built before the assignment destroys the old one. A test that restarts
        // must therefore call kept.reset() first, or the new window would meet a journal that is
        // still held, the case secondCopyKeepsNothing sets up on purpose.
        kept = std::make_unique<KeptCalc>(programDir->Dir());
        // Comes before show(), because the restore is started by showing the window.
        kept->KeepTapeBetweenSessions();
        kept->show();
        kept->activateWindow();
        // QVERIFY returns without a value when it fails, which a function returning a reference
        // cannot do; the lambda gives it a void function to leave. A failure is recorded, but
        // StartKept itself goes on.
        [&] { QVERIFY(QTest::qWaitForWindowActive(kept.get())); }();
        // The restore follows the show in the event loop.
        [&] { QTRY_VERIFY(!kept->TapeRestorePending()); }();
        return *kept;
    }

    // Reads the file on disk, not the window. Lines just appended are sure to be there only after
    // FlushTapeJournal, so tests flush before they call this.
    std::vector<std::string> KeptLines() const
    {
        return ReadTapeJournal(ReadBytes(Journal())).lines;
    }

    // Takes each byte as Latin-1, so the byte B2 becomes the character U+00B2, the same one the
    // tape shows.
    static QStringList Q(const std::vector<std::string> &lines)
    {
        QStringList list;
        for (const std::string &line : lines)
            list << QString::fromLatin1(line.c_str());
        return list;
    }

private slots:
    void init() { SetUp(); }
    void cleanup()
    {
        // The window works in the program folder of the fixture, so it is destroyed before the
        // fixture is torn down.
        kept.reset();
        TearDown();
    }

    void tapeComesBackAsShown()
    {
        KeptCalc &w = StartKept();
        // With no journal yet there is nothing to restore, and the tape holds just the line that
        // opens the session.
        QCOMPARE(w.TapeBox->LineCount(), 1);
        QVERIFY(w.TapeBox->AllLines().first().contains(kSessionLine));
        Type("2+3");
        PressEnter();
        // An operator that replaces the waiting one removes its line.
        w.AppendTapeLine("4");
        w.AppendTapeLine("+");
        // The tape ends "4", "+" here. The removal takes the "+" away and "-" follows, so the
        // journal must replay to "4", "-" and not keep the removed line.
        w.RemoveLastTapeLine();
        w.AppendTapeLine("-");
        // A byte above 7F and a trailing blank: both have to survive the way to the file and back.
        w.AppendTapeLine("x\xB2 ");
        const QStringList shown = w.TapeBox->AllLines();
        QCOMPARE(shown.mid(1),
            (QStringList { "2", "+", "3", "= 5", "4", "-", QString("x") + QChar(0xB2) + " " }));
        w.FlushTapeJournal();
        QCOMPARE(Q(KeptLines()), shown);

        // Destroying the window ends the first session and lets go of the journal before the
        // second one opens it.
        kept.reset();
        KeptCalc &again = StartKept();
        const QStringList back = again.TapeBox->AllLines();
        // The first session showed 8 lines: its session line, four from 2+3, then "4", "-" and the
        // line with the blank. The second adds one session line of its own, which makes 9.
        QCOMPARE(back.size(), shown.size() + 1);
        QCOMPARE(back.mid(0, shown.size()), shown);
        QVERIFY2(back.last().contains(kSessionLine), qPrintable(back.last()));
        // Only the tape returns; the calculation starts from zero and does not pick up the
        // restored result.
        QCOMPARE(again.Engine().DisplayText(), std::string("0"));
    }

    void restoredTapeShowsItsLastLine()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < 25000; ++i)
            lines.push_back(std::to_string(i));
        WriteBytes(Journal(), JournalText(lines));
        KeptCalc &w = StartKept();
        // The 25000 planted lines and the new session line.
        QCOMPARE(w.TapeBox->LineCount(), 25001);
        QScrollBar *bar = w.TapeBox->verticalScrollBar();
        // Until the text is laid out both maximum and value can be 0, and the comparison below
        // would pass without any scrolling. Waiting for a real range rules that out.
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

    void lineBeforeTheRestoreComesAfterIt()
    {
        WriteBytes(Journal(), JournalText({ "1", "= 1" }));
        // StartKept is not used because it waits until the restore is done. Here no event loop
        // runs between show() and the append, so the restore is still pending when the line
        // arrives.
        kept = std::make_unique<KeptCalc>(programDir->Dir());
        kept->KeepTapeBetweenSessions();
        kept->show();
        kept->AppendTapeLine("typed");
        const QStringList lines = kept->TapeBox->AllLines();
        // Two restored lines, the session line and "typed". The append has to bring the kept lines
        // in first, otherwise "typed" would stand above them.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.mid(0, 2), (QStringList { "1", "= 1" }));
        QVERIFY(lines[2].contains(kSessionLine));
        QCOMPARE(lines[3], QString("typed"));
    }

    void switchOffDeletesTheJournalAtOnce()
    {
        KeptCalc &w = StartKept();
        QVERIFY(w.KeepTapeAction->isChecked());
        w.AppendTapeLine("7");
        w.FlushTapeJournal();
        QVERIFY(QFile::exists(Journal()));
        // Triggers the menu's action itself, so the journal's removal, the check mark and the
        // settings file are all tested as results of one click.
        w.KeepTapeAction->trigger();
        QVERIFY(!QFile::exists(Journal()));
        QVERIFY(!w.KeepTapeAction->isChecked());
        QVERIFY(ReadFile(Ini()).contains("[Tape]\r\nKeepBetweenSessions=0\r\n"));
        w.AppendTapeLine("8");
        // With the switch off, neither an append nor a flush may create the file again.
        w.FlushTapeJournal();
        QVERIFY(!QFile::exists(Journal()));

        kept.reset();
        // The new window reads KeepBetweenSessions=0 from the settings, so it restores nothing and
        // writes no session line, although StartKept asks it to keep the tape.
        KeptCalc &off = StartKept();
        QCOMPARE(off.TapeBox->LineCount(), 0);
        QVERIFY(!off.KeepTapeAction->isChecked());
        QVERIFY(!QFile::exists(Journal()));
        // Switched on again, the journal takes the tape as it is.
        off.AppendTapeLine("9");
        // "9" was added while nothing was kept and "10" comes after the switch. Both must be in
        // the journal, which shows that switching on writes the existing tape first.
        off.KeepTapeAction->trigger();
        off.AppendTapeLine("10");
        off.FlushTapeJournal();
        QCOMPARE(Q(KeptLines()), (QStringList { "9", "10" }));
        QVERIFY(ReadFile(Ini()).contains("KeepBetweenSessions=1\r\n"));
    }

    void clearTapeClearsTheKeptTape()
    {
        KeptCalc &w = StartKept();
        w.AppendTapeLine("1");
        w.ButtonClearTape->click();
        w.FlushTapeJournal();
        QVERIFY(KeptLines().empty());
        // Clearing takes the session line too, so the file holds its header and not one record.
        QCOMPARE(ReadBytes(Journal()), std::string(kTapeJournalHeader));
        kept.reset();
        KeptCalc &again = StartKept();
        QCOMPARE(again.TapeBox->LineCount(), 1);
        QVERIFY(again.TapeBox->AllLines().first().contains(kSessionLine));
    }

    void secondCopyKeepsNothing()
    {
        KeptCalc &first = StartKept();
        first.AppendTapeLine("first");
        // A second window over the same program folder while the first still holds the journal.
        KeptCalc second(programDir->Dir());
        // Starts before KeepTapeBetweenSessions, so a message printed by that call or by the later
        // show is caught.
        StderrCapture err;
        second.KeepTapeBetweenSessions();
        second.show();
        QTRY_COMPARE(
            second.TapeBox->AllLines(), QStringList { "Tape not kept: another Quantora keeps it" });
        const QString said = err.Stop();
        QCOMPARE(said.count("the tape is not kept"), 1);
        QVERIFY(said.contains(Journal()));
        second.AppendTapeLine("second");
        // Its switch changes the setting; the journal it does not hold stays.
        second.KeepTapeAction->trigger();
        QVERIFY(QFile::exists(Journal()));
        first.AppendTapeLine("again");
        first.FlushTapeJournal();
        const std::vector<std::string> lines = KeptLines();
        // The first window's session line, "first" and "again". Neither "second" nor the notice on
        // the second tape may get in.
        QCOMPARE(lines.size(), std::size_t(3));
        QCOMPARE(lines[1], std::string("first"));
        QCOMPARE(lines[2], std::string("again"));
    }

    // A record is "+", the text and a newline, after the header. Reading stops at the first
    // unsound record, and whatever follows it is given up.
    void damagedJournalIsReadAsFarAsSound_data()
    {
        QTest::addColumn<QByteArray>("planted");
        QTest::addColumn<QStringList>("restored");
        const QByteArray head = kTapeJournalHeader;
        // "+= 2" lacks its newline, so it counts as cut off and only the two records before it
        // return.
        QTest::newRow("half-written last line")
            << head + "+1\n+= 1\n+= 2" << QStringList { "1", "= 1" };
        // The length 8 is given because the bytes begin with a zero, where a plain C string would
        // end. The sound-looking "+2" comes after the damage and is not restored.
        QTest::newRow("binary bytes")
            << head + "+1\n" + QByteArray("\x00\xFF\x01\xFE\n+2\n", 8) << QStringList { "1" };
        // The literal is split after \x7F because a hex escape takes all hex digits that follow,
        // and the E would be read as one of them.
        QTest::newRow("no header") << QByteArray("\x7F"
                                                 "ELF\x02\x01\x01",
            7) << QStringList {};
        // 50 MB: the last kept lines come back.
        QByteArray big = head;
        // The room is taken once, so the appends below need not copy a growing array again and
        // again.
        big.reserve(50 << 20);
        for (int i = 0; big.size() < (50 << 20); ++i)
            big += "+" + QByteArray::number(i) + "\n";
        // Newlines less the header's one give the number of records, numbered from 0. If 3 of 10
        // were kept, they would be 7 to 9: count - 3 and count - 1.
        const int count = int(std::count(big.begin(), big.end(), '\n')) - 1;
        QTest::newRow("50 MB") << big
                               << QStringList { QString::number(count - int(kKeptTapeLines)),
                                      QString::number(count - 1) };
    }
    void damagedJournalIsReadAsFarAsSound()
    {
        QFETCH(QByteArray, planted);
        QFETCH(QStringList, restored);
        WriteFile(Journal(), planted);
        KeptCalc &w = StartKept();
        QStringList lines = w.TapeBox->AllLines();
        // The session line of this start is last; what remains in lines is exactly what was
        // restored.
        QVERIFY(lines.takeLast().contains(kSessionLine));
        // The big row names only its first and last expected line, so its size is checked against
        // the limit instead of comparing a full list.
        if (planted.size() > (1 << 20)) {
            QCOMPARE(lines.size(), qsizetype(kKeptTapeLines));
            QCOMPARE(lines.first(), restored.first());
            QCOMPARE(lines.last(), restored.last());
        } else {
            QCOMPARE(lines, restored);
        }
        // Compacted: the sound lines and the new ones, nothing of the damage.
        w.AppendTapeLine("new");
        w.FlushTapeJournal();
        const JournalContents after = ReadTapeJournal(ReadBytes(Journal()));
        QVERIFY(!after.damaged);
        // The tape now has two lines more than were restored: the session line and "new". With 2
        // restored lines the start is negative and becomes 0, so all are expected; with a full
        // journal it is 2, since the two oldest lines make room.
        QCOMPARE(Q(after.lines),
            w.TapeBox->AllLines().mid(
                std::max<qsizetype>(0, lines.size() + 2 - qsizetype(kKeptTapeLines))));
        // Shows for the 50 MB row that the file was rewritten small and not just appended to.
        QVERIFY(QFileInfo(Journal()).size() < 4 << 20);
    }

    void writeFailureIsToldOnce()
    {
        KeptCalc &w = StartKept();
        w.AppendTapeLine("before");
        w.FlushTapeJournal();
        const qint64 size = QFileInfo(Journal()).size();
        // A file size limit fails the journal's next write, as a full disk does.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = rlim_t(size + 4);
        StderrCapture err;
        BoxAnswerer boxes;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // Flushes at 0, 10, 20, 30 and 40 and once after the loop give the failure several chances
        // to be reported again.
        for (int i = 0; i < 50; ++i) {
            w.AppendTapeLine("line " + std::to_string(i));
            if (i % 10 == 0)
                w.FlushTapeJournal();
        }
        w.FlushTapeJournal();
        // The limit holds for the whole process, and a failed check leaves the function, so it is
        // lifted before the results are compared.
        setrlimit(RLIMIT_FSIZE, &old);
        const QString notKept =
            QStringLiteral("Tape not kept: ") + QString::fromLocal8Bit(strerror(EFBIG));
        QTRY_COMPARE(w.TapeBox->AllLines().count(notKept), 1);
        // Gives a second notice time to arrive, which the wait above, content with the first,
        // would miss.
        QTest::qWait(50);
        QCOMPARE(w.TapeBox->AllLines().count(notKept), 1);
        QCOMPARE(w.TapeBox->AllLines().last(), notKept);
        // The session line, "before", the 50 lines and the notice. A failed journal loses nothing
        // from the tape on screen.
        QCOMPARE(w.TapeBox->AllLines().size(), 1 + 1 + 50 + 1);
        const QString said = err.Stop();
        QCOMPARE(said.count("the tape is not kept"), 1);
        // The failure is told on the tape and on stderr, without a message box that would
        // interrupt the calculation.
        QVERIFY(boxes.seen.isEmpty());
        // What was on the disk before stays readable.
        QCOMPARE(KeptLines().back(), std::string("before"));
        w.AppendTapeLine("still calculating");
        QCOMPARE(w.TapeBox->AllLines().last(), QString("still calculating"));
    }

    void unwritableFolderIsToldOnce()
    {
        // A folder that cannot hold the journal: a file stands in its place.
        const QByteArray oldState = qgetenv("XDG_STATE_HOME");
        QTemporaryDir state;
        // The journal's path runs through this name as a folder. Since it is a file, opening fails
        // with ENOTDIR whatever rights the user of the test has.
        WriteFile(state.filePath("quantora"), "a file, not a folder");
        qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
        // The settings go to the configuration folder when the program's folder is a system
        // installation's bin folder.
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath("bin"));
        QVERIFY(QDir(prefix.path()).mkpath("share/quantora"));
        WriteFile(prefix.filePath("share/quantora/CALC.ELP"), "[Help]\r\n");
        StderrCapture err;
        KeptCalc w(prefix.filePath("bin").toStdString());
        w.KeepTapeBetweenSessions();
        w.show();
        // The notice is the only line: with no journal there is no session line either.
        QTRY_COMPARE(w.TapeBox->LineCount(), 1);
        // The variable is shared by the process, so it is put back as soon as the window has used
        // it and before checks that may leave the function.
        qputenv("XDG_STATE_HOME", oldState);
        QCOMPARE(w.TapeBox->AllLines().first(),
            QStringLiteral("Tape not kept: ") + QString::fromLocal8Bit(strerror(ENOTDIR)));
        const QString said = err.Stop();
        QCOMPARE(said.count("the tape is not kept"), 1);
        QVERIFY(said.contains(state.filePath("quantora/TAPE.JNL")));
        w.AppendTapeLine("1");
        QCOMPARE(w.TapeBox->LineCount(), 2);
    }

    void contextMenuHoldsTheTapeCommands()
    {
        KeptCalc &w = StartKept();
        QStringList seen;
        // Set before the event is sent: seen is checked right after sendEvent, so the menu must
        // run its own event loop, and the timer fires inside it, reads the actions and closes it.
        QTimer::singleShot(100, [&] {
            auto *menu = w.TapeBox->findChild<QMenu *>("TapeMenu");
            // Without a menu seen stays empty and the checks below fail.
            if (!menu)
                return;
            for (QAction *action : menu->actions()) {
                if (!action->isSeparator())
                    seen << action->text() + (action->isChecked() ? " [on]" : "");
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
            w.TapeBox->viewport()->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(w.TapeBox->viewport(), &event);
        // The shortcut may or may not be part of the action's text, so both forms are accepted;
        // the shortcut itself is checked separately.
        QVERIFY(seen.contains("&Save Tape As...\tCtrl+S") || seen.contains("&Save Tape As..."));
        QVERIFY2(seen.contains("&Keep Tape Between Sessions [on]"), qPrintable(seen.join('|')));
        QCOMPARE(w.SaveTapeAsAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    }

    void saveTapeAs()
    {
        KeptCalc &w = StartKept();
        // Removes the session line, whose time changes, so the file can be compared byte for byte.
        w.ButtonClearTape->click();
        w.AppendTapeLine("2");
        w.AppendTapeLine("x\xB2 ");
        w.AppendTapeLine("= 4");
        const QString path = workDir->filePath("tape.txt");
        w.savePath = path;
        // Ctrl+S, wherever the focus is in the window.
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.saveAsked, 1);
        // The file is UTF-8: the tape's single byte B2 is written as C2 B2. The trailing blank
        // stays, and every line ends in a newline.
        QCOMPARE(ReadFile(path), QByteArray("2\nx\xC2\xB2 \n= 4\n"));

        // The selection alone; an existing file only after Yes.
        QTextCursor cursor = w.TapeBox->textCursor();
        // Positions count characters: "2" and its newline take 0 and 1, so 2 is the "x". Position
        // 7 lies just after the "=" of the third line, and the selection is "x", B2, blank,
        // newline, "=".
        cursor.setPosition(2);
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        w.TapeBox->setTextCursor(cursor);
        {
            BoxAnswerer boxes({ "No" });
            w.SaveTapeAsAction->trigger();
            QCOMPARE(boxes.seen,
                QStringList {
                    QStringLiteral("Confirm: %1 already exists.\nDo you want to replace it?")
                        .arg(path) });
        }
        QCOMPARE(ReadFile(path), QByteArray("2\nx\xC2\xB2 \n= 4\n"));
        {
            BoxAnswerer boxes({ "Yes" });
            w.SaveTapeAsAction->trigger();
            QCOMPARE(boxes.seen.size(), 1);
        }
        // The half-selected last line is written as far as it was selected and is given a newline.
        QCOMPARE(ReadFile(path), QByteArray("x\xC2\xB2 \n=\n"));
        // Hidden files are listed too, so a temporary file left behind by a save would show up
        // here.
        QCOMPARE(QDir(workDir->path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { "tape.txt" });

        // Cancelled: nothing asked, nothing written.
        w.savePath.clear();
        BoxAnswerer none;
        w.SaveTapeAsAction->trigger();
        QVERIFY(none.seen.isEmpty());
    }

    void saveTapeAsFailureNamesTheFile()
    {
        KeptCalc &w = StartKept();
        // The folder "missing" does not exist, so the file cannot be created there.
        const QString path = workDir->filePath("missing/tape.txt");
        w.savePath = path;
        BoxAnswerer boxes;
        w.SaveTapeAsAction->trigger();
        // One box in all: the failure is told once, and no question about replacing comes before
        // it.
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(
            boxes.seen.first().startsWith(QStringLiteral("Error: Cannot write %1: ").arg(path)),
            qPrintable(boxes.seen.first()));
        QVERIFY2(boxes.seen.first().contains("No such file or directory"),
            qPrintable(boxes.seen.first()));
    }
};

QTEST_MAIN(TstTapeKept)
#include "tst_TapeKept.moc"
