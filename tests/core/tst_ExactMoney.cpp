// SPDX-License-Identifier: GPL-3.0-or-later
// Sums, differences and products of typed decimals against exact integer arithmetic: what the
// display shows after each step is the exact decimal result of the step, rounded half up to 15
// significant digits, and that shown value is the next step's first operand.
#include "core/CalcEngine.h"
#include "support/RecordingTape.h"

#include <QtTest>

#include <random>
#include <string>

namespace {

// c x 10^e with no trailing zeros in c (0 has e = 0). Independent of the engine's own
// decimal code: this is the reference.
struct Exact {
    // Signed coefficient. 128 bits hold about 1.7 x 10^38, enough for the product of two 15-digit
    // coefficients, which stays below 10^30.
    __int128 c = 0;
    int e = 0;
};

// Needs n of 38 at most, since 10^39 no longer fits in 128 bits; zero or a negative n gives 1.
__int128 Pow10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The sign is not counted, and 0 has one digit.
int DigitCount(__int128 c)
{
    if (c < 0)
        c = -c;
    int n = 1;
    while (c >= 10) {
        c /= 10;
        ++n;
    }
    return n;
}

// Gives each value a single form, so that two results are equal exactly when both c and e are
// equal. Zero needs its own exit, because 0 % 10 is 0 and the loop would never end.
Exact Normal(Exact x)
{
    if (x.c == 0)
        return {};
    while (x.c % 10 == 0) {
        x.c /= 10;
        ++x.e;
    }
    return x;
}

// Half away from zero, as the display rounds.
Exact Round15(Exact x)
{
    // Example: 1.00000000000003 x 1.5 has the coefficient 1500000000000045, one digit too many.
    // The unit is 10, q is 150000000000004 and r is 5; since 2 x 5 reaches 10, q goes up to
    // 150000000000005, which reads 1.50000000000005.
    const int extra = DigitCount(x.c) - 15;
    if (extra > 0) {
        const __int128 unit = Pow10(extra);
        __int128 q = x.c / unit;
        __int128 r = x.c % unit;
        // Division truncates towards zero and the remainder takes the sign of the dividend, so the
        // size of r is compared and q is then moved away from zero on its own side.
        if (r < 0)
            r = -r;
        if (2 * r >= unit)
            q += x.c < 0 ? -1 : 1;
        x.c = q;
        x.e += extra;
    }
    // A carry can leave 16 digits, as when 9999999999999995 becomes 10^15; stripping the zeros
    // brings that back to 1 with a larger exponent.
    return Normal(x);
}

Exact Add(Exact a, Exact b)
{
    // Zero has exponent 0 whatever it is added to. Without these exits a zero would count as the
    // larger operand beside a value with an exponent below -36, and the value would be dropped.
    if (a.c == 0)
        return b;
    if (b.c == 0)
        return a;
    if (a.e < b.e)
        std::swap(a, b);
    // a has the larger exponent. When it cannot be aligned in 128 bits, b lies far below the
    // last of a's 15 digits (a has at most 15), so the rounded sum is a.
    __int128 scaled = 0;
    // The exponent test comes first so that Pow10 is not called with a power it cannot hold; the
    // builtin then reports a product beyond 128 bits.
    if (a.e - b.e > 36 || __builtin_mul_overflow(a.c, Pow10(a.e - b.e), &scaled))
        return a;
    // Example: for 504.99 - 375, 375 is scaled to 37500 at exponent -2, and 50499 - 37500 = 12999
    // gives 129.99.
    return Round15({ scaled + b.c, b.e });
}

Exact Multiply(Exact a, Exact b)
{
    __int128 c = 0;
    // Operands of up to 15 digits cannot get here, so an overflow means that an unrounded value
    // was passed in, and the run stops rather than compare with a wrong reference.
    if (__builtin_mul_overflow(a.c, b.c, &c))
        qFatal("product beyond 128 bits");
    return Round15({ c, a.e + b.e });
}

// The display's text read exactly; nullopt for "ERROR".
std::optional<Exact> ReadShown(const std::string &text)
{
    Exact x;
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    bool any = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            // Digits gather in c without regard to the point, and each one after the point lowers
            // the exponent: "0.94" gives c = 94 and e = -2.
            x.c = x.c * 10 + (ch - '0');
            if (point)
                --x.e;
            any = true;
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == 'E') {
        x.e += std::stoi(text.substr(i + 1));
        i = text.size();
    }
    if (!any || i != text.size())
        return std::nullopt;
    if (negative)
        x.c = -x.c;
    return Normal(x);
}

