// SPDX-License-Identifier: GPL-3.0-or-later
// Every control a user can reach (a button, or anything that takes the keyboard focus) of
// the calculator window and of each window it opens has a name for a screen reader, and a
// control with a caption is read by that caption.
#include "core/KeyMap.h"
#include "core/LoanSolve.h"
#include "dialogs/DialogRegistry.h"
#include "dialogs/Loan.h"
#include "help/Calabout.h"
#include "help/Showhelp.h"
#include "support/ProgramFolder.h"
#include "widgets/DialogForm.h"
#include "widgets/NumberField.h"
#include "widgets/SelectionGroup.h"
#include "widgets/SpinEdit.h"
#include "widgets/TapePrint.h"
#include "window/Calc.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using WindowFactory = std::function<std::unique_ptr<QWidget>(Tcalculator1 &)>;

WindowFactory Dialog(const FinancialDialogRow &row)
{
    return [&row](Tcalculator1 &calc) -> std::unique_ptr<QWidget> { return row.make(calc, &calc); };
}

// Qt's own parts of a compound control (a spin box's line edit, a combo box's popup) are
// reached through the control, which carries the name.
bool InnerPart(const QWidget *w)
{
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p))
            return true;
    }
    return false;
}

// What the accessibility layer tells a screen reader the control is called.
QString SpokenName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QString Caption(const QAbstractButton *button) { return button->text().remove(QLatin1Char('&')); }

QStringList Unnamed(QWidget *window)
{
    QStringList unnamed;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const bool reachable =
            qobject_cast<QAbstractButton *>(w) || w->focusPolicy() != Qt::NoFocus;
        if (reachable && !InnerPart(w) && SpokenName(w).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 (%2)").arg(w->objectName(), w->metaObject()->className());
    }
    return unnamed;
}

} // namespace

Q_DECLARE_METATYPE(WindowFactory)

