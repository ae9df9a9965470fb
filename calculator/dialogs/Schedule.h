// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LoanSchedule.h"

#include <QDialog>

#include <functional>
#include <vector>

class DialogHost;
class QLabel;
class QPushButton;
class QTableView;
class ScheduleModel;

// The amortization schedule of a solved loan: its figures above, one row per payment, the
// totals below; the rows can be copied, saved as CSV and printed.
class TScheduleForm : public QDialog
{
    Q_OBJECT
public:
    TScheduleForm(
        DialogHost &host, const LoanTerms &terms, LoanSchedule schedule, QWidget *parent = nullptr);
    ~TScheduleForm() override;

    const LoanSchedule &Schedule() const { return schedule_; }

    // The selected rows, or every row when none is selected, with a header line, as
    // tab-separated text on the clipboard.
    void ScheduleCopyButtonClick();
    // A CSV file chosen by the user; an existing one is replaced only after asking.
    void ScheduleSaveButtonClick();
    void SchedulePrintButtonClick();

    // Row indexes of the selection, in order; empty when nothing is selected.
    std::vector<int> SelectedRows() const;

    // Where Save writes; unset, the system's file dialog asks. Tests answer for it.
    std::function<QString()> ChooseSaveFile;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetDefaultSize();
    QString AskSaveFile();
    void ShowFileError(const QString &text);

    DialogHost &host_;
    LoanTerms terms_;
    LoanSchedule schedule_;
    ScheduleModel *model_ = nullptr;

    QLabel *FiguresLabel = nullptr;
    QLabel *NoteLabel = nullptr;
    QTableView *ScheduleTable = nullptr;
    QLabel *TotalsLabel = nullptr;
    QPushButton *ScheduleCopyButton = nullptr;
    QPushButton *ScheduleSaveButton = nullptr;
    QPushButton *SchedulePrintButton = nullptr;
    QPushButton *ScheduleCloseButton = nullptr;
};
