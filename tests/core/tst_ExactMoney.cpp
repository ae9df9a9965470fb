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
    __int128 c = 0;
    int e = 0;
};

__int128 Pow10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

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
    const int extra = DigitCount(x.c) - 15;
    if (extra > 0) {
        const __int128 unit = Pow10(extra);
        __int128 q = x.c / unit;
        __int128 r = x.c % unit;
        if (r < 0)
            r = -r;
        if (2 * r >= unit)
            q += x.c < 0 ? -1 : 1;
        x.c = q;
        x.e += extra;
    }
    return Normal(x);
}

Exact Add(Exact a, Exact b)
{
    if (a.c == 0)
        return b;
    if (b.c == 0)
        return a;
    if (a.e < b.e)
        std::swap(a, b);
    // a has the larger exponent. When it cannot be aligned in 128 bits, b lies far below the
    // last of a's 15 digits (a has at most 15), so the rounded sum is a.
    __int128 scaled = 0;
    if (a.e - b.e > 36 || __builtin_mul_overflow(a.c, Pow10(a.e - b.e), &scaled))
        return a;
    return Round15({ scaled + b.c, b.e });
}

Exact Multiply(Exact a, Exact b)
{
    __int128 c = 0;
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

Operand MakeOperand(unsigned long long coefficient, int decimals)
{
    std::string digits = std::to_string(coefficient);
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, static_cast<std::size_t>(decimals + 1) - digits.size(), '0');
    std::string text = digits;
    if (decimals > 0)
        text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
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
        unsigned long long c = Pick(1, 9);
        for (int i = 1; i < digits; ++i)
            c = c * 10 + static_cast<unsigned long long>(Pick(0, 9));
        return MakeOperand(c, decimals);
    }

    // Near a positive shown value whose digits fit in 15 with at most 4 decimals, so that a
    // difference cancels all but its last digits; otherwise a fresh operand.
    Operand Near(const Exact &shown)
    {
        if (shown.c <= 0 || shown.e < -4 || DigitCount(shown.c) + shown.e > 15)
            return Fresh();
        const int decimals = Pick(-shown.e > 0 ? -shown.e : 0, 4);
        __int128 c = shown.c * Pow10(shown.e + decimals);
        const __int128 limit = Pow10(15);
        c += Pick(-99999, 99999);
        if (c <= 0 || c >= limit)
            return Fresh();
        return MakeOperand(static_cast<unsigned long long>(c), decimals);
    }

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

private:
    std::mt19937_64 random;
};

const KeyRow &Row(const char *control)
{
    const KeyRow *row = KeyNamed(control);
    if (!row)
        qFatal("no key %s", control);
    return *row;
}

} // namespace

class TestExactMoney : public QObject
{
    Q_OBJECT

private slots:
    void randomChains();
};

void TestExactMoney::randomChains()
{
    constexpr int kChains = 1000000;
    const KeyRow *digitKeys[10];
    for (int d = 0; d < 10; ++d)
        digitKeys[d] = &Row(("B" + std::to_string(d)).c_str());
    const KeyRow &dot = Row("BDot");
    const KeyRow &equals = Row("ButtonEnter");
    const KeyRow *operators[3] = { &Row("ButtonPlus"), &Row("ButtonMinus"), &Row("ButtonMultiply") };

    RecordingTape tape;
    Host host;
    CalcEngine engine(tape, host);
    Generator gen(20270102);
    long checked = 0;
    long wrong = 0;
    QStringList examples;
    for (int chain = 0; chain < kChains; ++chain) {
        engine.FormShow('.');
        tape.lines.clear();
        const int length = gen.Pick(2, 5);
        Operand first = gen.Fresh();
        Exact shown = first.value;
        QString history = QString::fromStdString(first.text);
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
                op = gen.Pick(0, 2);
                engine.Press(*operators[op]);
            }
            ++checked;
            const auto got = ReadShown(engine.DisplayText());
            if (!got || got->c != shown.c || got->e != shown.e) {
                if (++wrong <= 8)
                    examples << QString("%1 shows %2, exact %3")
                                    .arg(history, QString::fromStdString(engine.DisplayText()),
                                        QString::fromStdString(Text(shown)));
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

QTEST_GUILESS_MAIN(TestExactMoney)
#include "tst_ExactMoney.moc"
