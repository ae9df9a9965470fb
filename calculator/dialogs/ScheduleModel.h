// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LoanSchedule.h"

#include <QAbstractTableModel>

#include <vector>

// The rows of a loan schedule for a table view: number, date (when dated), payment, interest,
// principal and balance, right-aligned, money as the window shows it. The texts are made as the
// view asks for them, so a long schedule costs nothing until its rows are seen.
class ScheduleModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    ScheduleModel(
        const LoanSchedule &loanSchedule, const MoneyFormat &format, QObject *parent = nullptr);

    // After the schedule changed in place.
    void Reset();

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
    bool Dated() const { return schedule.Dated(); }
    // The money column (0 payment to 3 balance) a view column shows; -1 for number and date.
    int MoneyColumn(int column) const;
    Cents Value(const ScheduleRow &row, int moneyColumn) const;
    QString Heading(int column) const;

    const LoanSchedule &schedule;
    MoneyFormat money;
};

// The calendar-year totals of a dated schedule: year, payments, interest, principal.
class YearTotalsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    YearTotalsModel(const MoneyFormat &format, QObject *parent = nullptr);

    void SetYears(std::vector<YearTotal> totals);
    const std::vector<YearTotal> &Years() const { return years; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<YearTotal> years;
    MoneyFormat money;
};
