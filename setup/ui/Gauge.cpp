// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gauge.h"

#include <QPainter>

#include <algorithm>

// Paints a percentage bar whose figure stays readable where the bar's edge crosses it. SetProgress
// stores the clamped value and repaints, and paintEvent derives everything else from it.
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
    // A one-pixel black border, as the toolkit's gauge has; the bar and figure fill the inside.
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    // Integer division rounds down: an inside width of 443 at 50 percent gives 221 pixels.
    const QRect done(inside.topLeft(), QSize(inside.width() * progress / 100, inside.height()));
    const QString text = QString::number(progress) + "%";
    painter.fillRect(inside, Qt::white);
    painter.fillRect(done, fill);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    // The same figure is drawn twice at the same place, first clipped to the empty part and then
    // to the bar, so a digit can change colour midway.
    painter.setClipRect(inside.adjusted(done.width(), 0, 0, 0));
    painter.drawText(inside, Qt::AlignCenter, text);
    painter.setClipRect(done);
    // A dark fill such as navy gets a white figure.
    painter.setPen(fill.lightness() > 127 ? Qt::black : Qt::white);
    painter.drawText(inside, Qt::AlignCenter, text);
}
