// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TapeJournal.h"

#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

using Lines = std::vector<std::string>;
// Lets a table column hold a whole tape: addColumn<Lines> and QFETCH pass the vector by its meta
// type.
Q_DECLARE_METATYPE(Lines)

namespace {

// Gives the header as a std::string, so the tests can join records to it and count its bytes.
std::string Header() { return kTapeJournalHeader; }

// The lines every kind of byte the tape can hold: Windows-1252 letters, the euro and the
// superscript two, a backslash, control characters, the undefined bytes, an empty line.
const Lines kAwkward = { "2", "x\xB2 ", "\x80 12.50", "a\\b\\\\", "tab\there", "cr\rlf\nend",
    std::string("nul\0byte", 8), "\x81\x8D\x8F\x90\x9D", "", "\\x41", std::string(300, 'w'),
    "\xFF\xE9\xA0" };

class TstTapeJournal : public QObject
{
    Q_OBJECT

private slots:
    void linesReadBackByteForByte()
    {
        // Writes the header and one record per line, then reads the result back. Lines that look
        // like an escape, such as the literal \x41 in the list, must come back as typed and not
        // decoded.
        const std::string text = JournalText(kAwkward);
        const JournalContents read = ReadTapeJournal(text);
        QVERIFY(read.lines == kAwkward);
        QVERIFY(!read.damaged);
        // The header is not counted as a record: the 12 lines give 12 records but 13 line feeds.
        QCOMPARE(read.records, kAwkward.size());
        // With no damage the sound part reaches to the end of the text.
        QCOMPARE(read.soundBytes, text.size());
        // One record per line, LF only, valid UTF-8 that any text tool shows.
        QCOMPARE(std::count(text.begin(), text.end(), '\n'), std::ptrdiff_t(kAwkward.size() + 1));
        // Raw control characters count as damage when read, so the writer has to escape them. A
        // raw line feed inside a line would even split its record in two.
        QVERIFY(text.find('\r') == std::string::npos);
        QVERIFY(text.find('\0') == std::string::npos);
        QVERIFY(text.find('\t') == std::string::npos);
        // fromUtf8 replaces invalid sequences with U+FFFD, so the bytes survive the trip there and
        // back only if they were valid UTF-8.
        QCOMPARE(
            QString::fromUtf8(text.data(), qsizetype(text.size())).toUtf8().toStdString(), text);
        // The byte B2 is U+00B2, written as C2 B2. The trailing space is part of the line and is
        // kept.
        QVERIFY(text.find("+x\xC2\xB2 \n") != std::string::npos);
        // In Windows-1252 the byte 80 is the euro sign, U+20AC, which takes three bytes in UTF-8.
        // Copying the byte value as a code point would give U+0080 instead.
        QVERIFY(text.find("+\xE2\x82\xAC 12.50\n") != std::string::npos);
    }

    void removalsReplay_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<Lines>("expected");
        // A leading + adds the rest of the record as a line, and a lone - takes the last line off.
        // So "++" adds a "+", the "-" removes it, and 2 and x remain.
        QTest::newRow("operator replaced") << QByteArray("+2\n++\n-\n+x\n") << Lines { "2", "x" };
        // Removing from an empty tape does nothing and is not damage.
        QTest::newRow("removal of an empty tape") << QByteArray("-\n-\n+a\n") << Lines { "a" };
        QTest::newRow("all removed") << QByteArray("+a\n+b\n-\n-\n") << Lines {};
        // A bare + adds an empty line. Two are added and one is removed, which leaves one.
        QTest::newRow("empty line kept") << QByteArray("+\n+\n-\n") << Lines { "" };
    }
    void removalsReplay()
    {
        QFETCH(QByteArray, records);
        QFETCH(Lines, expected);
        // The header must be in front, since the records after an unknown one are not read.
        const JournalContents read = ReadTapeJournal(Header() + records.toStdString());
        QVERIFY(read.lines == expected);
        QVERIFY(!read.damaged);
    }

