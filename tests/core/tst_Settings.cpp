// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"

#include "core/NumberFormat.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <string>

namespace {

// Reads the fixture afresh on each call, so a test can lay one copy down as CUSTOM.INI and edit
// another into the expected bytes.
std::string ExampleFile()
{
    return ReadBytes(QStringLiteral(QUANTORA_FIXTURES "/settings/example.ini"));
}

// Changes only the first match, so callers pass whole lines with their CR LF: "HintOn=0\r\n"
// cannot match the start of a longer value. On a miss, QVERIFY2 marks the test failed but returns
// from this helper alone; the caller runs on with the text unchanged.
void ReplaceOnce(std::string &text, const std::string &from, const std::string &to)
{
    const auto pos = text.find(from);
    QVERIFY2(pos != std::string::npos, from.c_str());
    text.replace(pos, from.size(), to);
}

} // namespace

// Most tests follow one path: put exact bytes in CUSTOM.INI, load or save through Settings, then
// compare the loaded values or the whole file byte for byte. Comparing whole files also shows that
// a save left the other lines, their order and the CR LF endings alone.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pathIsBesideTheProgram();
    void exampleFileReadsAndRoundTrips();
    void firstStartWithoutFile();
    void hintOn_data();
    void hintOn();
    void memoryTextsAreCutAndNamesFoundInAnyCase();
    void memoryFormSurvivesTheRoundTrip();
    void badCurrencyFactorsAreReportedOnceAndGetOne();
    void currencyFactorsReadWithEitherMark();
    void currencySaveWritesOneKey();
    void currencySaveRefusesTextThatIsNotANumber();
    void unwritableFileNamesThePath();

private:
    // One directory serves the whole run, so a test must not leave anything in it that init()
    // cannot remove.
    QTemporaryDir dir;
    QString iniPath;
    // Builds a new object per call. Tests that save through one and load through another show that
    // the value went through the file.
    Settings Make() const { return Settings(dir.path().toStdString()); }
};

// Qt Test runs this before each test function and before each data row, so each starts without a
// settings file. QFile::remove does not delete directories.
void TestSettings::init()
{
    iniPath = dir.filePath("CUSTOM.INI");
    QFile::remove(iniPath);
}

void TestSettings::pathIsBesideTheProgram()
{
    QCOMPARE(Settings(dir.path().toStdString()).Path(), iniPath.toStdString());
    // A directory that already ends in a slash must not gain a second one.
    QCOMPARE(SettingsPath("/opt/quantora/"), std::string("/opt/quantora/CUSTOM.INI"));
}

void TestSettings::exampleFileReadsAndRoundTrips()
{
    WriteBytes(iniPath, ExampleFile());
    const Settings settings = Make();

    MemoryTexts memory = settings.LoadMemoryLocations();
    // The reader drops the blank before the memory form; the loader puts it back.
    const MemoryTexts expected = { "0", "12.5", " 1.23450000000000E+0003", "0", "0", "0", "0", "0",
        "0", "0" };
    QVERIFY(memory == expected);
    QVERIFY(!settings.LoadHintsOn());
    const CurrencyFactorLoad factors = settings.LoadCurrencyFactors('.');
    QVERIFY(!factors.badText);
    // Index 1 is the British Pound, 0.62500 in the fixture; the remaining currencies come out as
    // 1.
    for (std::size_t i = 0; i < kCurrencyCount; ++i)
        QCOMPARE(factors.factors[i], i == 1 ? 0.625 : 1.0);

    // One memory and the hint switch change, so exactly two lines of the file may differ. The
    // memory text with the leading blank is saved too, and its line must come out as it was in the
    // fixture.
    memory[3] = "12.5";
    QVERIFY(settings.SaveOnClose(memory, true).Ok());
    std::string after = ExampleFile();
    ReplaceOnce(after, "Memory Loc. 3=0\r\n", "Memory Loc. 3=12.5\r\n");
    ReplaceOnce(after, "HintOn=0\r\n", "HintOn=1\r\n");
    QCOMPARE(ReadBytes(iniPath), after);
}

