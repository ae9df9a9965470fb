// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/SpinEdit.h"

// Reads the value from the text as it stands: text that is no integer gives the minimum, a number
// outside the range the nearer limit.
SpinEdit::SpinEdit(int minimum, int maximum, QWidget *parent)
    : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setValue(minimum);
}

int SpinEdit::TextValue() const
{
    bool ok = false;
    const int value = cleanText().toInt(&ok);
    if (!ok)
        return minimum();
    return qBound(minimum(), value, maximum());
}

void SpinEdit::focusInEvent(QFocusEvent *event)
{
    QSpinBox::focusInEvent(event);
    emit Entered();
}
