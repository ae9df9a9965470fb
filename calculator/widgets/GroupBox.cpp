// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/GroupBox.h"

#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

// Draws the etched frame itself and leaves the style to place and draw the caption, which is
// painted last, over a patch that clears the line behind it.
void GroupBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect label =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);

    const int top = title().isEmpty() ? 0 : label.center().y();
    // drawRect covers one pixel more than the given size, so the dark line ends at width() - 2 and
    // the light one at width() - 1.
    const QRect frame(0, top, width() - 1, height() - 1 - top);
    painter.setPen(ShadowColour());
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(LightColour());
    painter.drawRect(frame.adjusted(1, 1, 0, 0));

    if (!title().isEmpty()) {
        // The caption interrupts the line.
        painter.fillRect(label, palette().brush(backgroundRole()));
        option.subControls = QStyle::SC_GroupBoxLabel;
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
    }
}
