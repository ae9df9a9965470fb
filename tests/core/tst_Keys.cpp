// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FpGuard.h"
#include "core/KeyMap.h"

#include <QtTest>

#include <set>

// Checks the table of calculator keys from both ends: lookups by typed character and by control
// name must find the right row, and each row must be complete enough for its action. The tests
// that walk Keys() cover rows added later without being changed, while the data tables fix the
// meaning of particular keys. Operator rows are also run through the engine, which ties the table
// to what can be calculated.
class TestKeys : public QObject
{
    Q_OBJECT

private slots:
    void typedCharacters_data()
    {
        QTest::addColumn<char>("ch");
        QTest::addColumn<QByteArray>("key"); // "-": presses nothing
        // Letters appear in both cases because typing either must find the key. An empty name is
        // different from "-": backspace has a row, but no control belongs to it.
        const std::pair<char, const char *> rows[] = { { '0', "B0" }, { '9', "B9" },
            { '.', "BDot" }, { ',', "BDot" }, { '+', "ButtonPlus" }, { '-', "ButtonMinus" },
            { '*', "ButtonMultiply" }, { '/', "ButtonDivide" }, { 'a', "ButtonClear" },
            { 'C', "ButtonClear" }, { '%', "ButtonPercent" }, { 'f', "ButtonFactorial" },
            { 'O', "ButtonRoot" }, { 'h', "ButtonHypot" }, { 'P', "ButtonPerm" },
            { 'm', "ButtonComb" }, { 'X', "ButtonXtoY" }, { 'l', "ButtonLog" }, { 'N', "ButtonLn" },
            { 'r', "ButtonStore" }, { 'S', "ButtonRecall" }, { '\b', "" }, { '=', "-" },
            { 'E', "-" }, { ' ', "-" }, { '\r', "-" }, { '\0', "-" } };
        for (auto [ch, key] : rows) {
            // Control characters would be unreadable in a test name, so they are named by number,
            // such as "code 8" for backspace.
            QByteArray name =
                ch >= ' ' ? QByteArray("char ") + ch : "code " + QByteArray::number(int(ch));
            QTest::newRow(name.constData()) << ch << QByteArray(key);
        }
    }
    void typedCharacters()
    {
        QFETCH(char, ch);
        QFETCH(QByteArray, key);
        const KeyRow *row = KeyForCharacter(ch);
        // The marker must be handled before the row is used, because the lookup returns a null
        // pointer for such characters.
        if (key == "-") {
            QVERIFY(!row);
            return;
        }
        QVERIFY(row);
        // A string view need not end in a zero byte, so its length is passed along.
        QCOMPARE(QByteArray(row->control.data(), qsizetype(row->control.size())), key);
        // With an empty control name, only the action tells that this is the backspace row.
        if (ch == '\b')
            QCOMPARE(row->action, KeyAction::Backspace);
    }

    // Each character has one meaning, each control one row, and every row says what it does.
    void everyRowIsWhole()
    {
        std::set<std::string_view> controls;
        std::set<char> typed;
        for (const KeyRow &key : Keys()) {
            const QByteArray name(key.control.data(), qsizetype(key.control.size()));
            // Rows without a control are left out, since their empty names would count as
            // duplicates. For the others, insert() reports false in second if the name is already
            // there.
            if (!key.control.empty())
                QVERIFY2(controls.insert(key.control).second, name);
            for (char ch : key.typed) {
                QVERIFY2(typed.insert(ch).second, name);
                // Lower case is matched by the lookup and not by the table. A small letter listed
                // here would break that rule.
                QVERIFY2(ch < 'a' || ch > 'z', "typed letters are listed in capitals");
            }
            switch (key.action) {
            case KeyAction::Function:
                // A function's tape text is a pattern with "#" for the operand, as operandLines()
                // uses it. Percent is the one function allowed to lack it.
                QVERIFY2(key.function == FunctionCode::Percent
                        || key.tape.find('#') != std::string_view::npos,
                    name);
                // An empty hyperbolic caption means that the key does not switch, so a pattern for
                // that mode is required only if there is a caption.
                QVERIFY2(key.hyperbolic.caption.empty()
                        || key.hyperbolic.tape.find('#') != std::string_view::npos,
                    name);
                break;
            case KeyAction::Operator:
                // An empty string means the row is in order. Otherwise the text becomes the
                // failure message.
                QVERIFY2(OperatorRowFault(key).empty(), OperatorRowFault(key).c_str());
                break;
            case KeyAction::Digit:
                QVERIFY2(key.code >= '0' && key.code <= '9', name);
                // A digit key is typed by its own character and nothing else: the row with code
                // '5' must list exactly "5".
                QCOMPARE(key.typed, std::string_view(&key.code, 1));
                break;
            default:
                break;
            }
            // A key that switches has a topic in each mode.
            if (!key.hyperbolic.caption.empty())
                QVERIFY2(!key.topic.empty() && !key.hyperbolic.topic.empty(), name);
        }
    }

