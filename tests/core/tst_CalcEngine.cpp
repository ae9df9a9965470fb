// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CalcEngine.h"
#include "core/ExactDecimal.h"
#include "core/NumberFormat.h"
#include "support/RecordingTape.h"

#include <QtTest>

#include <tuple>

#include <random>

namespace {

// The tape's lines joined by "|", for one comparison.
QByteArray Joined(const RecordingTape &tape)
{
    QByteArrayList out;
    for (const std::string &line : tape.lines)
        out << QByteArray::fromStdString(line);
    return out.join('|');
}

// Stands in for the window: focus requests are counted and error messages kept in order, so a test
// can check that an action reported exactly the expected text, or nothing.
class RecordingHost : public CalcHost
{
public:
    void FocusEnterKey() override { ++focusRequests; }
    void ShowStandardError(const std::string &message) override { errors.push_back(message); }
    int focusRequests = 0;
    std::vector<std::string> errors;
};

// An engine that has been shown and activated, as most tests need it. Each data row builds its
// own, so no entry, memory or tape line carries over to the next row.
struct Rig {
    explicit Rig(char sep = '.')
        : engine(tape, host)
    {
        engine.FormShow(sep);
        engine.FormActivate();
    }
    // The tape and the host must stay declared before the engine: members are built in this order
    // and destroyed in reverse, so both exist for the whole life of the engine that is given them.
    RecordingTape tape;
    RecordingHost host;
    CalcEngine engine;
};

// One key by a short name or its control name; a run of digits and points is clicked key by
// key, "k:" types characters on the keyboard.
void Press(CalcEngine &e, const QByteArray &key)
{
    // A name missing here is looked up as a control name as it stands, and if that fails too it is
    // read as a run of digits.
    static const std::map<QByteArray, const char *> shortNames = { { "+", "ButtonPlus" },
        { "-", "ButtonMinus" }, { "x", "ButtonMultiply" }, { "/", "ButtonDivide" },
        { "^", "ButtonXtoY" }, { "hyp", "ButtonHypot" }, { "root", "ButtonRoot" },
        { "perm", "ButtonPerm" }, { "comb", "ButtonComb" }, { "=", "ButtonEnter" },
        { "CE", "ButtonClear" }, { "+/-", "ButtonPlusMinus" }, { "1/x", "ButtonOneOverX" },
        { "%", "ButtonPercent" }, { "x2", "ButtonSquare" }, { "sqrt", "ButtonSquareRoot" },
        { "ln", "ButtonLn" }, { "log", "ButtonLog" }, { "abs", "ButtonAbs" },
        { "n!", "ButtonFactorial" }, { "sin", "ButtonSin" }, { "cos", "ButtonCos" },
        { "tan", "ButtonTan" }, { "asin", "ButtonArcSin" }, { "acos", "ButtonArcCos" },
        { "atan", "ButtonArcTan" }, { "pi", "ButtonPi" }, { "trig", "ButtonTrigType" },
        { "sto", "ButtonStore" }, { "rec", "ButtonRecall" } };
    if (key.startsWith("k:")) {
        // The true argument marks the key as typed, which matters to the engine: a clicked zero
        // and a typed zero treat the clear-entry mark differently. Characters without a key row
        // are skipped silently.
        for (char ch : key.mid(2)) {
            if (const KeyRow *typed = KeyForCharacter(ch))
                e.Press(*typed, true);
        }
        return;
    }
    if (key == "bs")
        return e.Press(*KeyForCharacter('\b'));
    if (key == "act")
        return e.FormActivate();
    if (key == "clrmem")
        return e.ClearMemory();
    auto it = shortNames.find(key);
    if (const KeyRow *row = KeyNamed(it != shortNames.end() ? it->second : key.constData())) {
        e.Press(*row);
        return;
    }
    // "12.5" becomes four clicks, with the point going to its button by name. Since letters can be
    // keyboard keys too, anything but a digit or point is fatal here; otherwise a misspelt key
    // name in a row would press unrelated keys and the test would go on.
    for (char ch : key) {
        const KeyRow *digit = ch == '.' ? KeyNamed("BDot") : KeyForCharacter(ch);
        if (!digit
            || (digit->action != KeyAction::Digit && digit->action != KeyAction::DecimalPoint))
            qFatal("unknown key %s", key.constData());
        e.Press(*digit);
    }
}

void PressAll(CalcEngine &e, const QByteArray &keys)
{
    // Empty parts are dropped, so an empty key string presses nothing; the paste rows rely on this
    // for their before and after columns.
    for (const QByteArray &key : keys.split(' '))
        if (!key.isEmpty())
            Press(e, key);
}

QByteArray Display(const CalcEngine &e) { return QByteArray::fromStdString(e.DisplayText()); }

} // namespace