// Writes the exact value for the failure messages as coefficient and exponent: 129.99 becomes
// "12999E-2". The loop runs at least once, so zero still gives a digit.
std::string Text(const Exact &x)
{
    std::string digits;
    __int128 c = x.c < 0 ? -x.c : x.c;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(c % 10)));
        c /= 10;
    } while (c > 0);
    return (x.c < 0 ? "-" : "") + digits + "E" + std::to_string(x.e);
}

// Stands in for the window around the engine. It counts error messages instead of showing them,
// and the tests require the count to stay 0.
class Host : public CalcHost
{
public:
    void FocusEnterKey() override { }
    void ShowStandardError(const std::string &) override { ++errors; }
    int errors = 0;
};

// An operand of 1 to 15 significant digits and 0 to 4 decimals, as text and exactly.
struct Operand {
    std::string text;
    Exact value;
};

// Builds the typed text and the exact value from the same integer, so the reference never depends
// on parsing the text.
Operand MakeOperand(unsigned long long coefficient, int decimals)
{
    std::string digits = std::to_string(coefficient);
    // Pads with zeros so that a digit stands before the point: coefficient 5 with 4 decimals
    // becomes "00005" and then "0.0005".
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, static_cast<std::size_t>(decimals + 1) - digits.size(), '0');
    std::string text = digits;
    if (decimals > 0)
        text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
    // The text keeps trailing zeros and the value does not: 1230 with 2 decimals is typed as 12.30
    // and held as 123 at exponent -1.
    return { text, Normal({ static_cast<__int128>(coefficient), -decimals }) };
}

class Generator
{
public:
    explicit Generator(unsigned seed)
        : random(seed)
    {
    }

    Operand Fresh()
    {
        const int decimals = Pick(0, 4);
        const int digits = Pick(1, 15);
        // The first digit is never 0, so the number has exactly the chosen count of digits and an
        // operand is never zero.
        unsigned long long c = Pick(1, 9);
        for (int i = 1; i < digits; ++i)
            c = c * 10 + static_cast<unsigned long long>(Pick(0, 9));
        return MakeOperand(c, decimals);
    }

    // Near a positive shown value whose digits fit in 15 with at most 4 decimals, so that a
    // difference cancels all but its last digits; otherwise a fresh operand.
    Operand Near(const Exact &shown)
    {
        // Beyond these bounds the shown value cannot be typed again with at most 4 decimals and 15
        // digits, and with c at 0 or below there is no positive operand near it.
        if (shown.c <= 0 || shown.e < -4 || DigitCount(shown.c) + shown.e > 15)
            return Fresh();
        // The lower bound is the number of decimals shown, so the power in the next step is never
        // negative. Example: 129.99 with 3 decimals picked becomes 129990, and an offset of -7
        // gives 129.983.
        const int decimals = Pick(-shown.e > 0 ? -shown.e : 0, 4);
        __int128 c = shown.c * Pow10(shown.e + decimals);
        const __int128 limit = Pow10(15);
        c += Pick(-99999, 99999);
        // The extra decimals or the offset can push the coefficient past 15 digits or down to
        // zero, so this is checked before the value is narrowed to 64 bits.
        if (c <= 0 || c >= limit)
            return Fresh();
        return MakeOperand(static_cast<unsigned long long>(c), decimals);
    }

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

private:
    // Every Pick draws from this one state, so adding, removing or reordering a call changes all
    // the chains that follow.
    std::mt19937_64 random;
};

// Ends the run on an unknown name, so callers can use the reference without checking for null.
const KeyRow &Row(const char *control)
{
    const KeyRow *row = KeyNamed(control);
    if (!row)
        qFatal("no key %s", control);
    return *row;
}

} // namespace

// Checks the engine from its keys to its display. One test runs random chains of sums, differences
// and products against the Exact arithmetic above; the others press fixed key sequences and
// compare the texts on the display, the tape and in memory.
class TestExactMoney : public QObject
{
    Q_OBJECT

private slots:
    void randomChains();
    void decimalKeys_data();
    void decimalKeys();
    void functionOperands_data();
    void functionOperands();
};

