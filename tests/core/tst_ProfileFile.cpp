// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ProfileFile.h"
#include "support/Files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// QUANTORA_FIXTURES must be a string literal supplied by the build, because it is joined to the
// text after it while compiling.
std::string Fixture(const char *name)
{
    return ReadBytes(QStringLiteral(QUANTORA_FIXTURES "/settings/") + QLatin1String(name));
}

// Root ignores file permissions, so permission cases run in a child process as "nobody".
// nullopt when the child could not drop its privileges.
std::optional<bool> RunUnprivileged(const std::function<bool()> &check)
{
    // Without root the permission bits already apply to this process, so no child is needed.
    if (::geteuid() != 0)
        return check();
    // A process that has given up root cannot take it back, so only a child does it and the test
    // run itself keeps its rights.
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
    // The child must leave through _exit. Returning would continue the test run in a second
    // process, whose destructors would remove the parent's temporary folders. Exit code 0 means
    // the check held, 1 that it did not, and 2 that the privileges could not be dropped.
    if (pid == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 2)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

// Hidden entries are listed because the temporary files start with a dot and would otherwise
// escape the checks for leftovers. System adds what Qt leaves out by default, such as FIFOs and
// dangling links.
QStringList Entries(const QString &dir)
{
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// Runs ProfileFile against real files and compares the bytes on disk, so that line ends and
// spacing are checked along with the values. The tests that use the shared folder `temp` each have
// their own file name and rewrite or remove it first; those that check a folder's whole contents
// or its permissions make a folder of their own. Permission checks go through RunUnprivileged as a
// lambda that holds the path by value, and the test is skipped when no answer comes back.
class TestProfileFile : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
    void readInteger_data();
    void readInteger();
    void readSectionKeepsFileOrder();
    void writeKeepsEveryOtherLine();
    void writeCreatesFile();
    void writeRefusesNamesItCouldNotReadBack_data();
    void writeRefusesNamesItCouldNotReadBack();
    void longValuesAreReadAsTheirFirst255Characters();
    void largeFileIsReadAndWritten();
    void lineEndsAndByteOrderMark_data();
    void lineEndsAndByteOrderMark();
    void badFiles_data();
    void badFiles();
    void unreadableFileIsNeitherReadNorReplaced();
    void failedWriteLeavesOriginal_data();
    void failedWriteLeavesOriginal();
    void writeKeepsPermissionsAndSymlink();
    void linkStaysALink_data();
    void linkStaysALink();
    void readOnlyFileIsLeftAlone();
    void writableFileInRefusingFolderIsWrittenInPlace_data();
    void writableFileInRefusingFolderIsWrittenInPlace();
    void leftoversOfEarlierRunsAreRemoved();

private:
    QTemporaryDir temp;
};

void TestProfileFile::lookup_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("exact names") << "Currency Factors"
                                 << "British Pound"
                                 << "0.5";
    QTest::newRow("names in another case") << "CURRENCY FACTORS"
                                           << "BRITISH POUND"
                                           << "0.5";
    // In the file the key is indented and has a blank before the equals sign. The value comes back
    // as the text 0x10; turning it into 16 is left to ReadInteger.
    QTest::newRow("blanks around key and value dropped") << "hints"
                                                         << "hinton"
                                                         << "0x10";
    // The file does contain "; German Mark=2", but the semicolon makes it a comment, so the
    // default is returned and not 2.
    QTest::newRow("commented-out key is missing") << "Currency Factors"
                                                  << "German Mark"
                                                  << "dflt";
    QTest::newRow("missing key") << "Other"
                                 << "Absent"
                                 << "dflt";
    QTest::newRow("missing section") << "Calculator Memory"
                                     << "Memory Loc. 0"
                                     << "dflt";
    // The two blanks inside the value are kept, and the last line counts although no line end
    // closes it.
    QTest::newRow("last line without line end") << "other"
                                                << "keep"
                                                << "this line  exactly";
}