void TestSettings::firstStartWithoutFile()
{
    const Settings settings = Make();
    MemoryTexts memory = settings.LoadMemoryLocations();
    for (const std::string &text : memory)
        QCOMPARE(text, std::string("0"));
    QVERIFY(settings.LoadHintsOn());
    const CurrencyFactorLoad factors = settings.LoadCurrencyFactors('.');
    QVERIFY(!factors.badText);
    for (const double factor : factors.factors)
        QCOMPARE(factor, 1.0);

    // The save creates the file with the memory and hint sections only. Loading the default
    // factors beforehand must not cause a currency section to be written.
    QVERIFY(settings.SaveOnClose(memory, true).Ok());
    std::string expected = "[Calculator Memory]\r\n";
    for (int i = 0; i < 10; ++i)
        expected += "Memory Loc. " + std::to_string(i) + "=0\r\n";
    expected += "[Hints]\r\nHintOn=1\r\n";
    QCOMPARE(ReadBytes(iniPath), expected);
}

// A missing value means on, so a row expecting false proves that the key was found and read as
// zero, while unreadable text falls back to true.
void TestSettings::hintOn_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("on");

    QTest::newRow("1") << "[Hints]\r\nHintOn=1\r\n" << true;
    QTest::newRow("2 is on") << "[Hints]\r\nHintOn=2\r\n" << true;
    QTest::newRow("0x10 is on") << "[Hints]\r\nHintOn=0x10\r\n" << true;
    QTest::newRow("abc counts as missing") << "[Hints]\r\nHintOn=abc\r\n" << true;
    QTest::newRow("empty counts as missing") << "[Hints]\r\nHintOn=\r\n" << true;
    QTest::newRow("0 is off") << "[Hints]\r\nHintOn=0\r\n" << false;
    QTest::newRow("0x0 is off") << "[Hints]\r\nHintOn=0x0\r\n" << false;
    // The value is 0 because a failed name match would fall back to on and so be noticed.
    QTest::newRow("upper case names") << "[HINTS]\r\nHINTON=0\r\n" << false;
    QTest::newRow("key elsewhere") << "[Other]\r\nHintOn=0\r\n" << true;
}

void TestSettings::hintOn()
{
    QFETCH(QString, file);
    QFETCH(bool, on);
    WriteBytes(iniPath, file.toStdString());
    QCOMPARE(Make().LoadHintsOn(), on);
}

void TestSettings::memoryTextsAreCutAndNamesFoundInAnyCase()
{
    // Two different digits show which end is cut: the 80 characters kept are 50 ones and 30 twos.
    const std::string hundred = std::string(50, '1') + std::string(50, '2');
    WriteBytes(
        iniPath, "[CALCULATOR MEMORY]\r\nMEMORY LOC. 4=" + hundred + "\r\nmemory loc. 9=abc\r\n");
    const MemoryTexts memory = Make().LoadMemoryLocations();
    QCOMPARE(memory[4], hundred.substr(0, 80));
    // Text that is not a number stays text; it fails only when used.
    QCOMPARE(memory[9], std::string("abc"));
    // Location 0 has no line in this file, so it takes the default even though its section exists.
    QCOMPARE(memory[0], std::string("0"));
}

void TestSettings::memoryFormSurvivesTheRoundTrip()
{
    MemoryTexts memory;
    memory.fill("0");
    // These three slots mark the edges of the form: a leading blank with a four-digit exponent, a
    // minus sign where the blank would be, and a two-digit exponent that must not gain a blank on
    // loading.
    memory[3] = " 7.00000000000000E+0000";
    memory[4] = "-4.00000000000000E-0003";
    memory[5] = "7.00000000000000E+00"; // not the form: kept as it is
    QVERIFY(Make().SaveOnClose(memory, true).Ok());
    const MemoryTexts loaded = Make().LoadMemoryLocations();
    QVERIFY(loaded == memory);
}

// Two entries are not numbers, yet badText holds just the first, "abc". Both get the factor 1, and
// the valid yen entry between them is still read, so one bad line does not stop the loading.
void TestSettings::badCurrencyFactorsAreReportedOnceAndGetOne()
{
    WriteBytes(iniPath,
        "[Currency Factors]\r\nFrench Franc=abc\r\nSwiss Franc=xyz\r\nJapanese Yen=0.0085\r\n"
        "Mexican Peso=1e400\r\n");
    const CurrencyFactorLoad load = Make().LoadCurrencyFactors('.');
    QVERIFY(load.badText);
    QCOMPARE(*load.badText, std::string("abc"));
    QCOMPARE(load.factors[3], 1.0);
    QCOMPARE(load.factors[11], 1.0);
    // Within the 10-byte range but beyond a double: not held as an infinity.
    QCOMPARE(load.factors[8], 1.0);
    QCOMPARE(load.factors[7], 0.0085);
}

