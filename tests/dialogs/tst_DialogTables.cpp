// SPDX-License-Identifier: GPL-3.0-or-later
// Each dialog names its controls from its own table: nothing outside the dialogs library is
// linked here, so a name that is not in a row is missing.
#include "dialogs/DialogRegistry.h"
#include "support/RecordingHost.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QtTest>

#include <clocale>
#include <memory>

namespace {

// One control of a dialog and the name a screen reader gives it, by the dialog's form name.
struct Sample {
    const char *form, *control, *name;
};
constexpr Sample kSamples[] = {
    { "TDividendForm", "DividendGroupItem1", "Solve for the price per share" },
    { "TInterestForm", "NominalRateEnter", "Nominal rate in percent" },
    { "TFinancialForm", "FinSelectGroupItem2", "Annuity due" },
    { "TPricingForm", "SolveButton", "Solve" },
    { "TLoanForm", "NoPerSpin", "Number of payments" },
    { "TInvestForm", "PeriodicRadio", "Solve for the periodic investment" },
    { "TCurrencyForm", "SaveButton", "Save the conversion factor" },
};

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

class TestDialogTables : public QObject
{
    Q_OBJECT

private slots:
    // Every dialog of the registry; a sample control of each is read by its given name.
    void everyReachableControlIsNamed_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < FinancialDialogs().size(); ++i)
            QTest::newRow(FinancialDialogs()[i].FormName().data()) << int(i);
    }
    void everyReachableControlIsNamed()
    {
        QFETCH(int, row);
        const FinancialDialogRow &dialog = FinancialDialogs()[std::size_t(row)];
        RecordingHost host;
        std::unique_ptr<DialogForm> form = dialog.make(host, nullptr);
        QStringList unnamed;
        for (QWidget *w : form->findChildren<QWidget *>()) {
            const bool reachable =
                qobject_cast<QAbstractButton *>(w) || w->focusPolicy() != Qt::NoFocus;
            if (reachable && !InnerPart(w) && w->accessibleName().trimmed().isEmpty())
                unnamed << w->objectName();
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable("without a name: " + unnamed.join(", ")));
        for (const Sample &sample : kSamples) {
            if (dialog.FormName() != sample.form)
                continue;
            auto *w = form->findChild<QWidget *>(sample.control);
            QVERIFY2(w, sample.control);
            QCOMPARE(w->accessibleName(), QString(sample.name));
        }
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