// QTest pairs each slot with the _data slot of the same name, if there is one, and runs it once
// for each row that slot adds. The column names and types there must match the QFETCH lines of the
// test.
class TestCalcEngine : public QObject
{
    Q_OBJECT

private slots:
    void windowShow();
    void stepByStep_data();
    void stepByStep();
    void sequences_data();
    void sequences();
    void commaSeparator_data();
    void commaSeparator();
    void memory_data();
    void memory();
    void badMemoryTexts_data();
    void badMemoryTexts();
    void memoryOverflowKeepsLocation();
    void memoryFromTheOtherSeparator();
    void backspaceToBareSign();
    void focusRequests();
    void tapeFailureEndsTheAction();
    void pasteNumbers_data();
    void pasteNumbers();
    void randomKeySequences();
};

void TestCalcEngine::windowShow()
{
    RecordingTape tape;
    RecordingHost host;
    CalcEngine e(tape, host);
    // No FormActivate here, unlike in Rig, so the single focus request counted below comes from
    // showing the window alone.
    e.FormShow(',');
    QCOMPARE(Display(e), QByteArray("0"));
    QVERIFY(tape.lines.empty());
    QCOMPARE(host.focusRequests, 1);
    QCOMPARE(e.DecimalCharacter(), ',');
    for (const auto &m : e.MemoryLocations())
        QCOMPARE(m, std::string("0"));
}

void TestCalcEngine::stepByStep_data()
{
    // Both columns are lists split at blanks, and the display at a position is the one expected
    // right after the key at that position. A run of digits is one key in this sense, so its
    // intermediate displays go unchecked.
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QByteArray>("displays");
    QTest::newRow("typed point and trailing zero stay")
        << QByteArray("1 . 5 0") << QByteArray("1 1. 1.5 1.50");
    QTest::newRow("point first after operator") << QByteArray("7 + . 5") << QByteArray("7 7 . 0.5");
    QTest::newRow("second point does nothing")
        << QByteArray("1 . . 5") << QByteArray("1 1. 1. 1.5");
    // The display and the entry part ways here: the second backspace removes the 5 and shows 1
    // without the point, the third removes the point and still shows 1, and the fourth empties the
    // entry to 0. The fifth has nothing left to remove.
    QTest::newRow("backspace four times and more")
        << QByteArray("1 . 5 0 bs bs bs bs bs") << QByteArray("1 1. 1.5 1.50 1.5 1 1 0 0");
    QTest::newRow("leading zeros after clear entry")
        << QByteArray("7 CE 0 5") << QByteArray("7 0 00 5");
    QTest::newRow("zeros of a whole number") << QByteArray("1 0 0") << QByteArray("1 10 100");
    // The 19 digits exceed the 15 shown, so the display is in exponent form. The zero must extend
    // the entry to 20 digits, giving E19, and not be appended to the visible "E18", which would
    // read as E180.
    QTest::newRow("zero after exponent display is formatted") << QByteArray(
        "1234567890123456789 0") << QByteArray("1.23456789012346E18 1.23456789012346E19");
    // After +/- the display is -5 while the entry text is still 5, so the next digit gives 53 and
    // not -53. The following row expects the same of a zero.
    QTest::newRow("sign change then digits append to unsigned text")
        << QByteArray("5 +/- 3") << QByteArray("5 -5 53");
    QTest::newRow("sign change then zero shows the value")
        << QByteArray("5 +/- 0") << QByteArray("5 -5 50");
    // The constant is a value and not an entry, so a digit after it begins a new number.
    QTest::newRow("zero after pi shows the new entry")
        << QByteArray("pi 0") << QByteArray("3.14159265358979 0");
}

void TestCalcEngine::stepByStep()
{
    QFETCH(QByteArray, keys);
    QFETCH(QByteArray, displays);
    Rig rig;
    const QByteArrayList keyList = keys.split(' ');
    const QByteArrayList expected = displays.split(' ');
    // Guards the indexing below: a row with lists of unequal length fails here instead of reading
    // past the end of expected.
    QCOMPARE(keyList.size(), expected.size());
    for (int i = 0; i < keyList.size(); ++i) {
        Press(rig.engine, keyList[i]);
        QVERIFY2(Display(rig.engine) == expected[i],
            qPrintable(
                QString("after key %1 (%2): %3").arg(i).arg(keyList[i], Display(rig.engine))));
    }
}

