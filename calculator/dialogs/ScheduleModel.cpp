// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ScheduleModel.h"

#include "widgets/QtText.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Supplies Qt views with two read-only tables, the rows of a loan schedule and the totals per
// year. A view asks for the counts first and then for each cell and heading by role; amounts pass
// through MoneyText with the model's format on the way out. ScheduleModel reads the caller's
// schedule in place, so Reset must follow a change to it, while YearTotalsModel owns its totals
// and gets new ones through SetYears. Whether the schedule is dated decides the column layout,
// which MoneyColumn works out for the other methods.
QVariant RightAligned()
{
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
}

} // namespace

// The schedule is held by reference and must outlive the model; the format is copied.
ScheduleModel::ScheduleModel(
    const LoanSchedule &loanSchedule, const MoneyFormat &format, QObject *parent)
    : QAbstractTableModel(parent)
    , schedule(loanSchedule)
    , money(format)
{
}

void ScheduleModel::Reset()
{
    // Nothing is copied between the two calls. They make attached views drop their indexes and ask
    // again, including for a column count that changes with Dated().
    beginResetModel();
    endResetModel();
}

int ScheduleModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children, hence 0.
    return parent.isValid() ? 0 : static_cast<int>(schedule.rows.size());
}

int ScheduleModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kScheduleColumns + (Dated() ? 1 : 0);
}

// Dated, columns 2 to 5 give 0 to 3 and column 1 gives -1; undated, columns 1 to 4 give 0 to 3.
int ScheduleModel::MoneyColumn(int column) const
{
    const int first = Dated() ? 2 : 1;
    return column >= first ? column - first : -1;
}

// Any number outside 0 to 2 gives the balance, even -1, so callers rule out the number and date
// columns first.
Cents ScheduleModel::Value(const ScheduleRow &row, int moneyColumn) const
{
    switch (moneyColumn) {
    case 0:
        return row.payment;
    case 1:
        return row.interest;
    case 2:
        return row.principal;
    default:
        return row.balance;
    }
}

QString ScheduleModel::Heading(int column) const
{
    // The date must be settled here: its MoneyColumn of -1 would become index 0 below, the heading
    // of the number column.
    if (Dated() && column == 1)
        return QString::fromLatin1(kScheduleDateHeading);
    // The heading table has no date entry, so payment is index 1 whether it stands in view column
    // 2 (dated) or 1 (undated).
    const int c = column == 0 ? 0 : MoneyColumn(column) + 1;
    return QString::fromLatin1(kScheduleHeadings[c]);
}

QString ScheduleModel::CellText(int row, int column) const
{
    // The row is not checked here; data() does that before calling, and other callers must pass
    // one that exists.
    const ScheduleRow &r = schedule.rows[static_cast<std::size_t>(row)];
    if (column == 0)
        return QString::number(r.number);
    if (MoneyColumn(column) < 0)
        return QString::fromLatin1(DateText(r.date));
    return ToQString(MoneyText(Value(r, MoneyColumn(column)), money));
}

QString ScheduleModel::WidestText(int column) const
{
    const QString heading = Heading(column);
    if (schedule.rows.empty())
        return heading;
    QString figure;
    if (column == 0) {
        // The last row's number stands for the whole column, which relies on the numbers not
        // getting shorter further down.
        figure = QString::number(schedule.rows.back().number);
    } else if (MoneyColumn(column) < 0) {
        figure = QString::fromLatin1(DateText(schedule.rows.back().date));
    } else {
        // With 500 and -12500 cents the largest magnitude is 12500, and -12500 is what gets
        // measured. Every row is read on each call.
        Cents largest = 0;
        for (const ScheduleRow &row : schedule.rows)
            largest = std::max<Cents>(largest, std::llabs(Value(row, MoneyColumn(column))));
        // A negative figure takes one more character than the largest magnitude.
        figure = ToQString(MoneyText(-largest, money));
    }
    // Width is compared in characters, not pixels; on a tie the heading wins.
    return figure.size() > heading.size() ? figure : heading;
}

QVariant ScheduleModel::data(const QModelIndex &index, int role) const
{
    // A valid index has no negative row or column, so only the upper bounds need a test.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return CellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return RightAligned();
    return {};
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and sections out of range go to the base class, which numbers sections from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return Heading(section);
    if (role == Qt::TextAlignmentRole)
        return RightAligned();
    return {};
}

YearTotalsModel::YearTotalsModel(const MoneyFormat &format, QObject *parent)
    : QAbstractTableModel(parent)
    , money(format)
{
}

void YearTotalsModel::SetYears(std::vector<YearTotal> totals)
{
    // The vector is replaced between the two calls, so no view reads it half changed.
    beginResetModel();
    years = std::move(totals);
    endResetModel();
}

int YearTotalsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(years.size());
}

int YearTotalsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kYearColumns;
}

QVariant YearTotalsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kYearColumns)
        return {};
    if (role == Qt::TextAlignmentRole)
        return RightAligned();
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const YearTotal &year = years[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case 0:
        return QString::number(year.year);
    case 1:
        return QString::number(year.payments);
    case 2:
        return ToQString(MoneyText(year.interest, money));
    // The guard above keeps the column below kYearColumns; whatever is not 0 to 2 shows the
    // principal.
    default:
        return ToQString(MoneyText(year.principal, money));
    }
}

QVariant YearTotalsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kYearColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The section was checked above, so it can index the heading table directly.
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kYearHeadings[section]);
    if (role == Qt::TextAlignmentRole)
        return RightAligned();
    return {};
}
