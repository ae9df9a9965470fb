// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/CashFlowTable.h"

#include "widgets/QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>

namespace {

// An editable grid of flows that keeps its row labels, cell items and row limit consistent while
// rows are typed, inserted, deleted or pasted. Changes in the number of rows end in Renumber,
// which relabels the rows and fills in missing cells, so the other methods can use item() without
// creating anything. Key presses are sorted in keyPressEvent, and Enter inside an open editor
// arrives through closeEditor instead. Pasting is passed out as a signal, and the text comes back
// through SetRows.
constexpr int kAmount = 0;
constexpr int kCount = 1;
// One more than the limit on flow rows, because CF0 takes a row of its own.
constexpr int kMaxTableRows = kCashFlowMaxRows + 1;

} // namespace

CashFlowTable::CashFlowTable(QWidget *parent)
    : QTableWidget(parent)
{
    setColumnCount(2);
    setHorizontalHeaderLabels({ "Amount", "Count" });
    horizontalHeader()->setSectionResizeMode(kAmount, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(kCount, QHeaderView::Fixed);
    setColumnWidth(kCount, 56);
    verticalHeader()->setDefaultSectionSize(20);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    // Creates the cells as well as the rows, so it must come before a current cell is set.
    SetRowCount(kStartRows);
    setCurrentCell(0, kAmount);
    // The corner button selects every cell; a screen reader names it.
    for (QAbstractButton *corner : findChildren<QAbstractButton *>())
        corner->setAccessibleName("Select all flows");
}

// Can be run again on a filled row: existing items are kept with their text, and only missing ones
// are made. The flags are set each time, since they depend on the row's position.
void CashFlowTable::MakeCells(int row)
{
    for (int column : { kAmount, kCount }) {
        if (item(row, column))
            continue;
        auto *cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, column, cell);
    }
    QTableWidgetItem *count = item(row, kCount);
    // CF0 happens once, at period 0.
    count->setFlags(row == 0 ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                             : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    if (row == 0)
        count->setText(QString());
}

void CashFlowTable::Renumber()
{
    QStringList labels;
    for (int row = 0; row < rowCount(); ++row) {
        labels << QStringLiteral("CF%1").arg(row);
        MakeCells(row);
    }
    setVerticalHeaderLabels(labels);
}

// Clamps instead of failing: asking for 1 row gives 2, and asking for more than the limit gives
// the limit. Callers must therefore read rowCount() again rather than rely on the number they
// asked for.
void CashFlowTable::SetRowCount(int rows)
{
    setRowCount(std::clamp(rows, 2, kMaxTableRows));
    Renumber();
}

// Row 0 gives an empty count whatever its cell holds, and a missing item reads as empty text.
std::vector<CashFlowRowText> CashFlowTable::Rows() const
{
    std::vector<CashFlowRowText> rows;
    for (int row = 0; row < rowCount(); ++row) {
        const QTableWidgetItem *amount = item(row, kAmount);
        const QTableWidgetItem *count = item(row, kCount);
        rows.push_back({ amount ? FromQString(amount->text()) : std::string(),
            count && row > 0 ? FromQString(count->text()) : std::string() });
    }
    return rows;
}

bool CashFlowTable::SetRows(int first, const std::vector<CashFlowRowText> &rows)
{
    const int needed = first + static_cast<int>(rows.size());
    if (needed > kMaxTableRows)
        return false;
    // With 10 rows, writing 7 from row 3 needs 10, so the table grows to 11 and row 10 is left
    // blank. When the rows fill the table to its limit, the clamp leaves no blank row.
    if (needed >= rowCount())
        SetRowCount(needed + 1); // an empty row to go on typing in
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = first + static_cast<int>(i);
        item(row, kAmount)->setText(ToQString(rows[i].amount));
        item(row, kCount)->setText(row == 0 ? QString() : ToQString(rows[i].count));
    }
    // Moves to the row after the last one written, or stays on the last row when the table is
    // full.
    setCurrentCell(std::min(needed, rowCount() - 1), kAmount);
    return true;
}