void TestCalcEngine::sequences_data()
{
    // The display is checked once, after the last key, but the tape is compared whole, so a
    // missing, extra or reordered line fails a row even when its result is right.
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("tape");
    auto row = [](const char *name, const char *keys, const char *display, const char *tape) {
        QTest::newRow(name) << QByteArray(keys) << QByteArray(display) << QByteArray(tape);
    };
    // Entry and clearing.
    row("twenty digits", "12345678901234567890", "1.23456789012346E19", "");
    row("sixteen digits go scientific", "1234567890123456", "1.23456789012346E15", "");
    // The first CE clears just the 3 and keeps "5 +", so the sum is 5 + 0 = 5. In the next row a
    // second CE drops the pending operation as well, leaving the 2 by itself.
    row("clear entry keeps the pending operation", "5 + 3 CE =", "5", "5|+|Clear Entry|0|= 5");
    row("second clear is all clear", "5 + 3 CE CE 2 =", "2", "5|+|Clear Entry|All Clear|2|= 2");
    row("digits ignored in error", "5 / 0 = 7 .", "ERROR", "5|/|0|= ERROR");
    row("clear leaves the error state", "5 / 0 = CE 4 =", "4", "5|/|0|= ERROR|All Clear|4|= 4");
    row("sign of a result", "5 = +/-", "-5", "5|= 5|= -5");
    // The clicked zero between the two CE presses makes the second one a clear entry again. The
    // row "keyboard zero keeps the clear-entry mark" has the same keys typed and expects All
    // Clear, so the two rows must stay different.
    row("keypad zero resets the clear-entry mark", "7 CE 0 CE", "0", "Clear Entry|Clear Entry");
    // Engine.
    row("repeated equals", "7 = =", "7", "7|= 7|7|= 7");
    // The dropped operator also leaves the tape: its line is gone and the operand 2 is not written
    // twice. After that the tape ends in a result, so a further operator writes its operand again,
    // as the next row shows.
    row("equals after operator drops it", "2 + =", "2", "2|= 2");
    row("chain continues after dropped operator", "2 + = + 3 =", "5", "2|= 2|2|+|3|= 5");
    // With no operand between them the x takes the place of the + in both the calculation and the
    // tape, giving 2 x 3 = 6.
    row("second operator replaces the first on the tape", "2 + x 3 =", "6", "2|x|3|= 6");
    row("third operator replaces the second", "2 + x - 3 =", "-1", "2|-|3|= -1");
    row("operator after a dropped operator writes anew", "2 + = x 3 =", "6", "2|= 2|2|x|3|= 6");
    row("operator after an error has no line to replace", "0 ln + x 3 =", "ERROR",
        "ERROR|ERROR|= ERROR");
    // There is no operator precedence: (2 + 3) x 4 = 20, where the usual rules would give 14.
    row("left to right", "2 + 3 x 4 =", "20", "2|+|3|x|4|= 20");
    row("power", "2 ^ 10 =", "1024", "2|x^y|10|= 1024");
    row("root", "27 root 3 =", "3", "27|yth root of x|3|= 3");
    row("hypotenuse", "3 hyp 4 =", "5", "3|hypoteneuse of x/y|4|= 5");
    // +/- writes its own line "= -1", and "=" then writes the operand -1, hence the two lines for
    // one number.
    row("zero to a negative power", "0 ^ 1 +/- =", "ERROR", "0|x^y|= -1|-1|= ERROR");
    row("negative base odd power", "2 +/- ^ 3 =", "-8", "= -2|-2|x^y|3|= -8");
    row("odd root of negative", "8 +/- root 3 =", "-2", "= -8|-8|yth root of x|3|= -2");
    row("even root of negative", "8 +/- root 2 =", "ERROR", "= -8|-8|yth root of x|2|= ERROR");
    row("division by zero", "5 / 0 =", "ERROR", "5|/|0|= ERROR");
    row("overflow", "10 ^ 5000 =", "ERROR", "10|x^y|5000|= ERROR");
    row("permutations", "5 perm 2 =", "20", "5|Permutations of x/y|2|= 20");
    row("combinations", "5 comb 2 =", "10", "5|Combinations of x/y|2|= 10");
    // 12! = 479001600 fits in 32 bits, while 13! = 6227020800 in the next row does not.
    row("largest permutation count", "12 perm 12 =", "479001600",
        "12|Permutations of x/y|12|= 479001600");
    row("permutations beyond 32 bits", "13 perm 13 =", "ERROR",
        "13|Permutations of x/y|13|= ERROR");
    // The count is 2333606220, above the signed limit 2147483647 but below the unsigned
    // 4294967295, so this row pins the limit to the signed one.
    row("combinations beyond 32 bits", "34 comb 17 =", "ERROR",
        "34|Combinations of x/y|17|= ERROR");
    // A fractional operand is refused by a tape message alone: the operand 2 stays on the display,
    // no result line follows and the engine does not show ERROR.
    row("fractional permutation", "5.5 perm 2 =", "2",
        "5.5|Permutations of x/y|2|ERROR - Permutations possible on whole numbers only!");
    row("fractional combination", "5 comb 2.5 =", "2.5",
        "5|Combinations of x/y|2.5|ERROR - Combinations possible on whole numbers only!");
    // The count is worked out from factorials, and (3 - 5)! = (-2)! writes the first ERROR. The
    // second is the result line.
    row("permutation of a negative difference", "3 perm 5 =", "ERROR",
        "3|Permutations of x/y|5|ERROR|= ERROR");
    // Of the three factorials needed, (-3)! and (-3 - 5)! are bad and 5! is fine, which makes two
    // ERROR lines before the result.
    row("each bad factorial writes its line", "3 +/- comb 5 =", "ERROR",
        "= -3|-3|Combinations of x/y|5|ERROR|ERROR|= ERROR");
    // The answer would be just 1755, but 1755! on the way to it overflows. Unlike a bad factorial
    // argument, the overflow adds no line of its own before the result.
    row("factorial overflow in permutations", "1755 perm 1 =", "ERROR",
        "1755|Permutations of x/y|1|= ERROR");
    // Functions.
    row("square root", "2 sqrt", "1.4142135623731", "Sqrt(2)|= 1.4142135623731");
    row("reciprocal", "4 1/x", "0.25", "1/4|= 0.25");
    // \xB2 is the superscript two as a single Latin-1 byte, the form in which the engine writes it
    // to the tape.
    row("square", "3 x2", "9", "(3)\xB2|= 9");
    row("factorial", "5 n!", "120", "(5)!|= 120");
    row("twenty factorial", "20 n!", "2.43290200817664E18", "(20)!|= 2.43290200817664E18");
    // 1754! is the last factorial in range. Multiplied by 1755 it would be about 3.47E4933, and
    // memoryOverflowKeepsLocation shows that 2E4932 is already too large.
    row("largest factorial", "1754 n!", "1.97926189010501E4930", "(1754)!|= 1.97926189010501E4930");
    row("factorial overflow", "1755 n!", "ERROR", "ERROR");
    row("fractional factorial", "5.5 n!", "ERROR", "ERROR");
    row("percent", "0.25 %", "25", "= 25%");
    row("log", "100 log", "2", "Log(100)|= 2");
    row("ln of one", "1 ln", "0", "Ln(1)|= 0");
    row("ln of zero", "0 ln", "ERROR", "ERROR");
    // The function computes nothing in the error state but still writes its own ERROR line.
    row("function in the error state", "0 ln sqrt", "ERROR", "ERROR|ERROR");
    // The functions read the decimal shown: sin(3.14159265358979) is pi minus that decimal.
    row("sine of pi", "pi sin", "3.23846264338328E-15",
        "Sin(3.14159265358979)|= 3.23846264338328E-15");
    // Half pi is 1.570796326794896..., shown rounded up as 1.5707963267949. That decimal lies
    // about 3.38E-15 above half pi, so its cosine is small and negative, not zero.
    row("cosine of half pi", "pi / 2 = cos", "-3.38076867830836E-15",
        "3.14159265358979|/|2|= 1.5707963267949|Cos(1.5707963267949)|= -3.38076867830836E-15");
    row("four arc tangents", "1 atan x 4 =", "3.14159265358979",
        "ArcTan(1)|= 0.785398163397448|0.785398163397448|x|4|= 3.14159265358979");
    row("arc sine", "1 asin", "1.5707963267949", "ArcSin(1)|= 1.5707963267949");
    row("arc cosine", "1 +/- acos", "3.14159265358979", "= -1|ArcCos(-1)|= 3.14159265358979");
    row("arc sine out of range", "2 asin", "ERROR", "ERROR");
    row("hyperbolic sine", "trig 1 sin", "1.1752011936438", "Sinh(1)|= 1.1752011936438");
    row("hyperbolic arc tangent of one", "trig 1 atan", "ERROR", "ERROR");
    // The hyperbolic tangent has to reach its bound 1 for large arguments without overflowing. The
    // next row shows the contrast: the sine of 12000 is about e^12000 / 2, near 10^5211, and is
    // out of range.
    row("hyperbolic tangent bound", "trig 10000 tan", "1", "Tanh(10000)|= 1");
    row("hyperbolic sine overflow", "trig 12000 sin", "ERROR", "ERROR");
    // The function replaces the second operand and leaves the pending sum alone: 2 + 3 = 5. Its
    // result goes on the tape twice, once as a result and once as the operand taken by "=".
    row("function inside a chain acts on the second operand", "2 + 9 sqrt =", "5",
        "2|+|Sqrt(9)|= 3|3|= 5");
    row("square inside a chain", "100 + 2 x2 =", "104", "100|+|(2)\xB2|= 4|4|= 104");
    // The operator after the function first completes the waiting subtraction: (10 - 4) x 2 = 12.
    row("function then operator goes on from the chain", "10 - 16 sqrt x 2 =", "12",
        "10|-|Sqrt(16)|= 4|4|x|2|= 12");
    row("function after equals continues the chain", "2 + 7 = sqrt + 1 =", "4",
        "2|+|7|= 9|Sqrt(9)|= 3|3|+|1|= 4");
    // No second operand has been typed, so the root is taken of the 9 still shown, and 9 + 3 = 12.
    // In the next row a digit typed afterwards discards that 3 and gives 9 + 1 = 10.
    row("function right after an operator takes the shown value", "9 + sqrt =", "12",
        "9|+|Sqrt(9)|= 3|3|= 12");
    row("digits after such a function replace its result", "9 + sqrt 1 =", "10",
        "9|+|Sqrt(9)|= 3|1|= 10");
    row("reciprocal puts its result on the tape as operand", "4 1/x +", "0.25",
        "1/4|= 0.25|0.25|+");
    // Keyboard.
    row("typed sum and enter", "k:2+3 =", "5", "2|+|3|= 5");
    row("typed clear twice", "k:7cc", "0", "Clear Entry|All Clear");
    row("keyboard zero keeps the clear-entry mark", "k:7C0C", "0", "Clear Entry|All Clear");
    row("typed comma enters the separator", "k:1,5", "1.5", "");
    row("typed letters", "k:5f", "120", "(5)!|= 120");
    row("equals sign types nothing", "k:2=", "2", "");
    row("typed backspace", "k:12\b", "1", "");
}

