// SPDX-License-Identifier: GPL-3.0-or-later
// The eighth key of the Financial group: a two-column grid of keys inside the group, Alt+F
// and a click open the Cash Flow dialog, help mode shows its topic.
#include "CalcTestWindow.h"

#include <QGroupBox>

// Starts a calculator window for each test and checks one key in it by its layout, by the ways to
// open its dialog and by its help topic. Start() has to come first in a test, since it builds the
// window in the folders that init() made. TestCalc records the requested dialogs and topics, so
// the tests compare lists and have no dialog to close.
class TstCalcCashFlowKey : public CalcWindowTest
{
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void financialKeysFormTwoColumns()
    {
        TestCalc &w = Start();
        auto *group = w.findChild<QGroupBox *>("FinancialGroupBox");
        QVERIFY(group);
        const QList<ACGButton *> keys = group->findChildren<ACGButton *>();
        QCOMPARE(keys.size(), 8);
        QSet<int> columns;
        QMap<int, int> perRow;
        for (ACGButton *key : keys) {
            QVERIFY2(group->rect().contains(key->geometry()), qPrintable(key->objectName()));
            columns << key->x();
            ++perRow[key->y()];
            for (ACGButton *other : keys) {
                // A rectangle intersects itself, so the key is left out of its own check.
                QVERIFY2(other == key || !other->geometry().intersects(key->geometry()),
                    qPrintable(key->objectName() + " overlaps " + other->objectName()));
            }
        }
        QCOMPARE(columns, (QSet<int> { 6, 88 }));
        // Eight keys at two per row make four rows; as no two overlap, the pair in a row sits at x
        // 6 and x 88.
        for (int count : perRow)
            QCOMPARE(count, 2);
        QCOMPARE(w.CashFlowButton->geometry(), QRect(88, 83, 77, 21));
        QCOMPARE(w.ProfitButton->geometry(), QRect(6, 83, 76, 21));
        QCOMPARE(w.CashFlowButton->accessibleName(), QString("Cash Flow"));
        QCOMPARE(w.CashFlowButton->toolTip(), QString("Cash flow dialog"));
    }

    void clickAndAltFOpenTheDialog()
    {
        TestCalc &w = Start();
        Click(w.CashFlowButton);
        // The shortcut is sent to the window, not to the button, and adds the second entry to the
        // list.
        QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
        QCOMPARE(w.dialogs,
            (QList<FinancialDialog> { FinancialDialog::CashFlow, FinancialDialog::CashFlow }));
    }

    void helpModeShowsTheTopic()
    {
        TestCalc &w = Start();
        w.SpeedButton2->click();
        Click(w.CashFlowButton);
        QCOMPARE(w.topics, QStringList { "Cash Flow" });
        QVERIFY(w.dialogs.isEmpty());
        QVERIFY(!w.HelpMode());
    }
};

QTEST_MAIN(TstCalcCashFlowKey)
#include "tst_CalcCashFlowKey.moc"