void TestSettings::currencyFactorsReadWithEitherMark()
{
    // Saved under a comma locale and under a full stop one: both read under either.
    WriteBytes(iniPath, "[Currency Factors]\r\nBritish Pound=0,625\r\nCanadian $= 0.75 \r\n");
    // The separator argument must not decide which mark is accepted: "0,625" gives 0.625 and "
    // 0.75 ", blanks included, gives 0.75 on both passes.
    for (const char separator : { ',', '.' }) {
        const CurrencyFactorLoad load = Make().LoadCurrencyFactors(separator);
        QVERIFY(!load.badText);
        QCOMPARE(load.factors[1], 0.625);
        QCOMPARE(load.factors[2], 0.75);
    }
    // Saving accepts the other mark as well: a comma text is saved under a full stop, then read
    // back under a comma as 1.55.
    QVERIFY(Make().SaveCurrencyFactor(1, "1,55000", '.').Ok());
    QCOMPARE(Make().LoadCurrencyFactors(',').factors[1], 1.55);
}

void TestSettings::currencySaveWritesOneKey()
{
    WriteBytes(iniPath, ExampleFile());
    const Settings settings = Make();
    // An existing key is replaced in place, while the franc, absent from the fixture, gets a new
    // line right after the pound. The texts are stored as given: 1.55000 keeps its zeros and 0.2
    // gains none.
    QVERIFY(settings.SaveCurrencyFactor(1, "1.55000", '.').Ok());
    QVERIFY(settings.SaveCurrencyFactor(3, "0.2", '.').Ok());
    std::string expected = ExampleFile();
    ReplaceOnce(
        expected, "British Pound=0.62500\r\n", "British Pound=1.55000\r\nFrench Franc=0.2\r\n");
    QCOMPARE(ReadBytes(iniPath), expected);

    const CurrencyFactorLoad load = settings.LoadCurrencyFactors('.');
    QCOMPARE(load.factors[1], 1.55);
    QCOMPARE(load.factors[3], 0.2);
}

// A number followed by other characters is refused as a whole, not read as 1.5, and empty text is
// refused too. The final comparison shows that neither attempt touched the file.
void TestSettings::currencySaveRefusesTextThatIsNotANumber()
{
    WriteBytes(iniPath, ExampleFile());
    const SettingsWrite result = Make().SaveCurrencyFactor(1, "1.5x", '.');
    QCOMPARE(result.result, SettingsWrite::Result::NotANumber);
    QCOMPARE(result.message, ConversionErrorText("1.5x"));
    QCOMPARE(Make().SaveCurrencyFactor(1, "", '.').result, SettingsWrite::Result::NotANumber);
    QCOMPARE(ReadBytes(iniPath), ExampleFile());
}

void TestSettings::unwritableFileNamesThePath()
{
    // A directory where the file should be: neither save can replace it.
    QVERIFY(QDir(dir.path()).mkdir("CUSTOM.INI"));
    const Settings settings = Make();
    const SettingsWrite close = settings.SaveOnClose(MemoryTexts {}, true);
    QCOMPARE(close.result, SettingsWrite::Result::Unwritable);
    QCOMPARE(close.message, "Unable to write to " + iniPath.toStdString());
    QCOMPARE(settings.SaveCurrencyFactor(0, "2", '.').result, SettingsWrite::Result::Unwritable);
    // init() cannot clear a directory, so it has to go here or later tests could not write their
    // file. rmdir succeeds only on an empty directory, which also shows that the failed saves left
    // nothing inside.
    QVERIFY(QDir(dir.path()).rmdir("CUSTOM.INI"));
}

int main(int argc, char **argv)
{
    // Fixes the C library's decimal mark as a full stop whatever the environment says. No
    // QCoreApplication is created here; on Unix, creating one adopts the environment's locale.
    std::setlocale(LC_ALL, "C");
    TestSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Settings.moc"