void TestCalcEngine::sequences()
{
    QFETCH(QByteArray, keys);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, tape);
    Rig rig;
    PressAll(rig.engine, keys);
    QCOMPARE(Display(rig.engine), display);
    QCOMPARE(Joined(rig.tape), tape);
    // Results such as ERROR belong on the display and the tape; none of these rows may raise an
    // error message through the host.
    QVERIFY(rig.host.errors.empty());
}

void TestCalcEngine::commaSeparator_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QByteArray>("displays");
    QTest::newRow("typed comma stays visible")
        << QByteArray("1 . 5 0") << QByteArray("1 1, 1,5 1,50");
    // Were the comma lost when the entry is read back, the zero would turn 1 into 10.
    QTest::newRow("comma then zero is not a ten") << QByteArray("1 . 0") << QByteArray("1 1, 1,0");
    QTest::newRow("comma first") << QByteArray("+ . 5") << QByteArray("0 , 0,5");
    QTest::newRow("keyboard period enters the comma")
        << QByteArray("k:2 k:. k:5") << QByteArray("2 2, 2,5");
    QTest::newRow("results use the comma")
        << QByteArray("2 / 3 =") << QByteArray("2 2 3 0,666666666666667");
}

void TestCalcEngine::commaSeparator()
{
    QFETCH(QByteArray, keys);
    QFETCH(QByteArray, displays);
    Rig rig(',');
    const QByteArrayList keyList = keys.split(' ');
    const QByteArrayList expected = displays.split(' ');
    for (int i = 0; i < keyList.size(); ++i) {
        Press(rig.engine, keyList[i]);
        QCOMPARE(Display(rig.engine), expected[i]);
    }
}