// Keeps two results side by side: the engine is driven by key presses, while shown repeats each
// step in Exact. They are compared after every operator or equals key that completes a step.
void TestExactMoney::randomChains()
{
    constexpr int kChains = 1000000;
    const KeyRow *digitKeys[10];
    // The rows are looked up once, ahead of the loop, and the chains then press them through
    // pointers.
    for (int d = 0; d < 10; ++d)
        digitKeys[d] = &Row(("B" + std::to_string(d)).c_str());
    const KeyRow &dot = Row("BDot");
    const KeyRow &equals = Row("ButtonEnter");
    // The order plus, minus, multiply is shared with the values of op and with the string "+-x"
    // used for the history; all three must change together.
    const KeyRow *operators[3] = { &Row("ButtonPlus"), &Row("ButtonMinus"),
        &Row("ButtonMultiply") };

    RecordingTape tape;
    Host host;
    CalcEngine engine(tape, host);
    Generator gen(20270102);
    long checked = 0;
    long wrong = 0;
    QStringList examples;
    for (int chain = 0; chain < kChains; ++chain) {
        // One engine serves all chains, so FormShow has to leave nothing from the previous chain,
        // even one abandoned halfway. The tape is emptied as well, or it would grow through the
        // whole run.
        engine.FormShow('.');
        tape.lines.clear();
        const int length = gen.Pick(2, 5);
        Operand first = gen.Fresh();
        Exact shown = first.value;
        QString history = QString::fromStdString(first.text);
        // Any character but the point is used as an index into digitKeys, so the text may hold
        // only digits and points, as MakeOperand produces.
        auto type = [&](const std::string &text) {
            for (char ch : text)
                engine.Press(ch == '.' ? dot : *digitKeys[ch - '0']);
        };
        type(first.text);
        int op = gen.Pick(0, 2);
        engine.Press(*operators[op]);
        for (int i = 1; i < length; ++i) {
            // Half of the differences and sums take an operand close to the shown value.
            const Operand next = op != 2 && gen.Pick(0, 1) ? gen.Near(shown) : gen.Fresh();
            type(next.text);
            history += QString(" %1 %2").arg("+-x"[op]).arg(QString::fromStdString(next.text));
            // op is still the operator pressed before this operand; it is replaced only further
            // down, when the next operator is pressed. A difference is the sum with the
            // coefficient negated.
            if (op == 0)
                shown = Add(shown, next.value);
            else if (op == 1)
                shown = Add(shown, { -next.value.c, next.value.e });
            else
                shown = Multiply(shown, next.value);
            const bool last = i == length - 1;
            if (last) {
                engine.Press(equals);
            } else {
                // The next operator also completes the pending step, so intermediate results can
                // be checked without pressing equals.
                op = gen.Pick(0, 2);
                engine.Press(*operators[op]);
            }
            ++checked;
            const auto got = ReadShown(engine.DisplayText());
            if (!got || got->c != shown.c || got->e != shown.e) {
                // Every difference is counted, but only the first eight are kept as text.
                if (++wrong <= 8)
                    examples << QString("%1 shows %2, exact %3")
                                    .arg(history, QString::fromStdString(engine.DisplayText()),
                                        QString::fromStdString(Text(shown)));
                // The rest of the chain would start from a different operand than the reference
                // and only repeat the same error.
                break;
            }
        }
    }
    qInfo("%ld results checked, %ld differ from the exact decimal result", checked, wrong);
    for (const QString &example : examples)
        qInfo("  %s", qPrintable(example));
    QCOMPARE(host.errors, 0);
    QCOMPARE(wrong, 0L);
}

// The keys of the rows: a run of digits and points is typed key by key; "paste:" pastes what
// follows, "mem<n>=<text>" loads a location before the keys run.
void PressKeys(CalcEngine &engine, const QByteArray &keys)
{
    static const std::map<QByteArray, const char *> names = { { "+", "ButtonPlus" },
        { "-", "ButtonMinus" }, { "x", "ButtonMultiply" }, { "/", "ButtonDivide" },
        { "=", "ButtonEnter" }, { "CE", "ButtonClear" }, { "+/-", "ButtonPlusMinus" },
        { "%", "ButtonPercent" }, { "x2", "ButtonSquare" }, { "abs", "ButtonAbs" },
        { "sto", "ButtonStore" }, { "rec", "ButtonRecall" }, { "acos", "ButtonArcCos" },
        { "asin", "ButtonArcSin" }, { "atan", "ButtonArcTan" }, { "ln", "ButtonLn" },
        { "trig", "ButtonTrigType" }, { "sqrt", "ButtonSquareRoot" } };
    // Tokens are separated by single blanks. Known names are tried before the characters, so "+/-"
    // is one key and not three.
    for (const QByteArray &key : keys.split(' ')) {
        if (key.startsWith("paste:")) {
            // Pasting is the way to enter a number with an exponent, since typed tokens accept
            // only digits and points.
            engine.PasteNumber(key.mid(6).toStdString());
        } else if (auto it = names.find(key); it != names.end()) {
            engine.Press(Row(it->second));
        } else {
            for (char ch : key) {
                const KeyRow *row = ch == '.' ? KeyNamed("BDot") : KeyForCharacter(ch);
                // A misspelled key name ends the run here instead of pressing some other key and
                // testing something else.
                if (!row
                    || (row->action != KeyAction::Digit && row->action != KeyAction::DecimalPoint))
                    qFatal("unknown key %s", key.constData());
                engine.Press(*row);
            }
        }
    }
}