void TestProfileFile::lookup()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const ProfileFile file(QUANTORA_FIXTURES "/settings/handedited.ini");
    QCOMPARE(
        QString::fromStdString(file.ReadString(section.toStdString(), key.toStdString(), "dflt")),
        expected);
}

void TestProfileFile::readInteger_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");

    // readInteger passes 99 as the default, so a row that expects 99 is a text refused as a whole.
    QTest::newRow("decimal") << "2" << 2;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("signed") << "-12" << -12;
    QTest::newRow("plus sign") << "+3" << 3;
    QTest::newRow("hex lower") << "0x10" << 16;
    QTest::newRow("hex upper X and digits") << "0X1F" << 31;
    QTest::newRow("hex zero") << "0x0" << 0;
    QTest::newRow("letters") << "abc" << 99;
    // The leading 12 must not be taken on its own.
    QTest::newRow("trailing junk") << "12abc" << 99;
    QTest::newRow("bare 0x") << "0x" << 99;
    QTest::newRow("bad hex digit") << "0x1G" << 99;
    QTest::newRow("sign only") << "-" << 99;
    QTest::newRow("empty") << "" << 99;
    QTest::newRow("beyond int") << "99999999999" << 99;
    // 0x100000000 is 2^32, one more than 32 bits can hold, and must not wrap round to 0.
    QTest::newRow("hex beyond int") << "0x100000000" << 99;
    // 2147483648 does not fit an int, so the minimum is written as a subtraction, which keeps the
    // type of the column.
    QTest::newRow("int minimum") << "-2147483648" << -2147483647 - 1;
}

void TestProfileFile::readInteger()
{
    QFETCH(QString, value);
    QFETCH(int, expected);
    const QString path = temp.filePath("int.ini");
    // The names are stored in upper case and asked for in lower case, so each row also depends on
    // the match ignoring case.
    WriteBytes(path, "[S]\r\nK=" + value.toStdString() + "\r\n");
    QCOMPARE(ProfileFile(path.toStdString()).ReadInteger("s", "k", 99), expected);
}

void TestProfileFile::readSectionKeepsFileOrder()
{
    const QString path = temp.filePath("section.ini");
    // The keys are out of numeric order on purpose. The line without an equals sign is passed
    // over, the blanks around 2 and b are dropped, and [U] ends the section, so 4=d does not
    // appear.
    WriteBytes(path, "[T]\r\n3=c\r\n1=a\r\nnot a key\r\n2 = b \r\n[U]\r\n4=d\r\n");
    const auto entries = ProfileFile(path.toStdString()).ReadSection("t");
    const std::vector<std::pair<std::string, std::string>> expected = { { "3", "c" }, { "1", "a" },
        { "2", "b" } };
    QVERIFY(entries == expected);
}

// Replacing, adding to a section and adding a section must not disturb comments, blank
// lines, LF-only lines or spacing anywhere else.
void TestProfileFile::writeKeepsEveryOtherLine()
{
    const QString path = temp.filePath("edited.ini");
    WriteBytes(path, Fixture("handedited.ini"));
    const ProfileFile file(path.toStdString());
    // One batch with all three kinds of change: HintOn and British Pound exist and are replaced,
    // German Mark and New are added to sections already there, and [Brand New] is made.
    QVERIFY(file.WriteStrings({ { "Hints", "HintOn", "1" },
        { "Currency Factors", "German Mark", "2" }, { "CURRENCY FACTORS", "British Pound", "0.7" },
        { "Other", "New", "x" }, { "Brand New", "K", "v" } }));
    // The replaced HintOn keeps its indent and the blank before the equals sign, and the names
    // keep the file's spelling. The commented-out German Mark stays, with the new line after it
    // but before the blank line that closes the section. The British Pound line keeps its bare LF,
    // and the open last line gets a line end before New follows.
    QCOMPARE(ReadBytes(path),
        std::string("; edited by hand\r\n\r\n[HINTS]\r\n  HintOn =1\r\n\r\n[currency factors]\n"
                    "british pound=0.7\n; German Mark=2\r\nGerman Mark=2\r\n\r\n[Other]\r\n"
                    "Keep=this line  exactly\r\nNew=x\r\n[Brand New]\r\nK=v\r\n"));
    QCOMPARE(file.ReadInteger("hints", "hinton", 5), 1);
    QCOMPARE(file.ReadString("Currency Factors", "German Mark", ""), std::string("2"));
}

