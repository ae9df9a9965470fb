// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CashFlowSolve.h"

#include <QTableWidget>

#include <vector>

// The flows of the Cash Flow dialog: row CF0, the initial flow (its count is always 1), then
// rows of an amount and a count. Kept to the keyboard: Tab walks the cells (Ctrl+Tab leaves
// the table), Enter goes to the next row's amount (adding a row at the end), Insert adds a
// row above the current one (below CF0), Delete removes the current row, Ctrl+C copies the
// selected rows as tab-separated lines and Ctrl+V asks the dialog to paste from the current
// row on.
class CashFlowTable : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int kStartRows = 10;

    explicit CashFlowTable(QWidget *parent = nullptr);

    // The cells' texts, row by row (trailing empty rows included).
    std::vector<CashFlowRowText> Rows() const;
    // Replaces the rows from first on with rows (the others stay); false, with nothing
    // changed, when the table would grow beyond CF0 and kCashFlowMaxRows rows.
    bool SetRows(int first, const std::vector<CashFlowRowText> &rows);

    // Back to the empty rows the dialog opens with.
    void Clear();
    void InsertFlowRow();
    void DeleteFlowRow();
    void CopyRows() const;
    // The row a paste starts at: the current row, or CF0 when there is none.
    int PasteRow() const;

signals:
    void PasteRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void SetRowCount(int rows);
    void MakeCells(int row);
    void Renumber();
    void NextRow();
};