QByteArray Joined(const RecordingTape &tape)
{
    QByteArrayList out;
    for (const std::string &line : tape.lines)
        out << QByteArray::fromStdString(line);
    return out.join('|');
}

void TestExactMoney::decimalKeys_data()
{
    QTest::addColumn<QByteArray>("memory"); // location 2
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("tape"); // empty: not compared
    QTest::addColumn<QByteArray>("location1");
    // Wraps the literals in the column type. A row that names no location1 expects location 1 to
    // hold its initial "0" at the end.
    auto row = [](const char *name, const char *memory, const char *keys, const char *display,
                   const char *tape, const char *location1 = "0") {
        QTest::newRow(name) << QByteArray(memory) << QByteArray(keys) << QByteArray(display)
                            << QByteArray(tape) << QByteArray(location1);
    };
    // 86251.76 has no exact binary form, and with a 64-bit significand it can be off by 2^-48,
    // about 3.6E-15. After the subtraction that error would reach the 15 digits shown for 0.94.
    row("difference of two balances", "0", "86251.76 - 86250.82 =", "0.94",
        "86251.76|-|86250.82|= 0.94");
    // The balance runs 129.99, 94.99, 89.99, 59.99 and then exactly 0; any residue carried along
    // would show at the end.
    row("bill paid off to the cent", "0", "504.99 - 375 - 35 - 5 - 30 - 59.99 =", "0",
        "504.99|-|375|-|35|-|5|-|30|-|59.99|= 0");
    row("cents of a large amount", "0", "123456789.01 - 123456789 =", "0.01",
        "123456789.01|-|123456789|= 0.01");
    row("product then difference", "0", "1.15 x 3 - 3.45 =", "0", "1.15|x|3|-|3.45|= 0");
    row("product rounded half up to 15 digits", "0", "1.00000000000003 x 1.5 =", "1.50000000000005",
        "");
    row("negative tie rounded away from zero", "0",
        "1.00000000000003 +/- x 1.5 =", "-1.50000000000005", "");
    row("running result continues exactly", "0", "86251.76 - 86250.82 = + 0.06 =", "1", "");
    row("sign change", "0", "86251.76 +/- + 86250.82 =", "-0.94", "");
    // The key multiplies by 100, so 0.0005 becomes 0.05, and the subtraction must continue from
    // exactly that decimal.
    row("percent key", "0", "0.0005 % - 0.05 =", "0", "= 0.05%|0.05|-|0.05|= 0");
    row("square of a decimal", "0", "2.1 x2 - 4.41 =", "0", "(2.1)\xB2|= 4.41|4.41|-|4.41|= 0");
    row("absolute value", "0", "0.3 +/- abs - 0.1 - 0.2 =", "0", "");
    row("recalled decimal", "86251.76", "rec 2 - 86250.82 =", "0.94", "");
    // Location 1 takes 86251.76 and then has 86250.82 subtracted in place. The text it ends with
    // has a leading blank, 15 digits and a four-digit exponent.
    row("store-subtract writes the exact form", "0", "86251.76 sto 1 CE CE 86250.82 sto - 1 rec 1",
        "0.94", "", " 9.40000000000000E-0001");
    // Starts from a text in that stored form: 0 + 0.94 + 0.06 in location 1 must be exactly 1, so
    // recalling it and subtracting 1 leaves 0.
    row("store-add of a recalled memory form", " 9.40000000000000E-0001",
        "rec 2 sto + 1 CE CE 0.06 sto + 1 rec 1 - 1 =", "0", "", " 1.00000000000000E+0000");
    row("pasted decimals", "0", "paste:86251.76 - paste:8.625082E4 =", "0.94", "");
    // Division and the functions stay binary and correctly rounded; overflow and underflow
    // are as before.
    row("division", "0", "1 / 3 =", "0.333333333333333", "");
    // Continuing from the 15 digits shown would give 0.999999999999999; the result 1 needs the
    // longer quotient to be carried on.
    row("division continues in binary", "0", "1 / 3 = x 3 =", "1", "");
    // The product 1E8000 is beyond the range and puts ERROR on the display, while host.errors must
    // still be 0. In the next row 1E-8000 is too small and counts as zero, not as an error.
    row("overflow of a product", "0", "paste:1E4000 x paste:1E4000 =", "ERROR", "");
    row("underflow of a product", "0", "paste:1E-4000 x paste:1E-4000 =", "0", "");
}

