// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSpinBox>

// An integer field with up and down arrows; typing reaches every value of its range. Its value
// is the integer its text holds, or the minimum when the text is none.
class SpinEdit : public QSpinBox
{
    Q_OBJECT
public:
    SpinEdit(int minimum, int maximum, QWidget *parent);

    int TextValue() const;

signals:
    // The spin edit received the focus.
    void Entered();

protected:
    void focusInEvent(QFocusEvent *event) override;
};