    // An empty topic means that the key has no help and does its normal work even in help mode.
    void helpTopics_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("hyperbolic");
        QTest::addColumn<QByteArray>("topic");
        QTest::newRow("equals") << QByteArray("ButtonEnter") << false << QByteArray("=!");
        QTest::newRow("loan key") << QByteArray("ButtonLoan") << false << QByteArray("Loans");
        QTest::newRow("absolute value")
            << QByteArray("ButtonAbs") << false << QByteArray("Absolute of x");
        QTest::newRow("sine") << QByteArray("ButtonSin") << false << QByteArray("Sin");
        QTest::newRow("hyperbolic sine") << QByteArray("ButtonSin") << true << QByteArray("Sinh");
        QTest::newRow("inverse hyperbolic cosine")
            << QByteArray("ButtonArcCos") << true << QByteArray("aCosh");
        // The mode is on in this row and in the square root row, yet the plain topic is expected:
        // only keys that switch have a second one.
        QTest::newRow("Trig/Hyp in either mode")
            << QByteArray("ButtonTrigType") << true << QByteArray("Trig");
        QTest::newRow("square root in hyperbolic mode")
            << QByteArray("ButtonSquareRoot") << true << QByteArray("square root");
        QTest::newRow("digit acts in help mode") << QByteArray("B5") << false << QByteArray();
        QTest::newRow("plus acts in help mode")
            << QByteArray("ButtonPlus") << false << QByteArray();
        QTest::newRow("Off acts in help mode") << QByteArray("ButtonOff") << false << QByteArray();
        QTest::newRow("About acts in help mode")
            << QByteArray("AboutButton") << false << QByteArray();
    }
    void helpTopics()
    {
        QFETCH(QByteArray, key);
        QFETCH(bool, hyperbolic);
        QFETCH(QByteArray, topic);
        const KeyRow *row = KeyNamed(key.constData());
        QVERIFY(row);
        QCOMPARE(KeyTopic(*row, hyperbolic), std::string_view(topic.constData()));
    }

    // A faulty operator row is reported with its name: an operation the engine lacks (a code
    // beyond the enum, or none given) and a missing tape line.
    void operatorRowFaults_data()
    {
        // The code is held as an int so that rows can carry values that name no operator. The test
        // casts it when it builds the row.
        QTest::addColumn<int>("op");
        QTest::addColumn<QByteArray>("tape");
        QTest::addColumn<QByteArray>("fault");
        QTest::newRow("code the engine lacks") << 42 << QByteArray("?")
                                               << QByteArray("ButtonBogus: operator code 42 is "
                                                             "not an operation the engine "
                                                             "evaluates");
        // Zero is what a row holds if its operator was left out, so it must not pass as a real
        // operation.
        QTest::newRow("no code given")
            << 0 << QByteArray("?")
            << QByteArray("ButtonBogus: operator code 0 is not an operation the engine evaluates");
        QTest::newRow("no tape line") << static_cast<int>(Operator::Add) << QByteArray()
                                      << QByteArray("ButtonBogus: operator without a tape line");
        // A complete row gives an empty fault, which proves that the check does not reject
        // everything.
        QTest::newRow("whole row")
            << static_cast<int>(Operator::Root) << QByteArray("?") << QByteArray();
    }
    void operatorRowFaults()
    {
        QFETCH(int, op);
        QFETCH(QByteArray, tape);
        QFETCH(QByteArray, fault);
        // Kept in a local so that the characters outlive the row that refers to them.
        const std::string tapeLine = tape.toStdString();
        // Members not named here keep their defaults. The named ones must follow the order of
        // their declaration.
        const KeyRow row { .control = "ButtonBogus",
            .action = KeyAction::Operator,
            .op = static_cast<Operator>(op),
            .tape = tapeLine };
        QCOMPARE(QByteArray::fromStdString(OperatorRowFault(row)), fault);
    }

    // Every operator of the table is one the engine carries out: 6 op 2 gives a number.
    void everyOperatorEvaluates()
    {
        for (const KeyRow &key : Keys()) {
            if (key.action != KeyAction::Operator)
                continue;
            const std::string name(key.control);
            // Tested before the calculation, so an unknown code is reported as such and not as a
            // failed result.
            QVERIFY2(OperatorKnown(key.op), name.c_str());
            if (key.op == Operator::Perm || key.op == Operator::Comb)
                continue; // counted on whole numbers in the engine, not here
            // The guard turns a floating point fault into a result that can be tested, so a
            // failure names the operator. With 2 on the right, division has no zero divisor.
            auto r = Guarded([&] { return ApplyOperator(key.op, 6, 2); });
            QVERIFY2(r.Ok(), name.c_str());
        }
    }

    void operandLines()
    {
        QCOMPARE(FunctionOperandLine(KeyNamed("ButtonOneOverX")->tape, "4"), std::string("1/4"));
        // \xB2 is the superscript two as a single Windows-1252 byte, so tape lines are not UTF-8.
        QCOMPARE(FunctionOperandLine(KeyNamed("ButtonSquare")->tape, "3"), std::string("(3)\xB2"));
        // The hyperbolic pattern is taken from the same row as the normal one, and the sign of the
        // operand stays inside the brackets.
        QCOMPARE(FunctionOperandLine(KeyNamed("ButtonArcCos")->hyperbolic.tape, "-1.5"),
            std::string("ArcCosh(-1.5)"));
        // An empty pattern gives an empty line; the operand is not printed by itself.
        QCOMPARE(FunctionOperandLine("", "0.25"), std::string());
    }
};

// The key table needs no window, so the tests run with a core application only.
QTEST_GUILESS_MAIN(TestKeys)
#include "tst_Keys.moc"