void CashFlowTable::Clear()
{
    clearContents();
    // Dropping the rows before adding them again makes SetRowCount build new cells and also
    // shrinks a table that had grown.
    setRowCount(0);
    SetRowCount(kStartRows);
    setCurrentCell(0, kAmount);
    // The corner button selects every cell; a screen reader names it.
    for (QAbstractButton *corner : findChildren<QAbstractButton *>())
        corner->setAccessibleName("Select all flows");
}

void CashFlowTable::InsertFlowRow()
{
    if (rowCount() >= kMaxTableRows)
        return;
    // With CF0 current (0) or no current cell (-1) the new row becomes row 1, so CF0 always stays
    // on top.
    const int row = std::max(currentRow(), 1);
    insertRow(row);
    Renumber();
    setCurrentCell(row, kAmount);
}

void CashFlowTable::DeleteFlowRow()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // CF0 cannot be removed, only emptied; the rows below it keep their places.
    if (row == 0) {
        item(0, kAmount)->setText(QString());
        return;
    }
    removeRow(row);
    // Deleting the only row below CF0 leaves one row, so a blank one is put back.
    if (rowCount() < 2)
        SetRowCount(2);
    Renumber();
    setCurrentCell(std::min(row, rowCount() - 1), currentColumn() < 0 ? kAmount : currentColumn());
}

void CashFlowTable::CopyRows() const
{
    int top = currentRow();
    int bottom = currentRow();
    for (const QTableWidgetSelectionRange &range : selectedRanges()) {
        // Without a current cell top starts at -1, which min would keep; the first range's top
        // replaces it. The current row is otherwise always part of the copy, together with the
        // selection.
        top = std::min(top < 0 ? range.topRow() : top, range.topRow());
        bottom = std::max(bottom, range.bottomRow());
    }
    if (top < 0)
        return;
    QString text;
    for (int row = top; row <= bottom; ++row) {
        const QString amount = item(row, kAmount)->text().trimmed();
        const QString count = item(row, kCount)->text().trimmed();
        if (amount.isEmpty() && count.isEmpty())
            continue;
        text += count.isEmpty() ? amount + "\n" : amount + "\t" + count + "\n";
    }
    QApplication::clipboard()->setText(text);
}

int CashFlowTable::PasteRow() const { return std::max(currentRow(), 0); }

void CashFlowTable::NextRow()
{
    const int row = currentRow() + 1;
    // At the limit the table does not grow, and the min below keeps the cursor on the last row.
    if (row >= rowCount())
        SetRowCount(row + 1);
    setCurrentCell(std::min(row, rowCount() - 1), kAmount);
}

void CashFlowTable::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is removed so that Enter, Insert and Delete on the keypad count as
    // unmodified keys.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->matches(QKeySequence::Copy)) {
        CopyRows();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        emit PasteRequested();
        return;
    }
    // Tab walks the cells; Ctrl+Tab leaves the table, which may hold thousands of them.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (mods & Qt::ControlModifier)) {
        // Names QWidget's version on purpose: with tab navigation on, the item view's own override
        // turns the request back into a step between cells.
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return;
    }
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Insert:
            InsertFlowRow();
            return;
        case Qt::Key_Delete:
            DeleteFlowRow();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // From a cell being edited, closing its editor goes on (closeEditor).
            if (state() != EditingState)
                NextRow();
            return;
        default:
            break;
        }
    }
    QTableWidget::keyPressEvent(event);
}

void CashFlowTable::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The base class ends the editing first; only then may the current cell move. Tab closes an
    // editor with other hints, so it does not trigger the extra step.
    QTableWidget::closeEditor(editor, hint);
    // Enter in a cell being edited commits it and, as on a keypad, goes on to the next flow.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        NextRow();
}