void TestCalcEngine::memory_data()
{
    QTest::addColumn<char>("sep");
    QTest::addColumn<QByteArray>("keys");
    // The location is the one whose stored text is compared with the next column, which is not
    // necessarily the last one used by the keys.
    QTest::addColumn<int>("location");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("display");
    auto row = [](const char *name, char sep, const char *keys, int loc, const char *text,
                   const char *display) {
        QTest::newRow(name) << sep << QByteArray(keys) << loc << QByteArray(text)
                            << QByteArray(display);
    };
    // CE CE clears the entry and the calculation but leaves the memory alone, so the recalled 12.5
    // cannot be a leftover on the display.
    row("store and recall", '.', "12.5 sto 3 CE CE rec 3", 3, "12.5", "12.5");
    row("store keeps typed text", '.', "1.50 sto 4", 4, "1.50", "1.50");
    // Plain storing keeps the text as typed, but arithmetic rewrites the location in a fixed
    // exponent form: 12.5 + 7 = 19.5. The leading blank is the place of the sign, which the minus
    // takes in the store-subtract row.
    row("store-add writes the memory form", '.', "12.5 sto 3 CE CE 7 sto + 3", 3,
        " 1.95000000000000E+0001", "7");
    row("memory form recalls", '.', "12.5 sto 3 CE CE 7 sto + 3 rec 3", 3,
        " 1.95000000000000E+0001", "19.5");
    row("store-subtract", '.', "2 sto - 5", 5, "-2.00000000000000E+0000", "2");
    // The operator goes to the calculation and does not cancel the store, so the 5 still names the
    // location and does not become an operand.
    row("multiply acts while store pends", '.', "4 sto x 5", 5, "4", "4");
    // With both pending, the first digit serves the store and puts 9 in location 1. The second
    // serves the recall and fetches 12.5 from location 2.
    row("store before recall", '.', "12.5 sto 2 CE CE 9 sto rec 1 2", 1, "9", "12.5");
    row("recalled text is the entry", '.', "12.5 sto 3 CE CE rec 3 5", 3, "12.5", "12.55");
    // Activating the window cancels the wait for a location, so the 3 is an ordinary digit and
    // location 3 stays at 0.
    row("activation drops a pending store", '.', "sto act 3", 3, "0", "3");
    row("separator names location 0", '.', "6 sto .", 0, "6", "6");
    row("keyboard R stores, S recalls", '.', "k:12.5R3 CE CE k:S3", 3, "12.5", "12.5");
    // With both signs pending the addition is carried out: 12.5 + 2 = 14.5, where subtraction
    // would have left 10.5.
    row("plus and minus after store: add first", '.', "12.5 sto 3 CE CE 2 sto + - 3", 3,
        " 1.45000000000000E+0001", "2");
    row("clear memory", '.', "5 sto 3 clrmem", 3, "0", "5");
    row("store in the error state does nothing", '.', "5 / 0 = sto 3", 3, "0", "ERROR");
    row("memory form recalls with comma", ',', "12.5 sto 3 CE CE 7 sto + 3 rec 3", 3,
        " 1,95000000000000E+0001", "19,5");
    // The digit is appended to the recalled text, so it lands in the exponent: E+0000 becomes
    // E+00001 and the value goes from 7 to 70.
    row("digits continue a recalled memory form", ',', "7 sto + 3 rec 3 1", 3,
        " 7,00000000000000E+0000", "70");
    row("memory arithmetic on a memory form with comma", ',', "7 sto + 3 CE CE 1 sto + 3 rec 3", 3,
        " 8,00000000000000E+0000", "8");
}

