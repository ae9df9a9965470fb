// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ScheduleModel.h"

#include <algorithm>
#include <cstdlib>

// Serves a loan schedule to a table view without copying it: the model keeps a reference, so the
// schedule must outlive it, and a change to the rows would go unannounced because no reset signal
// is sent here. The view's requests enter through data and headerData, which check the index
// before a text is made. Cell texts come from CellText, which sends money through Value to Amount,
// and WidestText formats its figures the same way, so a width measured from it suits what is
// shown.
ScheduleModel::ScheduleModel(const LoanSchedule &schedule, QObject *parent)
    : QAbstractTableModel(parent)
    , schedule_(schedule)
    , locale_(QLocale::system())
{
}

int ScheduleModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent must report no rows.
    return parent.isValid() ? 0 : static_cast<int>(schedule_.rows.size());
}

int ScheduleModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kScheduleColumns;
}

Cents ScheduleModel::Value(const ScheduleRow &row, int column) const
{
    switch (column) {
    case 0:
        return row.number;
    case 1:
        return row.payment;
    case 2:
        return row.interest;
    case 3:
        return row.principal;
    default:
        return row.balance;
    }
}

QString ScheduleModel::Amount(Cents cents) const
{
    // From the whole cents, so no binary fraction can round a figure differently.
    const bool negative = cents < 0;
    // Negating after the conversion to unsigned cannot overflow, even for the lowest value. For
    // -123456 the magnitude is 123456: 1234 goes through the locale, which may group its digits,
    // and 56 becomes the two decimals.
    const qulonglong magnitude =
        negative ? 0 - static_cast<qulonglong>(cents) : static_cast<qulonglong>(cents);
    QString text = locale_.toString(magnitude / 100) + locale_.decimalPoint();
    const int part = static_cast<int>(magnitude % 100);
    // Writing the digits one by one keeps a leading zero: 1205 cents leaves 5, shown as 05.
    text += QLatin1Char(char('0' + part / 10));
    text += QLatin1Char(char('0' + part % 10));
    return negative ? locale_.negativeSign() + text : text;
}

QString ScheduleModel::CellText(int row, int column) const
{
    // There is no range check here; data makes it first, and other callers must pass an existing
    // row.
    const ScheduleRow &r = schedule_.rows[static_cast<std::size_t>(row)];
    return column == 0 ? locale_.toString(r.number) : Amount(Value(r, column));
}

QString ScheduleModel::WidestText(int column) const
{
    QString widest = QString::fromLatin1(kScheduleHeadings[column]);
    if (schedule_.rows.empty())
        return widest;
    if (column == 0)
        return std::max(widest, locale_.toString(schedule_.rows.back().number),
            [](const QString &a, const QString &b) { return a.size() < b.size(); });
    Cents largest = 0;
    for (const ScheduleRow &row : schedule_.rows)
        largest = std::max<Cents>(largest, std::llabs(Value(row, column)));
    // A negative figure takes one more character than the largest magnitude.
    const QString figure = locale_.negativeSign() + Amount(largest);
    // Length is counted in characters, not pixels.
    return figure.size() > widest.size() ? figure : widest;
}

QVariant ScheduleModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kScheduleColumns)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return CellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kScheduleColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kScheduleHeadings[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}
