// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

// A group box framed by an etched line (a dark line and a light one beside it) that runs
// through the middle of its caption, so the frame shows on any ground, grey included. The
// caption stays where the style puts it.
class GroupBox : public QGroupBox
{
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

    static QColor ShadowColour() { return { 64, 64, 64 }; }
    static QColor LightColour() { return Qt::white; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