    void damageEndsTheSoundPart_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<Lines>("expected");
        // Two good records open each tail, so the same two lines and the same sound length are
        // expected whatever follows them.
        const QByteArray good = "+1\n+= 2\n";
        const Lines two = { "1", "= 2" };
        // "+= 3" looks complete, but without its line feed there is no telling whether more was
        // meant to follow, so it is dropped.
        QTest::newRow("half-written last line") << good + "+= 3" << two;
        // The length is given because the data begins with NUL bytes, at which a plain C string
        // would end.
        QTest::newRow("binary bytes") << good + QByteArray("\x00\x00\x7F\xFF\n+4\n", 9) << two;
        QTest::newRow("zeros of a lost write") << good + QByteArray(4096, '\0') << two;
        // Reading stops at the first bad record. The +6 after it is well formed but is not taken,
        // as the records build on one another.
        QTest::newRow("unknown tag") << good + "*5\n+6\n" << two;
        QTest::newRow("raw tab") << good + "+a\tb\n" << two;
        QTest::newRow("raw carriage return") << good + "+a\r\n" << two;
        QTest::newRow("bad escape") << good + "+\\q\n" << two;
        QTest::newRow("short escape") << good + "+\\x4\n" << two;
        // \x41 is the letter A, which needs no escape. Accepting it would give one line two
        // spellings in the file.
        QTest::newRow("escape of a plain byte") << good + "+\\x41\n" << two;
        QTest::newRow("lower-case hex") << good + "+\\x0a\n" << two;
        // C0 AF is a two-byte spelling of "/", which UTF-8 forbids because one byte is enough.
        QTest::newRow("overlong UTF-8") << good + "+\xC0\xAF\n" << two;
        QTest::newRow("lone continuation byte") << good + "+\x80\n" << two;
        // C4 80 is valid UTF-8 for U+0100, but the tape holds Windows-1252 bytes and that set has
        // no such letter.
        QTest::newRow("not in Windows-1252") << good + "+\xC4\x80\n" << two;
        QTest::newRow("four-byte character") << good + "+\xF0\x9F\x98\x80\n" << two;
        QTest::newRow("removal with text") << good + "-x\n" << two;
        // One character more than kMaxJournalRecord, after the tag, is enough for the record to be
        // refused.
        QTest::newRow("record too long") << good + "+" + QByteArray(int(kMaxJournalRecord) + 1, 'a')
                + "\n" << two;
    }
    void damageEndsTheSoundPart()
    {
        QFETCH(QByteArray, tail);
        QFETCH(Lines, expected);
        const std::string bytes = Header() + tail.toStdString();
        const JournalContents read = ReadTapeJournal(bytes);
        QVERIFY(read.lines == expected);
        QVERIFY(read.damaged);
        QVERIFY(read.NeedsRewrite());
        // The sound part ends just behind the second good record. That offset is where later
        // records can go on.
        QCOMPARE(read.soundBytes, Header().size() + std::string("+1\n+= 2\n").size());
    }

    void headerDecides()
    {
        // An empty file is a new journal and not a damaged one.
        QVERIFY(!ReadTapeJournal("").damaged);
        QVERIFY(ReadTapeJournal("").lines.empty());
        // The +a is well formed, but under a header this reader does not know nothing is
        // interpreted. The sound length is 0, so not even the header line is kept.
        const JournalContents other = ReadTapeJournal("QUANTORA TAPE JOURNAL 2\n+a\n");
        QVERIFY(other.lines.empty());
        QVERIFY(other.damaged);
        QCOMPARE(other.soundBytes, std::size_t(0));
    }

    void keptTapeIsTheLastLines()
    {
        std::string text = Header();
        // The tape is cut to its last kKeptTapeLines lines, while the file may hold kJournalSlack
        // records more before a rewrite is due. This saves a rewrite for each added line.
        const std::size_t total = kKeptTapeLines + kJournalSlack;
        for (std::size_t i = 0; i < total; ++i)
            text += AppendRecord(std::to_string(i));
        JournalContents read = ReadTapeJournal(text);
        QCOMPARE(read.lines.size(), kKeptTapeLines);
        QCOMPARE(read.lines.front(), std::to_string(kJournalSlack));
        QCOMPARE(read.lines.back(), std::to_string(total - 1));
        // At the slack itself it is not yet due; one record more and it is.
        QVERIFY(!read.NeedsRewrite());
        // A removal shortens the tape but is one more record in the file, and the records decide
        // when a rewrite is due.
        text += RemoveRecord();
        read = ReadTapeJournal(text);
        QVERIFY(read.NeedsRewrite());
        QCOMPARE(read.lines.back(), std::to_string(total - 2));
        QCOMPARE(read.lines.size(), kKeptTapeLines);
        QCOMPARE(read.lines.front(), std::to_string(kJournalSlack - 1));
    }

    void sessionLine()
    {
        QCOMPARE(TapeSessionLine("2 Jan 2027 16:40"), std::string("----- 2 Jan 2027 16:40 -----"));
    }

    void folderFollowsTheSettingsFile()
    {
        QTemporaryDir dir;
        const std::string top = dir.path().toStdString();
        // A folder installation keeps everything beside the program.
        QCOMPARE(TapeJournalFolder(top, "/cfg", "/state"), top);
        // A system installation: the program in bin, its help in share/quantora, the
        // settings in the configuration folder, the journal in the state folder.
        QVERIFY(QDir(dir.path()).mkpath("bin"));
        QVERIFY(QDir(dir.path()).mkpath("share/quantora"));
        // This help file, in share/quantora next to bin, is what the test lays down to make a
        // system installation of it.
        WriteFile(dir.filePath("share/quantora/CALC.ELP"), "[Help]\r\n");
        // /cfg and /state are only text here and need not exist. The answer is built from the
        // state folder and not from the configuration folder.
        QCOMPARE(TapeJournalFolder(top + "/bin", "/cfg", "/state"), std::string("/state/quantora"));
        // A settings file left beside a system installation's program is only its defaults:
        // neither the settings nor the journal move there.
        WriteFile(dir.filePath("bin/CUSTOM.INI"), "");
        QCOMPARE(TapeJournalFolder(top + "/bin", "/cfg", "/state"), std::string("/state/quantora"));
        QCOMPARE(TapeJournalPath("/state/quantora"), std::string("/state/quantora/TAPE.JNL"));
    }

    void stateHome_data()
    {
        QTest::addColumn<QByteArray>("xdg");
        QTest::addColumn<QString>("expected");
        // The XDG base directory rules accept only absolute paths in this variable; otherwise
        // .local/state under HOME is used.
        QTest::newRow("absolute") << QByteArray("/x/state") << "/x/state";
        QTest::newRow("relative is ignored") << QByteArray("rel/state") << "/home/u/.local/state";
        QTest::newRow("empty is ignored") << QByteArray("") << "/home/u/.local/state";
    }
    void stateHome()
    {
        QFETCH(QByteArray, xdg);
        QFETCH(QString, expected);
        // The environment belongs to the whole process, so the old values are saved for the tests
        // that follow.
        const QByteArray oldHome = qgetenv("HOME"), oldState = qgetenv("XDG_STATE_HOME");
        qputenv("HOME", "/home/u");
        qputenv("XDG_STATE_HOME", xdg);
        const std::string got = UserStateHome();
        // Restored before the comparison, because QCOMPARE leaves the function when it fails.
        qputenv("HOME", oldHome);
        qputenv("XDG_STATE_HOME", oldState);
        QCOMPARE(QString::fromStdString(got), expected);
    }

    // The file: one holder at a time, appends after the sound part, rewrites that stay locked.
    void secondHolderIsRefused()
    {
        QTemporaryDir dir;
        const std::string path = dir.filePath("TAPE.JNL").toStdString();
        TapeJournalFile first(path);
        QCOMPARE(first.Open().status, TapeJournalFile::OpenStatus::Open);
        TapeJournalFile second(path);
        // Both objects live in one process, so the lock must belong to the open file. One owned by
        // the process, such as a POSIX fcntl record lock, would let the second in.
        QCOMPARE(second.Open().status, TapeJournalFile::OpenStatus::HeldByOther);
        // The rewritten file takes the name already locked: no moment is left for another.
        QVERIFY(!first.Rewrite({ "a" }));
        QCOMPARE(second.Open().status, TapeJournalFile::OpenStatus::HeldByOther);
        // Delete removes the file and gives up the hold. The object refused twice before can then
        // open a new journal under the same name.
        first.Delete();
        QVERIFY(!QFile::exists(dir.filePath("TAPE.JNL")));
        QCOMPARE(second.Open().status, TapeJournalFile::OpenStatus::Open);
    }

    void leftoversOfAKilledRewriteAreRemoved()
    {
        QTemporaryDir dir;
        // The name has the form of a rewrite's temporary file, with a number in the middle. The
        // next two files each match just one end of it and must stay.
        WriteFile(dir.filePath(".TAPE.JNL.4242.tmp"), "QUANTORA TAPE JOURNAL 1\n+half");
        WriteFile(dir.filePath(".TAPE.JNL.notes"), "not ours");
        WriteFile(dir.filePath("other.tmp"), "not ours");
        TapeJournalFile held(dir.filePath("TAPE.JNL").toStdString());
        // Not while another copy holds the journal: that one may be rewriting.
        TapeJournalFile other(dir.filePath("TAPE.JNL").toStdString());
        QCOMPARE(held.Open().status, TapeJournalFile::OpenStatus::Open);
        // Made after the successful Open, which had already cleared the 4242 file. It stands for a
        // rewrite still running.
        WriteFile(dir.filePath(".TAPE.JNL.4343.tmp"), "in progress");
        // The refused Open must return before any cleaning, or it would delete the holder's
        // unfinished file.
        QCOMPARE(other.Open().status, TapeJournalFile::OpenStatus::HeldByOther);
        // QDir omits names with a leading dot unless Hidden is given. Its default order ignores
        // case, which puts other.tmp before TAPE.JNL.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList { ".TAPE.JNL.4343.tmp", ".TAPE.JNL.notes", "other.tmp", "TAPE.JNL" }));
    }

    void appendsFollowTheSoundPart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("TAPE.JNL");
        WriteBytes(path, Header() + "+1\n+2\n+3 half");
        TapeJournalFile file(path.toStdString());
        QCOMPARE(file.Open().status, TapeJournalFile::OpenStatus::Open);
        // Read finds the end of the sound part, here behind +2, and the next Append writes from
        // there over the half record.
        const JournalContents read = file.Read();
        QVERIFY(read.damaged);
        // Append, Sync and Rewrite return a fault that is set on failure, so the ! asserts
        // success. Three records go in with one call, and their number is passed along with the
        // text.
        QVERIFY(!file.Append(AppendRecord("4") + RemoveRecord() + AppendRecord("5"), 3));
        QVERIFY(!file.Sync());
        // Two sound records read plus three appended. The half record does not count, but the
        // removal does.
        QCOMPARE(file.Records(), std::size_t(5));
        const JournalContents after = ReadTapeJournal(ReadBytes(path));
        // 4 is added and taken off again, then 5 follows. Had the half record stayed in front,
        // reading would have stopped after 2.
        QVERIFY((after.lines == Lines { "1", "2", "5" }));
        // A new file gets its header with its first record.
        TapeJournalFile fresh(dir.filePath("NEW.JNL").toStdString());
        QCOMPARE(fresh.Open().status, TapeJournalFile::OpenStatus::Open);
        QVERIFY(fresh.Read().lines.empty());
        QVERIFY(!fresh.Append(AppendRecord("x"), 1));
        QCOMPARE(ReadBytes(dir.filePath("NEW.JNL")), Header() + "+x\n");
    }

    void rewriteReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("TAPE.JNL");
        // Two stray bytes after a good record. Rewriting with the lines just read is the way to
        // get rid of them.
        WriteBytes(path, Header() + "+1\n\xFF\xFF");
        TapeJournalFile file(path.toStdString());
        QCOMPARE(file.Open().status, TapeJournalFile::OpenStatus::Open);
        QVERIFY(!file.Rewrite(file.Read().lines));
        QCOMPARE(ReadBytes(path), Header() + "+1\n");
        // After the replacement the object must write to the new file. A handle still on the old
        // one would send the record to a file that no longer has a name.
        QVERIFY(!file.Append(AppendRecord("2"), 1));
        QCOMPARE(ReadBytes(path), Header() + "+1\n+2\n");
        // One entry, counting hidden ones, shows that the temporary file is gone.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void failedWriteLeavesNoHalfRecord()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("TAPE.JNL");
        TapeJournalFile file(path.toStdString());
        QCOMPARE(file.Open().status, TapeJournalFile::OpenStatus::Open);
        QVERIFY(!file.Append(AppendRecord("kept"), 1));
        const std::size_t size = ReadBytes(path).size();
        // A file size limit fails the write part way, as a full disk does.
        std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the
        // process.
        rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // The record takes 102 bytes: the tag, 100 letters and the line feed. Ten of them fit
        // before the limit is reached. Only the soft limit is lowered, so it can be raised again
        // without privileges.
        small.rlim_cur = size + 10;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const TapeJournalFile::Fault fault = file.Append(AppendRecord(std::string(100, 'y')), 1);
        // Put back before the checks, since a failed QVERIFY returns at once and the limit would
        // stay on for the rest of the run.
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(fault);
        QCOMPARE(QString::fromStdString(*fault), QString::fromLocal8Bit(strerror(EFBIG)));
        // The bytes that did fit have been taken off again, so the file ends with its last whole
        // record.
        QCOMPARE(ReadBytes(path), Header() + "+kept\n");
    }

    void unwritableFolder()
    {
        QTemporaryDir dir;
        // A plain file in the place of a folder gives ENOTDIR, and does so for root too, whom
        // permission bits would not stop.
        WriteFile(dir.filePath("plain"), "not a folder");
        TapeJournalFile file(dir.filePath("plain/TAPE.JNL").toStdString());
        const TapeJournalFile::OpenResult opened = file.Open();
        // Unwritable is kept apart from HeldByOther, and the reason carries the system's own text.
        QCOMPARE(opened.status, TapeJournalFile::OpenStatus::Unwritable);
        QCOMPARE(QString::fromStdString(opened.reason), QString::fromLocal8Bit(strerror(ENOTDIR)));
    }

    void missingStateFolderIsMadeForTheUser()
    {
        QTemporaryDir dir;
        // Neither state nor quantora exists yet, so Open has to create both levels.
        TapeJournalFile file(dir.filePath("state/quantora/TAPE.JNL").toStdString());
        QCOMPARE(file.Open().status, TapeJournalFile::OpenStatus::Open);
        struct stat st {
        };
        QCOMPARE(::stat(dir.filePath("state/quantora").toLocal8Bit().constData(), &st), 0);
        // The mask leaves only the permission bits. 0700 admits the owner alone; a folder made
        // with default rights under the common umask 022 would be 0755.
        QCOMPARE(st.st_mode & 0777, 0700u);
    }
};

} // namespace

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstTapeJournal)
#include "tst_TapeJournal.moc"
