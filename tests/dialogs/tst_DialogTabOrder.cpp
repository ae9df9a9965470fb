// SPDX-License-Identifier: GPL-3.0-or-later
// Every financial dialog: Tab, from the first field, reaches each field a user types into or
// chooses in, once, in the order the fields stand on the screen (row by row, left to right).
#include "dialogs/DialogRegistry.h"
#include "support/RecordingHost.h"
#include "widgets/NumberField.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QtTest>

#include <algorithm>

namespace {

// A field the user fills in: a number field that is not read-only, a spin box, a list.
bool IsInputField(QWidget *w)
{
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    if (auto *field = qobject_cast<NumberField *>(w))
        return !field->isReadOnly();
    return qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w);
}

// The input field a focused widget belongs to (a spin box's line edit is the spin box's).
QWidget *FieldOf(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (IsInputField(w))
            return w;
    }
    return nullptr;
}

} // namespace

class tst_DialogTabOrder : public QObject
{
    Q_OBJECT

private slots:
    void fieldsInScreenOrder_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < FinancialDialogs().size(); ++i)
            QTest::newRow(FinancialDialogs()[i].FormName().data()) << int(i);
    }

    void fieldsInScreenOrder()
    {
        QFETCH(int, row);
        RecordingHost host;
        const std::unique_ptr<QWidget> dialog =
            FinancialDialogs()[std::size_t(row)].make(host, nullptr);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));

        QList<QWidget *> fields;
        for (QWidget *w : dialog->findChildren<QWidget *>()) {
            if (IsInputField(w) && !fields.contains(w))
                fields << w;
        }
        QVERIFY2(fields.size() >= 2, "a dialog with fewer than two fields to fill in");
        // Reading order: a field whose middle lies within another's height stands on its row.
        auto at = [&](QWidget *w) { return w->mapTo(dialog.get(), QPoint(0, 0)); };
        std::sort(fields.begin(), fields.end(), [&](QWidget *a, QWidget *b) {
            const QPoint pa = at(a), pb = at(b);
            const int middle = pa.y() + a->height() / 2;
            if (middle < pb.y() || middle > pb.y() + b->height())
                return pa.y() < pb.y();
            return pa.x() < pb.x();
        });
        QStringList expected;
        for (QWidget *w : fields)
            expected << w->objectName();

        fields.first()->setFocus(Qt::TabFocusReason);
        QStringList reached;
        for (int presses = 0; presses < 200 && reached.size() < fields.size(); ++presses) {
            QWidget *field = FieldOf(QApplication::focusWidget());
            if (field && !reached.contains(field->objectName()))
                reached << field->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(reached, expected);
    }
};

QTEST_MAIN(tst_DialogTabOrder)
#include "tst_DialogTabOrder.moc"