void TestProfileFile::writeCreatesFile()
{
    const QString path = temp.filePath("new.ini");
    // The path must be free, because this test is about making the file.
    QFile::remove(path);
    const ProfileFile file(path.toStdString());
    QVERIFY(file.WriteString("Hints", "HintOn", "0"));
    QVERIFY(file.WriteBool("Hints", "Other", true));
    QCOMPARE(ReadBytes(path), std::string("[Hints]\r\nHintOn=0\r\nOther=1\r\n"));
    // filter keeps each name that contains new.ini, so a temporary file left behind under a name
    // built from it would show up here too.
    QCOMPARE(Entries(temp.path()).filter("new.ini"), QStringList { "new.ini" });
}

void TestProfileFile::writeRefusesNamesItCouldNotReadBack_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // Written as it stands, this value would end its own line and bring a [Hints] section with
    // HintOn=0 into the file.
    QTest::newRow("line break in value") << "S"
                                         << "K"
                                         << "1\r\n[Hints]\r\nHintOn=0";
    QTest::newRow("line feed in key") << "S"
                                      << "K\nX"
                                      << "1";
    // The line K=J=1 could not be told apart from key K with the value J=1.
    QTest::newRow("equals sign in key") << "S"
                                        << "K=J"
                                        << "1";
    QTest::newRow("bracket in section") << "S]x"
                                        << "K"
                                        << "1";
    QTest::newRow("empty key") << "S"
                               << ""
                               << "1";
    QTest::newRow("empty section") << ""
                                   << "K"
                                   << "1";
    // Reading drops the blanks around a key, so " K" would come back as "K".
    QTest::newRow("blank around key") << "S"
                                      << " K"
                                      << "1";
}

void TestProfileFile::writeRefusesNamesItCouldNotReadBack()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString path = temp.filePath("refuse.ini");
    WriteBytes(path, "[S]\r\nK=old\r\n");
    // K already exists with the value old, so an accepted first entry would show in the bytes
    // compared at the end.
    const ProfileFile file(path.toStdString());
    // The refused entry comes second: a batch is written whole or not at all.
    QVERIFY(!file.WriteStrings({ { "S", "K", "new" },
        { section.toStdString(), key.toStdString(), value.toStdString() } }));
    QCOMPARE(ReadBytes(path), std::string("[S]\r\nK=old\r\n"));
}

void TestProfileFile::longValuesAreReadAsTheirFirst255Characters()
{
    const QString path = temp.filePath("long.ini");
    QFile::remove(path);
    const ProfileFile file(path.toStdString());
    // 256 characters, one over the limit: b is the 255th and c the 256th, so reading must lose c
    // and nothing else.
    const std::string value = std::string(254, 'a') + "bc";
    QVERIFY(file.WriteString("S", "K", value));
    // The limit applies to reading only; all 256 characters are in the file.
    QCOMPARE(ReadBytes(path), "[S]\r\nK=" + value + "\r\n");
    QCOMPARE(file.ReadString("S", "K", ""), std::string(254, 'a') + "b");
    QCOMPARE(file.ReadSection("S").at(0).second.size(), std::size_t(255));
}

// The format has no size limit: a file of several megabytes is read, and written back whole.
void TestProfileFile::largeFileIsReadAndWritten()
{
    std::string bulk;
    for (int i = 0; i < 300000; ++i)
        bulk += "; a comment line of some length\r\n";
    // 300000 lines of 33 bytes are 9900000 bytes, above the 8388608 asked for here.
    QVERIFY(bulk.size() > 8u * 1024 * 1024);
    const QString path = temp.filePath("large.ini");
    // The section stands behind the bulk, so the key is found only if the whole file is read.
    WriteBytes(path, bulk + "[Hints]\r\nHintOn=0\r\n");
    const ProfileFile file(path.toStdString());
    QCOMPARE(file.ReadInteger("Hints", "HintOn", 7), 0);
    QVERIFY(file.WriteString("Hints", "HintOn", "1"));
    QVERIFY(ReadBytes(path) == bulk + "[Hints]\r\nHintOn=1\r\n");
}

