// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/SpinEdit.h"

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

QValidator::State SpinEdit::validate(QString &input, int &pos) const
{
    // The arrows may show a longer number than can be typed; only typing is held short.
    if (typedLength_ > 0 && input.size() > typedLength_ && input != textFromValue(value()))
        return QValidator::Invalid;
    return QSpinBox::validate(input, pos);
}

void SpinEdit::focusInEvent(QFocusEvent *event)
{
    QSpinBox::focusInEvent(event);
    emit Entered();
}
