// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSpinBox>

// An integer field with up and down arrows. Its value is the integer its text holds, or the
// minimum when the text is none; typing may be held to fewer characters than the arrows show.
class SpinEdit : public QSpinBox
{
    Q_OBJECT
public:
    SpinEdit(int minimum, int maximum, QWidget *parent);

    // 0: as many as the range needs.
    void SetTypedLength(int typedLength) { typedLength_ = typedLength; }
    int TextValue() const;
    QValidator::State validate(QString &input, int &pos) const override;

signals:
    // The spin edit received the focus.
    void Entered();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    int typedLength_ = 0;
};