class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void init() { calc = std::make_unique<Tcalculator1>(programDir.Dir()); }
    void cleanup() { calc.reset(); }

    void everyReachableControlIsNamed_data()
    {
        QTest::addColumn<WindowFactory>("open");
        QTest::newRow("calculator window") << WindowFactory();
        for (const FinancialDialogRow &row : FinancialDialogs())
            QTest::newRow(row.FormName().data()) << Dialog(row);
        QTest::newRow("help window")
            << WindowFactory([](Tcalculator1 &c) { return std::make_unique<THelpForm>(&c); });
        QTest::newRow("About box")
            << WindowFactory([](Tcalculator1 &c) { return std::make_unique<TAboutCal>(&c); });
        QTest::newRow("tape print dialog") << WindowFactory([](Tcalculator1 &c) {
            return std::make_unique<TPrintTapeDialog>(PrintTapeChoice(), &c);
        });
    }
    void everyReachableControlIsNamed()
    {
        QFETCH(WindowFactory, open);
        std::unique_ptr<QWidget> window = open ? open(*calc) : nullptr;
        QWidget *shown = window ? window.get() : calc.get();
        shown->show();
        QVERIFY(!shown->findChildren<QAbstractButton *>().isEmpty());
        const QStringList unnamed = Unnamed(shown);
        QVERIFY2(unnamed.isEmpty(), qPrintable("without a name: " + unnamed.join(", ")));
    }

    // The walk sees a control the table does not know, added after the window was built.
    void unknownControlIsReported()
    {
        calc->show();
        auto *stray = new QLineEdit(calc.get());
        stray->setObjectName(QStringLiteral("StrayField"));
        stray->show();
        QCOMPARE(Unnamed(calc.get()), QStringList { QStringLiteral("StrayField (QLineEdit)") });
    }

    // Each key is read as its row in the key table says: by its caption, or in words where
    // the caption is a symbol.
    void keysReadAsTheirRow()
    {
        calc->show();
        for (const KeyRow &row : Keys()) {
            if (row.control.empty())
                continue;
            const QString control = QString::fromLatin1(row.control.data(), row.control.size());
            auto *key = calc->findChild<QAbstractButton *>(control);
            QVERIFY2(key, qPrintable(control));
            const QString expected = row.spoken.empty()
                ? Caption(key)
                : QString::fromLatin1(row.spoken.data(), row.spoken.size());
            QCOMPARE(SpokenName(key), expected);
        }
    }

    // A key is read by its caption; only a symbol is spoken in words.
    void namesMatchTheScreen_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("square root") << "ButtonSquareRoot"
                                     << "Square root";
        QTest::newRow("sign") << "ButtonPlusMinus"
                              << "Change sign";
        QTest::newRow("store, mnemonic dropped") << "ButtonStore"
                                                 << "Sto";
        QTest::newRow("loan key") << "ButtonLoan"
                                  << "Loan";
        QTest::newRow("equals") << "ButtonEnter"
                                << "Equals";
        QTest::newRow("sine in trigonometric mode") << "ButtonSin"
                                                    << "Sin";
        QTest::newRow("display") << "display"
                                 << "Display";
    }
    void namesMatchTheScreen()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        calc->show();
        auto *w = calc->findChild<QWidget *>(control);
        QVERIFY(w);
        QCOMPARE(SpokenName(w), name);
    }

    // The OK buttons of the windows the calculator opens are read as "OK", as shown.
    void okButtonsReadByTheirCaption()
    {
        THelpForm help(calc.get());
        TAboutCal about(calc.get());
        TPrintTapeDialog print(PrintTapeChoice(), calc.get());
        auto *box = print.findChild<QDialogButtonBox *>("PrintButtons");
        QVERIFY(box);
        const QList<QAbstractButton *> buttons = { help.findChild<QAbstractButton *>("HelpOK"),
            about.findChild<QAbstractButton *>("OKButton"), box->button(QDialogButtonBox::Ok) };
        for (QAbstractButton *ok : buttons) {
            QVERIFY(ok);
            QCOMPARE(Caption(ok), QStringLiteral("OK"));
            QCOMPARE(SpokenName(ok), QStringLiteral("OK"));
        }
        // The print dialog's controls are read by what they show, whatever that is.
        auto *toFile = print.findChild<QCheckBox *>("PrintToFileBox");
        QVERIFY(toFile);
        QCOMPARE(SpokenName(toFile), Caption(toFile));
    }

    void fieldNamesInADialog()
    {
        TLoanForm loan(*calc, calc.get());
        loan.show();
        auto *principal = loan.findChild<QWidget *>("LoanPrinEnter");
        QVERIFY(principal);
        QCOMPARE(SpokenName(principal), QStringLiteral("Principal"));
    }

    // The Trig/Hyp key changes the captions of seven keys; their names change with them.
    void switchedKeysFollowTheirCaption()
    {
        auto *sine = calc->findChild<QAbstractButton *>("ButtonSin");
        auto *trigType = calc->findChild<QAbstractButton *>("ButtonTrigType");
        QVERIFY(sine && trigType);
        trigType->click();
        QCOMPARE(sine->text(), QStringLiteral("Sinh"));
        QCOMPARE(SpokenName(sine), QStringLiteral("Sinh"));
        QCOMPARE(SpokenName(trigType), QStringLiteral("Hyp"));
        trigType->click();
        QCOMPARE(SpokenName(sine), QStringLiteral("Sin"));
        QCOMPARE(SpokenName(trigType), QStringLiteral("Trig"));
    }

    // What a screen reader calls each figure of a solved loan is what the field shows: 10000
    // at 12 % over 12 monthly payments, seen after the second payment (worked out apart from
    // the program: P = 888.4879, interest 100.00 then 92.1151).
    void loanFiguresReadAsWhatTheyShow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("shown");
        QTest::newRow("payment") << "Payment" << 888.49;
        QTest::newRow("balance") << "Principal balance after that payment" << 8415.14;
        QTest::newRow("interest so far") << "Interest paid up to that payment" << 192.12;
        QTest::newRow("interest in it") << "Interest in that payment" << 92.12;
        QTest::newRow("principal in it") << "Principal in that payment" << 796.37;
    }
    void loanFiguresReadAsWhatTheyShow()
    {
        QFETCH(QString, name);
        QFETCH(double, shown);
        TLoanForm loan(*calc, calc.get());
        loan.show();
        loan.findChild<SelectionGroup *>("LoanGroup")
            ->Item(static_cast<int>(LoanItem::Payment))
            ->click();
        loan.findChild<NumberField *>("LoanPrinEnter")->SetWholeText("10000");
        loan.findChild<NumberField *>("LoanAPREnter")->SetWholeText("12");
        loan.findChild<QComboBox *>("LoanDropDownBox")->setCurrentIndex(3); // monthly
        loan.findChild<SpinEdit *>("NoPerSpin")->setValue(12);
        loan.findChild<SpinEdit *>("AfterPayNoSpin")->setValue(2);
        loan.findChild<QPushButton *>("LoanSolveButton")->click();
        QStringList named;
        for (NumberField *field : loan.findChildren<NumberField *>()) {
            if (SpokenName(field) == name)
                named << field->objectName() + " " + QString::fromStdString(field->FirstLine());
        }
        QCOMPARE(named.size(), 1);
        bool number = false;
        const double value = named.first().section(' ', 1).remove(',').toDouble(&number);
        QVERIFY2(number && std::abs(value - shown) < 0.005,
            qPrintable(QString("\"%1\" is %2").arg(name, named.first())));
    }

    // A screen reader tells the keys apart by name alone: no two keys share one, in either
    // mode of the Trig/Hyp key.
    void noTwoKeysShareAName()
    {
        calc->show();
        auto *trigType = calc->findChild<QAbstractButton *>("ButtonTrigType");
        QVERIFY(trigType);
        for (const char *mode : { "trigonometric", "hyperbolic" }) {
            QHash<QString, QString> keyNamed;
            for (const KeyRow &row : Keys()) {
                if (row.control.empty())
                    continue;
                const QString control = QString::fromLatin1(row.control.data(), row.control.size());
                auto *key = calc->findChild<QAbstractButton *>(control);
                QVERIFY2(key, qPrintable(control));
                // The Help key's two faces take turns: only the one shown is read.
                if (!key->isVisible())
                    continue;
                const QString name = SpokenName(key).toCaseFolded();
                QVERIFY2(!keyNamed.contains(name),
                    qPrintable(QString("%1 and %2 are both read as \"%3\" (%4)")
                                   .arg(keyNamed.value(name), control, SpokenName(key), mode)));
                keyNamed.insert(name, control);
            }
            trigType->click();
        }
    }

private:
    ProgramFolder programDir;
    std::unique_ptr<Tcalculator1> calc;
};

QTEST_MAIN(tst_Accessibility)
#include "tst_Accessibility.moc"