void TestProfileFile::lineEndsAndByteOrderMark_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    const QByteArray bom = "\xEF\xBB\xBF";
    // Written: HintOn=1 into [Hints], then Other=x into a new section [New].
    QTest::newRow("new file") << QByteArray()
                              << QByteArray("[Hints]\r\nHintOn=1\r\n[New]\r\nOther=x\r\n");
    QTest::newRow("CR LF file") << QByteArray("[Hints]\r\nA=1\r\n")
                                << QByteArray("[Hints]\r\nA=1\r\nHintOn=1\r\n[New]\r\nOther=x\r\n");
    // Added lines take the line end the file already uses, here a bare LF. A file without lines
    // gets CR LF.
    QTest::newRow("LF file") << QByteArray("[Hints]\nA=1\n")
                             << QByteArray("[Hints]\nA=1\nHintOn=1\n[New]\nOther=x\n");
    // The open line has to be closed first, or the result would be A=1HintOn=1.
    QTest::newRow("LF file, last line open")
        << QByteArray("[Hints]\nA=1") << QByteArray("[Hints]\nA=1\nHintOn=1\n[New]\nOther=x\n");
    // The mark stands directly before the bracket. If it were taken as part of the line, [Hints]
    // would not be found and a second one would be added.
    QTest::newRow("mark, then the section") << bom + "[Hints]\r\nHintOn=0\r\n"
                                            << bom + "[Hints]\r\nHintOn=1\r\n[New]\r\nOther=x\r\n";
    QTest::newRow("mark, LF lines")
        << bom + "[Calculator Memory]\nMemory Loc. 3=777\n"
        << bom + "[Calculator Memory]\nMemory Loc. 3=777\n[Hints]\nHintOn=1\n[New]\nOther=x\n";
    // The mark must stay at the very start, and there is no line end to copy, so CR LF is used.
    QTest::newRow("mark alone") << bom << bom + "[Hints]\r\nHintOn=1\r\n[New]\r\nOther=x\r\n";
}

void TestProfileFile::lineEndsAndByteOrderMark()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QString path = temp.filePath("ends.ini");
    QFile::remove(path);
    // The "new file" row holds a null array, so no file is made for it; an empty text that is not
    // null would create an empty one.
    if (!before.isNull())
        WriteBytes(path, before.toStdString());
    const ProfileFile file(path.toStdString());
    // Where the row starts with a value, it is read before the write, so a mark in front of the
    // section is tested for reading as well.
    if (before.contains("HintOn=0"))
        QCOMPARE(file.ReadInteger("Hints", "HintOn", 7), 0);
    if (before.contains("777"))
        QCOMPARE(file.ReadString("Calculator Memory", "Memory Loc. 3", "0"), std::string("777"));
    QVERIFY(file.WriteString("Hints", "HintOn", "1"));
    // A second write on the same object has to see what the first one left in the file.
    QVERIFY(file.WriteString("New", "Other", "x"));
    QCOMPARE(QByteArray::fromStdString(ReadBytes(path)), after);
    QCOMPARE(file.ReadInteger("Hints", "HintOn", 7), 1);
}

// What stands at the path before it is opened. Writing is expected to work for the first three and
// to be refused for the last three.
enum class BadFile { Missing, Empty, Binary, Directory, Fifo, MissingDirectory };
Q_DECLARE_METATYPE(BadFile)

void TestProfileFile::badFiles_data()
{
    QTest::addColumn<BadFile>("kind");
    QTest::addColumn<bool>("writable");

    QTest::newRow("missing") << BadFile::Missing << true;
    QTest::newRow("empty") << BadFile::Empty << true;
    QTest::newRow("binary") << BadFile::Binary << true;
    QTest::newRow("directory") << BadFile::Directory << false;
    QTest::newRow("fifo") << BadFile::Fifo << false;
    QTest::newRow("directory missing") << BadFile::MissingDirectory << false;
}

