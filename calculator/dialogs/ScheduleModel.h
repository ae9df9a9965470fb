// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LoanSchedule.h"

#include <QAbstractTableModel>
#include <QLocale>

// The rows of a loan schedule for a table view: number, payment, interest, principal and
// balance, right-aligned in the system's number format. The texts are made as the view asks
// for them, so a long schedule costs nothing until its rows are seen.
class ScheduleModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    ScheduleModel(const LoanSchedule &schedule, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A cell's text as shown.
    QString CellText(int row, int column) const;
    // The widest text a column can show, for its width.
    QString WidestText(int column) const;

private:
    QString Amount(Cents cents) const;
    Cents Value(const ScheduleRow &row, int column) const;

    const LoanSchedule &schedule_;
    QLocale locale_;
};
