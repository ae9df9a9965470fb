// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gauge.h"

#include <QPainter>

#include <algorithm>

// Draws a percentage bar whose label stays readable over both parts: SetProgress clamps and stores
// the value and repaints at once, and paintEvent draws everything from it.
TGauge::TGauge(const QColor &fillColour, QWidget *parent)
    : QWidget(parent)
    , fill(fillColour)
{
}

void TGauge::SetProgress(int percent)
{
    progress = std::clamp(percent, 0, 100);
    repaint();
}

void TGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect all = rect();
    const QRect done(0, 0, all.width() * progress / 100, all.height());
    const QString text = QString::number(progress) + "%";
    painter.fillRect(all, Qt::white);
    painter.fillRect(done, fill);
    painter.setFont(font());
    painter.setPen(Qt::black);
    // The same text is drawn twice, each time clipped to one part, so a digit crossing the edge
    // changes colour there.
    painter.setClipRect(all.adjusted(done.width(), 0, 0, 0));
    painter.drawText(all, Qt::AlignCenter, text);
    painter.setClipRect(done);
    painter.setPen(fill.lightness() > 127 ? Qt::black : Qt::white);
    painter.drawText(all, Qt::AlignCenter, text);
}