void TestCalcEngine::memory()
{
    QFETCH(char, sep);
    QFETCH(QByteArray, keys);
    QFETCH(int, location);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, display);
    Rig rig(sep);
    PressAll(rig.engine, keys);
    // The memory form always holds the period; the rows write it with the separator so
    // that the comma rows read naturally.
    QByteArray stored = QByteArray::fromStdString(rig.engine.MemoryLocations()[location]);
    // The memory form is recognised by its length: sign place, digit, mark, 14 decimals, E,
    // exponent sign and 4 exponent digits make 23 characters, with the mark at index 2. Texts
    // stored as typed are shorter and stay untouched.
    if (sep == ',' && stored.size() == 23)
        stored[2] = ',';
    QCOMPARE(stored, text);
    QCOMPARE(Display(rig.engine), display);
    QVERIFY(rig.host.errors.empty());
}

void TestCalcEngine::badMemoryTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("keys");
    QTest::newRow("recall of a word") << QByteArray("abc") << QByteArray("rec 2");
    QTest::newRow("recall beyond the range") << QByteArray("1E5000") << QByteArray("rec 2");
    QTest::newRow("store-add on a word") << QByteArray("abc") << QByteArray("sto + 2");
    QTest::newRow("two marks") << QByteArray("1,2.5") << QByteArray("rec 2");
}

void TestCalcEngine::badMemoryTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, keys);
    Rig rig(',');
    CalcEngine::Memory m;
    m.fill("0");
    m[2] = text.toStdString();
    // Loading the memory directly lets a row plant texts that storing a displayed number would not
    // produce.
    rig.engine.LoadMemory(m);
    PressAll(rig.engine, "7 " + keys);
    QCOMPARE(rig.host.errors.size(), std::size_t(1));
    QCOMPARE(rig.host.errors[0], ConversionErrorText(text.toStdString()));
    QCOMPARE(Display(rig.engine), QByteArray("7"));
    QCOMPARE(rig.engine.MemoryLocations()[2], text.toStdString());
    // The failure comes before the pending key is cleared, so the engine still waits for a
    // location. The add mark must survive in the store-add row and be absent in the recall rows.
    QVERIFY(rig.engine.StorePending() || rig.engine.RecallPending());
    QCOMPARE(rig.engine.StoreAddPending(), keys.contains('+'));
    QVERIFY(rig.tape.lines.empty());
}

// A text stored under one locale is recalled, and added to, under the other.
void TestCalcEngine::memoryFromTheOtherSeparator()
{
    // Each case recalls the text twice: first as stored with the other mark, then after adding 1,
    // when the location holds the engine's own memory form. Both must be shown with the current
    // separator.
    for (const auto &[sep, text, shown] :
        { std::tuple { '.', "72,5", "72.5" }, std::tuple { ',', "72.5", "72,5" } }) {
        Rig rig(sep);
        CalcEngine::Memory m;
        m.fill("0");
        m[4] = text;
        rig.engine.LoadMemory(m);
        PressAll(rig.engine, "rec 4");
        QVERIFY(rig.host.errors.empty());
        QCOMPARE(Display(rig.engine), QByteArray(shown));
        PressAll(rig.engine, "CE CE 1 sto + 4 rec 4");
        QVERIFY(rig.host.errors.empty());
        QCOMPARE(Display(rig.engine), QByteArray(sep == '.' ? "73.5" : "73,5"));
    }
}

void TestCalcEngine::memoryOverflowKeepsLocation()
{
    Rig rig;
    CalcEngine::Memory m;
    m.fill("0");
    m[1] = "1E4932";
    rig.engine.LoadMemory(m);
    // Recalling first makes the displayed value 1E4932 too, so the addition would give 2E4932,
    // which is out of range. The stored text and both pending marks must be as they were before
    // the failed key.
    PressAll(rig.engine, "rec 1 sto + 1");
    QCOMPARE(rig.host.errors, std::vector<std::string> { "Floating point overflow" });
    QCOMPARE(rig.engine.MemoryLocations()[1], std::string("1E4932"));
    QVERIFY(rig.engine.StorePending());
    QVERIFY(rig.engine.StoreAddPending());
    QCOMPARE(Display(rig.engine), QByteArray("1E4932"));
}

void TestCalcEngine::backspaceToBareSign()
{
    // +/- puts the signed display text into the entry; backspacing to the bare sign is a
    // conversion error that stops the backspace with the display as it was.
    Rig rig;
    // The first +/- shows -5 and leaves the entry 5. The second shows 5 and leaves the entry -5,
    // so the backspace cuts the entry down to a bare minus.
    PressAll(rig.engine, "5 +/- +/- bs");
    QCOMPARE(rig.host.errors, std::vector<std::string> { ConversionErrorText("-") });
    QCOMPARE(Display(rig.engine), QByteArray("5"));
    // The failed backspace had already shortened the entry to the sign, so this one empties it and
    // the display goes to 0.
    PressAll(rig.engine, "bs");
    QCOMPARE(Display(rig.engine), QByteArray("0"));
}

