// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class TGauge;

// Progress of the copy: the file being copied, its gauge and the overall gauge.
class TCopyDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TCopyDlg(QWidget *background);

    QLabel *Label1, *Label2;
    TGauge *Gauge1, *Gauge2;

public slots:
    // The copy runs to its end; the window menu cannot close the dialog half-way.
    void reject() override { }
};
