// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The About box: product name, version and purpose over a bevelled panel, and OK. It reads
// and writes nothing; every way of closing it gives the result Accepted.
class TAboutCal : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutCal(QWidget *owner);

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QFrame *Panel1 = nullptr;
    QLabel *ProgramIcon = nullptr;
    QLabel *ProductName = nullptr;
    QLabel *Version = nullptr;
    QLabel *NoticeLabel = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Comments = nullptr;
    QPushButton *OKButton = nullptr;
    bool centred = false;
};
