// SPDX-License-Identifier: GPL-3.0-or-later
// Each dialog names its controls from its own table: nothing outside the dialogs library is
// linked here, so a name that is not in a row is missing.
#include "dialogs/Currency.h"
#include "dialogs/Dividend.h"
#include "dialogs/Financal.h"
#include "dialogs/Interest.h"
#include "dialogs/Invest.h"
#include "dialogs/Loan.h"
#include "dialogs/Profit.h"
#include "support/RecordingHost.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QtTest>

#include <clocale>
#include <functional>
#include <memory>

namespace {

using DialogFactory = std::function<std::unique_ptr<DialogForm>(DialogHost &)>;

// Puts the making of a form off until a row is run: the table holds only this function, and the
// test calls it with a host of its own. Form cannot be deduced, so each row names it. The result
// converts to a pointer to DialogForm, which lets one test body serve every dialog.
template <class Form> DialogFactory Make()
{
    return [](DialogHost &host) { return std::make_unique<Form>(host, nullptr); };
}

// Qt's own parts of a compound control are reached through the control, which is named.
bool InnerPart(const QWidget *w)
{
    // The walk begins at the parent, so a spin box or combo box does not count as its own inner
    // part and must still carry a name. Its inner line edit, for example, is skipped.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p))
            return true;
    }
    return false;
}

} // namespace

// QTest needs a registered type to store the factory in a column and fetch it back. The macro has
// to stand outside the namespace.
Q_DECLARE_METATYPE(DialogFactory)

class TestDialogTables : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a dialog with one control and the exact name expected there. The search for
    // unnamed controls does not depend on that choice.
    void everyReachableControlIsNamed_data()
    {
        QTest::addColumn<DialogFactory>("make");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("Dividend") << Make<TDividendForm>() << "DividendGroupItem1"
                                  << "Solve for the price per share";
        QTest::newRow("Interest") << Make<TInterestForm>() << "NominalRateEnter"
                                  << "Nominal rate in percent";
        QTest::newRow("Financial") << Make<TFinancialForm>() << "FinSelectGroupItem2"
                                   << "Annuity due";
        QTest::newRow("Pricing") << Make<TPricingForm>() << "SolveButton"
                                 << "Solve";
        QTest::newRow("Loan") << Make<TLoanForm>() << "NoPerSpin"
                              << "Number of payments";
        QTest::newRow("Investment") << Make<TInvestForm>() << "PeriodicRadio"
                                    << "Solve for the periodic investment";
        QTest::newRow("Currency") << Make<TCurrencyForm>() << "SaveButton"
                                  << "Save the conversion factor";
    }
    void everyReachableControlIsNamed()
    {
        QFETCH(DialogFactory, make);
        QFETCH(QString, control);
        QFETCH(QString, name);
        RecordingHost host;
        std::unique_ptr<DialogForm> form = make(host);
        QStringList unnamed;
        for (QWidget *w : form->findChildren<QWidget *>()) {
            // Buttons count even when they take no focus, since the mouse can still reach them.
            const bool reachable =
                qobject_cast<QAbstractButton *>(w) || w->focusPolicy() != Qt::NoFocus;
            // A name made only of spaces counts as missing. Offenders are gathered rather than
            // failed at once, so one run lists them together.
            if (reachable && !InnerPart(w) && w->accessibleName().trimmed().isEmpty())
                unnamed << w->objectName();
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable("without a name: " + unnamed.join(", ")));
        auto *w = form->findChild<QWidget *>(control);
        QVERIFY(w);
        QCOMPARE(w->accessibleName(), name);
    }
};

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QApplication app(argc, argv);
    TestDialogTables test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DialogTables.moc"
