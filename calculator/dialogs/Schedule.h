// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LoanSchedule.h"

#include <QDialog>
#include <QLocale>

#include <functional>
#include <string>
#include <vector>

class DialogHost;
class NumberField;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class ScheduleModel;
class SpinEdit;
class YearTotalsModel;

// The amortization schedule of a solved loan: what-if extra payments and the first payment's
// date above, its figures, one row per payment (and, when dated, the totals of each calendar
// year), the totals below and the totals of the selected rows in the status line; the rows
// can be copied, saved as CSV and printed.
class TScheduleForm : public QDialog
{
    Q_OBJECT
public:
    // A schedule made with extra payments or dates shows them in the what-if fields.
    TScheduleForm(DialogHost &host, const LoanTerms &loanTerms, LoanSchedule loanSchedule,
        QWidget *parent = nullptr);
    ~TScheduleForm() override;

    const LoanSchedule &Schedule() const { return schedule; }

    // The selected rows, or every row when none is selected, with a header line, as
    // tab-separated text on the clipboard; on the years page, the years.
    void ScheduleCopyButtonClick();
    // A CSV file chosen by the user; an existing one is replaced only after asking.
    void ScheduleSaveButtonClick();
    void SchedulePrintButtonClick();
    // The schedule again with the extra payments and the date as the fields now hold them;
    // the tape records it. A field that is not a number gets the conversion error and nothing
    // changes.
    void ScheduleUpdateButtonClick();

    // Row indexes of the selection, in order; empty when nothing is selected.
    std::vector<int> SelectedRows() const;

    // Where Save writes; unset, the system's file dialog asks. Tests answer for it.
    std::function<QString()> ChooseSaveFile;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetDefaultSize();
    void ShowSchedule();
    void FitColumns();
    void SelectionChanged();
    bool YearsShown() const;
    std::vector<std::vector<std::string>> PrintedPages(
        const std::vector<int> &rows, int linesPerPage) const;
    QString AskSaveFile();
    void ShowFileError(const QString &text);

    DialogHost &dialogHost;
    LoanTerms terms;
    LoanSchedule schedule;
    MoneyFormat money;
    ScheduleModel *model = nullptr;
    YearTotalsModel *years = nullptr;
    int tableWidth = 0; // the least width that shows every column's figures

    NumberField *ExtraEveryEnter = nullptr;
    NumberField *ExtraOnceEnter = nullptr;
    SpinEdit *ExtraAtSpin = nullptr;
    QCheckBox *FirstDateCheck = nullptr;
    QDateEdit *FirstDateEdit = nullptr;
    QPushButton *ScheduleUpdateButton = nullptr;
    QLabel *FiguresLabel = nullptr;
    QLabel *NoteLabel = nullptr;
    QTabWidget *ScheduleTabs = nullptr;
    QTableView *ScheduleTable = nullptr;
    QTableView *YearTable = nullptr;
    QLabel *TotalsLabel = nullptr;
    QLabel *ScheduleStatus = nullptr;
    QPushButton *ScheduleCopyButton = nullptr;
    QPushButton *ScheduleSaveButton = nullptr;
    QPushButton *SchedulePrintButton = nullptr;
    QPushButton *ScheduleCloseButton = nullptr;
};

// How the schedule window groups thousands: the system locale's mark where it groups, as
// Windows-1252 (a no-break space for the narrow one), and none where it does not or the mark
// would be the decimal mark.
MoneyFormat WindowMoneyFormat(char decimalChar, const QLocale &locale = QLocale::system());