// None of these may crash, hang (a FIFO blocks an ordinary open) or read a value; a write
// either works or leaves the thing at the path as it was.
void TestProfileFile::badFiles()
{
    QFETCH(BadFile, kind);
    QFETCH(bool, writable);
    QTemporaryDir dir;
    QString path = dir.filePath("CUSTOM.INI");
    std::string binary;
    switch (kind) {
    case BadFile::Missing:
        break;
    case BadFile::Empty:
        WriteBytes(path, "");
        break;
    case BadFile::Binary: {
        // The fixed start value gives the same bytes in each run, so a failure can be repeated.
        // Unsigned arithmetic wraps without error, and the shift takes the upper bits because the
        // low bits of such a generator repeat in short cycles.
        unsigned state = 12345;
        for (int i = 0; i < 65536; ++i) {
            state = state * 1103515245u + 12345u;
            binary += static_cast<char>(state >> 23);
        }
        WriteBytes(path, binary);
        break;
    }
    case BadFile::Directory:
        QVERIFY(QDir(dir.path()).mkdir("CUSTOM.INI"));
        break;
    case BadFile::Fifo:
        QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
        break;
    case BadFile::MissingDirectory:
        // The folder "absent" is never made, so the write must fail and must not create it; the
        // count at the end then finds no entry.
        path = dir.filePath("absent/CUSTOM.INI");
        break;
    }
    const ProfileFile file(path.toStdString());
    QCOMPARE(file.ReadString("Hints", "HintOn", "dflt"), std::string("dflt"));
    QCOMPARE(file.ReadInteger("Hints", "HintOn", 7), 7);
    QVERIFY(file.ReadSection("Hints").empty());

    QCOMPARE(file.WriteString("Hints", "HintOn", "1"), writable);
    if (writable) {
        QCOMPARE(file.ReadInteger("Hints", "HintOn", 7), 1);
        if (kind == BadFile::Binary) {
            const std::string after = ReadBytes(path);
            // The new section may only be added after the old bytes, which must survive unchanged
            // although they are not sensible text.
            QCOMPARE(after.substr(0, binary.size()), binary);
        }
    }
    // Nothing is left behind beside the file, whatever the outcome.
    QCOMPARE(Entries(dir.path()).size(), kind == BadFile::MissingDirectory ? 0 : 1);
}

void TestProfileFile::unreadableFileIsNeitherReadNorReplaced()
{
    QTemporaryDir dir;
    // QTemporaryDir makes a folder that only its owner can enter. Without this the unprivileged
    // child could not reach the file at all, and the check would pass for the wrong reason.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    const QString path = dir.filePath("CUSTOM.INI");
    WriteBytes(path, "[Hints]\r\nHintOn=0\r\n");
    // The folder itself would allow a new file to be renamed over this one. The write still has to
    // refuse, because the lines it cannot read would be lost.
    QCOMPARE(::chmod(path.toLocal8Bit().constData(), 0), 0);
    const std::string p = path.toStdString();
    const auto result = RunUnprivileged([p] {
        const ProfileFile file(p);
        // 7 is the default, so getting it back shows that the stored 0 was not read.
        return file.ReadInteger("Hints", "HintOn", 7) == 7
            && !file.WriteString("Hints", "HintOn", "1");
    });
    if (!result)
        QSKIP("cannot drop privileges to check permissions");
    QVERIFY(*result);
    // The file must be readable again before its bytes are compared, since without root this
    // process is bound by the mode too.
    QCOMPARE(::chmod(path.toLocal8Bit().constData(), 0644), 0);
    QCOMPARE(ReadBytes(path), std::string("[Hints]\r\nHintOn=0\r\n"));
    QCOMPARE(Entries(dir.path()), QStringList { "CUSTOM.INI" });
}