void TestCalcEngine::focusRequests()
{
    Rig rig;
    // The counter is reset before each group of keys, but the engine is not: the checks below form
    // one continuous sequence, and the 3 after "sto" counts as a location because of that order.
    auto focusAfter = [&](const QByteArray &keys) {
        rig.host.focusRequests = 0;
        PressAll(rig.engine, keys);
        return rig.host.focusRequests > 0;
    };
    QVERIFY(focusAfter("5"));
    QVERIFY(!focusAfter("sto"));
    QVERIFY(!focusAfter("3")); // completes the store
    QVERIFY(focusAfter("+"));
    QVERIFY(focusAfter("="));
    QVERIFY(focusAfter("+/-"));
    QVERIFY(focusAfter("CE"));
    QVERIFY(!focusAfter("sqrt"));
    QVERIFY(!focusAfter("pi"));
}

void TestCalcEngine::tapeFailureEndsTheAction()
{
    Rig rig;
    PressAll(rig.engine, "2 + 3");
    // From here on the tape refuses to write, until failAfter is set back to -1 below.
    rig.tape.failAfter = 0;
    PressAll(rig.engine, "=");
    // "=" could not write its operand, so nothing was evaluated.
    QCOMPARE(Display(rig.engine), QByteArray("3"));
    QVERIFY(rig.engine.PendingOperator() == Operator::Add);
    rig.tape.failAfter = -1;
    // Pressing "=" again must complete the same sum. The tape then shows each line once, so the
    // failed attempt left neither a partial line nor a changed operand behind.
    PressAll(rig.engine, "=");
    QCOMPARE(Display(rig.engine), QByteArray("5"));
    QCOMPARE(Joined(rig.tape), QByteArray("2|+|3|= 5"));
}

void TestCalcEngine::pasteNumbers_data()
{
    QTest::addColumn<char>("sep");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("pasted");
    // The keys pressed after the paste show how the number is held: digits must extend it as if it
    // had been typed, and operators must take it as their operand.
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("tape");
    QTest::addColumn<bool>("refused");
    auto row = [](const char *name, char sep, const char *before, const char *pasted,
                   const char *after, const char *display, const char *tape, bool refused) {
        QTest::newRow(name) << sep << QByteArray(before) << QByteArray(pasted) << QByteArray(after)
                            << QByteArray(display) << QByteArray(tape) << refused;
    };
    // A comma is taken as the decimal mark here although the separator is a point, because the
    // single digit after it cannot be a group. With three digits after it, as in "1,000" below, a
    // lone comma groups.
    row("comma mark, blanks around", '.', "", " 12,5 \n", "+ 1 =", "13.5", "12.5|+|1|= 13.5",
        false);
    row("point mark with a comma separator", ',', "", "12.5", "", "12,5", "", false);
    row("shown as typed", '.', "", "1.50", "", "1.50", "", false);
    row("replaces the entry", '.', "7", "3", "=", "3", "3|= 3", false);
    row("second operand", '.', "2 x", "-4", "=", "-8", "2|x|-4|= -8", false);
    row("exponent", '.', "", "1E3", "", "1000", "", false);
    row("digits typed after it extend it", '.', "", "12", "k:3", "123", "", false);
    row("pending memory key dropped", '.', "5 sto", "7", "=", "7", "7|= 7", false);
    row("not a number", '.', "7", "abc", "", "7", "", true);
    row("the decimal mark twice", '.', "7", "1.234.5,6", "", "7", "", true);
    row("commas group", '.', "", "1,234.56", "", "1234.56", "", false);
    row("a lone comma that groups", '.', "", "1,000", "k:1", "10001", "", false);
    row("blanks group", ',', "", "1 234,56", "", "1234,56", "", false);
    // The literal is split after \xA0 because a hex escape takes in all the hex digits that
    // follow, and would swallow the 234.
    row("no-break spaces group", ',', "",
        "1\xA0"
        "234,56",
        "", "1234,56", "", false);
    row("stops group", ',', "", "1.234.567", "", "1234567", "", false);
    // The exponent is worked into plain digits, so the typed 2 turns 100000 into 1000002. Appended
    // to the pasted text it would have made 1e52.
    row("exponent applied, a digit extends it", '.', "", "1e5", "k:2", "1000002", "", false);
    row("negative exponent applied", '.', "", "2.5e-3", "k:1", "0.00251", "", false);
    row("minus kept with a comma", ',', "", "-0,5", "k:2", "-0,52", "", false);
    // The middle group has two digits instead of three, so the text is refused as a whole and the
    // entry 7 stays.
    row("a short group", '.', "7", "1,23,456", "", "7", "", true);
    row("blanks only", '.', "7", "  ", "", "7", "", true);
    row("beyond the range", '.', "7", "1E5000", "", "7", "", true);
    // Not counted as refused: in the error state the paste is dropped without a message, even
    // though 5 is a valid number.
    row("ignored in the error state", '.', "1 / 0 =", "5", "", "ERROR", "1|/|0|= ERROR", false);
}

