// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// A percentage bar with its figure in the middle, drawn in the fill colour's contrast where
// the bar covers it.
class TGauge : public QWidget
{
    Q_OBJECT

public:
    TGauge(const QColor &fill, QWidget *parent);
    int Progress() const { return progress; }
    // Held to 0..100; repaints at once, since the copy runs without an event loop.
    void SetProgress(int percent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor fill;
    int progress = 0;
};