void TestProfileFile::failedWriteLeavesOriginal_data()
{
    QTest::addColumn<int>("dirMode");
    QTest::addColumn<int>("fileMode");

    // Neither a temporary file beside it nor the file itself can be written.
    QTest::newRow("read-only directory, file of another user") << 0555 << 0644;
    // Anyone may make a file in a sticky folder, but only the owner of a file or of the folder, or
    // root, may rename over it. With 0644 writing in place is closed as well.
    QTest::newRow("sticky directory, file of another user") << 01777 << 0644;
}

void TestProfileFile::failedWriteLeavesOriginal()
{
    QFETCH(int, dirMode);
    QFETCH(int, fileMode);
    // The files made here belong to root, which makes "nobody" the other user. Without root they
    // would belong to the caller.
    if (::geteuid() != 0)
        QSKIP("needs a file owned by another user");
    QTemporaryDir dir;
    const QString path = dir.filePath("CUSTOM.INI");
    const std::string original = Fixture("example.ini");
    WriteBytes(path, original);
    QCOMPARE(::chmod(path.toLocal8Bit().constData(), static_cast<mode_t>(fileMode)), 0);
    QCOMPARE(::chmod(dir.path().toLocal8Bit().constData(), static_cast<mode_t>(dirMode)), 0);
    const std::string p = path.toStdString();
    const auto result = RunUnprivileged([p] {
        // Two entries, one for a key the file may hold and one for a new section, and neither may
        // reach the file.
        return !ProfileFile(p).WriteStrings({ { "Hints", "HintOn", "1" }, { "X", "Y", "Z" } });
    });
    // Put back before any check can leave the function, so the folder can be listed and removed
    // afterwards.
    QCOMPARE(::chmod(dir.path().toLocal8Bit().constData(), 0700), 0);
    if (!result)
        QSKIP("cannot drop privileges to check permissions");
    QVERIFY2(*result, "the write reported success");
    QCOMPARE(ReadBytes(path), original);
    // A temporary file that was made before the write failed must be gone as well.
    QCOMPARE(Entries(dir.path()), QStringList { "CUSTOM.INI" });
}

void TestProfileFile::writeKeepsPermissionsAndSymlink()
{
    QTemporaryDir dir;
    const QString real = dir.filePath("real.ini");
    const QString link = dir.filePath("CUSTOM.INI");
    WriteBytes(real, "[S]\r\nK=1\r\n");
    // 0640 is not what a new file usually gets, so a replacement that does not take over the mode
    // shows up in the last check.
    QCOMPARE(::chmod(real.toLocal8Bit().constData(), 0640), 0);
    QVERIFY(QFile::link(real, link));
    QVERIFY(ProfileFile(link.toStdString()).WriteString("S", "K", "2"));
    // Renaming a new file over the path as given would turn the link into an ordinary file and
    // leave real.ini with its old text.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadBytes(real), std::string("[S]\r\nK=2\r\n"));
    struct stat st {
    };
    QCOMPARE(::stat(real.toLocal8Bit().constData(), &st), 0);
    // The mask removes the file type and keeps the permission bits together with the set-id and
    // sticky bits.
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
}

void TestProfileFile::linkStaysALink_data()
{
    QTest::addColumn<QString>("linkTo");
    QTest::addColumn<QString>("real");
    QTest::addColumn<bool>("exists");

    QTest::newRow("to a file") << "elsewhere/real.ini"
                               << "elsewhere/real.ini" << true;
    // The link names a file that does not exist yet; the write has to make it there, in the folder
    // the link points into.
    QTest::newRow("dangling") << "elsewhere/absent.ini"
                              << "elsewhere/absent.ini" << false;
    // CUSTOM.INI -> hop -> real.ini, the second link relative to its own folder.
    QTest::newRow("chain of relative links") << "hop"
                                             << "elsewhere/real.ini" << true;
}