void TestCalcEngine::pasteNumbers()
{
    QFETCH(char, sep);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, pasted);
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, tape);
    QFETCH(bool, refused);
    Rig rig(sep);
    PressAll(rig.engine, before);
    rig.engine.PasteNumber(pasted.toStdString());
    PressAll(rig.engine, after);
    QCOMPARE(Display(rig.engine), display);
    QCOMPARE(Joined(rig.tape), tape);
    if (refused)
        QCOMPARE(rig.host.errors,
            std::vector<std::string> { ConversionErrorText(pasted.toStdString()) });
    else
        QVERIFY(rig.host.errors.empty());
    QVERIFY(!rig.engine.StorePending());
    // For the row with a store pending: had the pasted 7 been handled as a key press, it would
    // have named location 7 and the 5 would now be stored there.
    QCOMPARE(rig.engine.MemoryLocations()[7], std::string("0"));
}

void TestCalcEngine::randomKeySequences()
{
    // Whatever is pressed, the display holds "ERROR", a number in the general format, or
    // typed characters (digits with at most one separator, never an exponent); right after a
    // character extends the entry it reads as the current value (to the 15 digits shown).
    const QByteArrayList keys = { "0", "1", "5", "9", ".", "+", "-", "x", "/", "^", "hyp", "root",
        "perm", "comb", "=", "=", "CE", "+/-", "bs", "1/x", "%", "x2", "sqrt", "ln", "log", "abs",
        "n!", "sin", "cos", "tan", "asin", "acos", "atan", "pi", "trig", "sto", "rec", "act", "k:c",
        "k:7", "k:,", "k:\b", "k:r", "k:s" };
    // The fixed seed makes each run press the same keys, so a failure can be repeated. The
    // remainder of the raw generator is used below because the standard fixes its output, while
    // the results of the library's distributions may differ between implementations.
    std::mt19937 random(20261222);
    int checked = 0;
    for (int run = 0; run < 4000; ++run) {
        const char sep = run % 2 ? ',' : '.';
        Rig rig(sep);
        CalcEngine::Memory m;
        m.fill("0");
        // Locations 1 to 3 hold a word, a value close to the upper limit and a memory form, so
        // random recalls and store-adds also meet conversion errors, overflow and the exponent
        // text.
        m[1] = "abc";
        m[2] = "1E4932";
        m[3] = " 1.95000000000000E+0001";
        rig.engine.LoadMemory(m);
        QByteArray history;
        for (int k = 0; k < 40; ++k) {
            const QByteArray key = keys[static_cast<int>(random() % keys.size())];
            history += key + ' ';
            // Read before the key is pressed, since a digit that completes a store or recall
            // clears the pending state and would afterwards look like an ordinary entry.
            const bool memoryPending = rig.engine.StorePending() || rig.engine.RecallPending();
            const std::size_t errorsBefore = rig.host.errors.size();
            const std::string entryBefore = rig.engine.EntryText();
            Press(rig.engine, key);
            const std::string &d = rig.engine.DisplayText();
            auto value = TextToNumber(d, sep);
            // The display counts as being in the general format if reading it and formatting the
            // value again gives the same text. "1.50" fails this and has to pass as typed
            // characters.
            const bool general = value && GeneralFormat(*value, sep) == d;
            const bool typed = value && d.find('E') == std::string::npos
                && d.find_first_not_of(std::string("-0123456789") + sep) == std::string::npos;
            QVERIFY2(d == "ERROR" || general || typed,
                qPrintable("display " + QString::fromStdString(d) + " after " + history));
            QVERIFY2(d.size() <= 81, history.constData());
            const bool digitEntered = (key.size() == 1 && QByteArray("01579.").contains(key))
                || key == "k:7" || key == "k:,";
            // Leaves out digits that did not extend the entry: a second point, a location number,
            // a key in the error state or one that raised an error. The first two conditions alone
            // would let some of these through.
            if (digitEntered && rig.engine.EntryText() != entryBefore && !memoryPending
                && !rig.engine.ErrorState() && rig.host.errors.size() == errorsBefore) {
                // A short decimal entry is shown by its own digits, a tie of its 16th digit
                // rounded up even where its binary neighbour lies below the tie.
                const auto exact = ReadExactDecimal(rig.engine.EntryText(), sep);
                // Both sides are formatted before comparing, since the display may hold typed
                // text: "1.50" and the entry's value both become "1.5". Where the entry has no
                // exact decimal reading, the engine's current value is compared instead.
                QVERIFY2(GeneralFormat(*value, sep)
                        == (exact ? DecimalGeneralFormat(*exact, sep)
                                  : GeneralFormat(rig.engine.CurrentValue(), sep)),
                    history.constData());
                ++checked;
            }
            for (const auto &loc : rig.engine.MemoryLocations())
                QVERIFY(loc.size() <= 80);
        }
    }
    // Keeps the test from passing emptily: of the 160000 key presses, more than 1000 must have
    // reached the entry comparison.
    QVERIFY(checked > 1000);
}

// The guiless main creates no window system connection, so the test runs without a display. The
// moc file is included after it because the Q_OBJECT class is defined in a source file and not in
// a header.
QTEST_GUILESS_MAIN(TestCalcEngine)
#include "tst_CalcEngine.moc"