void TestExactMoney::decimalKeys()
{
    QFETCH(QByteArray, memory);
    QFETCH(QByteArray, keys);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, tape);
    QFETCH(QByteArray, location1);
    RecordingTape recorder;
    Host host;
    CalcEngine engine(recorder, host);
    engine.FormShow('.');
    engine.FormActivate();
    CalcEngine::Memory m;
    // All locations are set before loading, so location 1 starts at "0" and only location 2
    // differs between rows.
    m.fill("0");
    m[2] = memory.toStdString();
    engine.LoadMemory(m);
    PressKeys(engine, keys);
    QCOMPARE(QByteArray::fromStdString(engine.DisplayText()), display);
    if (!tape.isEmpty())
        QCOMPARE(Joined(recorder), tape);
    QCOMPARE(QByteArray::fromStdString(engine.MemoryLocations()[1]), location1);
    QCOMPARE(host.errors, 0);
}

// A function reads its operand as the decimal shown. Near 1 the binary neighbour of the
// decimal is off by up to 5E-20, and aCos, aSin, aCosh and Ln magnify that: the expected
// texts are the true values (MPFR at 400 bits) rounded to 15 digits.
void TestExactMoney::functionOperands_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QByteArray>("display");
    // Near 1 the result is about the square root of twice the distance, here 2E-14. An operand off
    // by 2.7E-20 would move it by about 1.9E-13, which already changes the seventh digit.
    QTest::newRow("aCos just below 1")
        << QByteArray("0.99999999999999 acos") << QByteArray("1.4142135623731E-7");
    QTest::newRow("aCos closer to 1")
        << QByteArray("0.999999999999999 acos") << QByteArray("4.47213595499958E-8");
    QTest::newRow("aCos just above -1")
        << QByteArray("0.99999999999999 +/- acos") << QByteArray("3.14159251216844");
    QTest::newRow("aSin just below 1")
        << QByteArray("0.99999999999999 asin") << QByteArray("1.57079618537354");
    // The trig key comes first and switches the same acos key to its hyperbolic form.
    QTest::newRow("aCosh just above 1")
        << QByteArray("trig 1.00000000000001 acos") << QByteArray("1.41421356237309E-7");
    QTest::newRow("aCosh a little further")
        << QByteArray("trig 1.0000000000001 acos") << QByteArray("4.47213595499954E-7");
    QTest::newRow("aTanh just below 1")
        << QByteArray("trig 0.99999999999999 atan") << QByteArray("16.4646692412383");
    // Ln(1 + d) is close to d - d^2/2; with d = 1E-13 that is 1E-13 - 5E-27, the digits expected
    // here.
    QTest::newRow("Ln just above 1")
        << QByteArray("1.0000000000001 ln") << QByteArray("9.9999999999995E-14");
    // The operand comes back from memory instead of the keys and must give the same digits as the
    // first row.
    QTest::newRow("recalled operand") << QByteArray("0.99999999999999 sto 1 CE CE rec 1 acos")
                                      << QByteArray("1.4142135623731E-7");
}

void TestExactMoney::functionOperands()
{
    QFETCH(QByteArray, keys);
    QFETCH(QByteArray, display);
    RecordingTape recorder;
    Host host;
    CalcEngine engine(recorder, host);
    engine.FormShow('.');
    engine.FormActivate();
    PressKeys(engine, keys);
    QCOMPARE(QByteArray::fromStdString(engine.DisplayText()), display);
}

QTEST_GUILESS_MAIN(TestExactMoney)
#include "tst_ExactMoney.moc"