void TestProfileFile::linkStaysALink()
{
    QFETCH(QString, linkTo);
    QFETCH(QString, real);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("elsewhere"));
    if (exists)
        WriteBytes(dir.filePath(real), "[S]\r\nK=1\r\n");
    // Made for each row, though only the chain passes through it. Its target is relative and so
    // counts from the folder that holds the link.
    QCOMPARE(::symlink("elsewhere/real.ini", dir.filePath("hop").toLocal8Bit().constData()), 0);
    const QString link = dir.filePath("CUSTOM.INI");
    QCOMPARE(::symlink(linkTo.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);

    const ProfileFile file(link.toStdString());
    QVERIFY(file.WriteString("S", "K", "2"));
    QVERIFY(QFileInfo(link).isSymLink());
    // symLinkTarget follows one link only, so for the chain the answer is hop and not real.ini.
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(dir.filePath(linkTo)).absoluteFilePath());
    QCOMPARE(ReadBytes(dir.filePath(real)), std::string("[S]\r\nK=2\r\n"));
    QCOMPARE(file.ReadString("S", "K", ""), std::string("2"));
    // The folder of the real file is the one to look at, as a temporary file made beside the
    // target would be left there.
    QCOMPARE(Entries(dir.filePath("elsewhere")), QStringList { QFileInfo(real).fileName() });
}

// Root may write any file, so these run as "nobody".
void TestProfileFile::readOnlyFileIsLeftAlone()
{
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    QCOMPARE(::chmod(dir.path().toLocal8Bit().constData(), 0777), 0);
    const QString path = dir.filePath("CUSTOM.INI");
    WriteBytes(path, "[Hints]\r\nHintOn=0\r\n");
    // The folder is open to all, so replacing the file by a rename would succeed. The write has to
    // respect the file's own mode.
    QCOMPARE(::chmod(path.toLocal8Bit().constData(), 0444), 0);
    const std::string p = path.toStdString();
    const auto result = RunUnprivileged([p] {
        const ProfileFile file(p);
        // Reading must still work: 0 is the stored value and 7 the default.
        return file.ReadInteger("Hints", "HintOn", 7) == 0
            && !file.WriteString("Hints", "HintOn", "1");
    });
    if (!result)
        QSKIP("cannot drop privileges to check permissions");
    QVERIFY2(*result, "a read-only file was replaced");
    QCOMPARE(ReadBytes(path), std::string("[Hints]\r\nHintOn=0\r\n"));
    struct stat st {
    };
    QCOMPARE(::stat(path.toLocal8Bit().constData(), &st), 0);
    // A replaced or reopened file could hold the same bytes under another mode, so the mode is
    // compared too.
    QCOMPARE(st.st_mode & 07777, mode_t(0444));
    QCOMPARE(Entries(dir.path()), QStringList { "CUSTOM.INI" });
}

void TestProfileFile::writableFileInRefusingFolderIsWrittenInPlace_data()
{
    QTest::addColumn<int>("dirMode");

    // A shared program folder: no new file may be made in it.
    QTest::newRow("read-only folder") << 0555;
    // The temporary file can be made, but not renamed over a file of another user.
    QTest::newRow("sticky folder") << 01777;
}

void TestProfileFile::writableFileInRefusingFolderIsWrittenInPlace()
{
    QFETCH(int, dirMode);
    if (::geteuid() != 0)
        QSKIP("needs a file owned by another user");
    QTemporaryDir dir;
    const QString path = dir.filePath("CUSTOM.INI");
    WriteBytes(path, Fixture("example.ini"));
    // Anyone may write this file, but neither folder mode lets "nobody" put another in its place,
    // so writing into the existing file is the one way left.
    QCOMPARE(::chmod(path.toLocal8Bit().constData(), 0666), 0);
    QCOMPARE(::chmod(dir.path().toLocal8Bit().constData(), static_cast<mode_t>(dirMode)), 0);
    const std::string p = path.toStdString();
    const auto result = RunUnprivileged([p] {
        const ProfileFile file(p);
        // The values are read back inside the child, while the folder still has its restricted
        // mode.
        return file.WriteStrings({ { "Hints", "HintOn", "1" }, { "X", "Y", "Z" } })
            && file.ReadInteger("Hints", "HintOn", 7) == 1 && file.ReadString("X", "Y", "") == "Z";
    });
    QCOMPARE(::chmod(dir.path().toLocal8Bit().constData(), 0700), 0);
    if (!result)
        QSKIP("cannot drop privileges to check permissions");
    QVERIFY2(*result, "the file was not written");
    std::string expected = Fixture("example.ini");
    // The expected text is made from the fixture itself. HintOn=0 and HintOn=1 are both 8 bytes
    // long, so nothing after them moves, and the new section goes to the end.
    const std::size_t at = expected.find("HintOn=0");
    QVERIFY(at != std::string::npos);
    expected.replace(at, 8, "HintOn=1");
    QCOMPARE(ReadBytes(path), expected + "[X]\r\nY=Z\r\n");
    QCOMPARE(Entries(dir.path()), QStringList { "CUSTOM.INI" });
}

// Temporary files are named by a dot, the file's name, a process id, a number and .tmp. Whether
// one may be removed depends on that whole pattern, on the process still running and on the age of
// the file.
void TestProfileFile::leftoversOfEarlierRunsAreRemoved()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("real"));
    // A process that has ended: its pid names a writer that is gone.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    QVERIFY(child > 0);
    int status = 0;
    // Waiting also releases the process entry. A child that has ended but was not waited for still
    // counts as existing, and its files would look like those of a live writer.
    QCOMPARE(::waitpid(child, &status, 0), child);
    const QString dead = QString::number(child);
    const QString own = QString::number(::getpid());
    // Two files of the ended process, with different numbers, and one of a living process that is
    // too old.
    const QStringList gone { ".CUSTOM.INI." + dead + ".1.tmp", ".CUSTOM.INI." + dead + ".27.tmp",
        // pid 1 lives, but a minute-old temporary file is no write at work.
        ".CUSTOM.INI.1.5.tmp" };
    // After the link itself come the files of two living processes, both fresh. The other names
    // each break the pattern in one place: a process id that is not a number, no number after the
    // id, another file's name, and no leading dot.
    const QStringList kept { "CUSTOM.INI", ".CUSTOM.INI." + own + ".1.tmp", ".CUSTOM.INI.1.6.tmp",
        ".CUSTOM.INI.x.1.tmp", ".CUSTOM.INI." + dead + ".tmp", ".OTHER.INI." + dead + ".1.tmp",
        "CUSTOM.INI." + dead + ".1.tmp" };
    for (const QString &name : gone + kept) {
        // CUSTOM.INI is made as a link below, which would fail if a file already had that name.
        if (name != "CUSTOM.INI")
            WriteBytes(dir.filePath(name), "[Hints]\r\n");
    }
    QVERIFY(QFile::link("real/settings.ini", dir.filePath("CUSTOM.INI")));
    WriteBytes(dir.filePath("real/settings.ini"), "[Hints]\r\nHintOn=0\r\n");
    // Beside the file the link names, the temporary files carry that file's name.
    WriteBytes(dir.filePath("real/.settings.ini." + dead + ".3.tmp"), "x");
    // Two minutes back is clearly past the one-minute limit, while .CUSTOM.INI.1.6.tmp keeps its
    // fresh time.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-120);
    QFile aged(dir.filePath(".CUSTOM.INI.1.5.tmp"));
    // Qt sets a file time only on an open file.
    QVERIFY(aged.open(QIODevice::ReadWrite));
    QVERIFY(aged.setFileTime(old, QFileDevice::FileModificationTime));
    aged.close();

    // Called with the path of the link, but it has to clean both the folder of the link and the
    // folder of the file it names.
    ProfileFile(dir.filePath("CUSTOM.INI").toStdString()).RemoveLeftovers();
    QStringList expected = kept;
    expected << "real";
    // Both lists are sorted in the same way, because the order of a folder listing ignores case
    // and a plain sort does not.
    expected.sort();
    QStringList left = Entries(dir.path());
    left.sort();
    QCOMPARE(left, expected);
    // The leftover of the ended process beside the real file is gone, and the settings file itself
    // remains.
    QCOMPARE(Entries(dir.filePath("real")), QStringList { "settings.ini" });
}

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_ProfileFile.moc"
