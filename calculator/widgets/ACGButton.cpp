// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ACGButton.h"

#include <QPainter>
#include <QShortcutEvent>

ACGButton::ACGButton(QWidget *parent)
    : QPushButton(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ACGButton::SetFaceColor(const QColor &color)
{
    faceColor = color;
    update();
}

void ACGButton::SetCaptionColor(const QColor &color)
{
    captionColor = color;
    update();
}

void ACGButton::SetCaptionStyle(bool bold, bool struckOut)
{
    QFont f = font();
    f.setBold(bold);
    f.setStrikeOut(struckOut);
    setFont(f);
}

QSize ACGButton::sizeHint() const { return { 40, 21 }; }

bool ACGButton::event(QEvent *e)
{
    // A mnemonic presses the key at once. The toolkit's animated click would press it 100 ms
    // later, after the keys typed next, which would then act in the wrong order.
    if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(e)->isAmbiguous()) {
        click();
        return true;
    }
    return QPushButton::event(e);
}

void ACGButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    const bool down = isDown() || isChecked();
    p.fillRect(r, faceColor);

    // A raised bevel inside a black outline; pressed, the shadow moves to the top left.
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const QRect in = r.adjusted(1, 1, -2, -2);
    const QColor light = Qt::white;
    const QColor shadow(128, 128, 128);
    if (down) {
        p.setPen(shadow);
        p.drawLine(in.topLeft(), in.topRight());
        p.drawLine(in.topLeft(), in.bottomLeft());
    } else {
        p.setPen(light);
        p.drawLine(in.topLeft(), in.topRight() - QPoint(1, 0));
        p.drawLine(in.topLeft(), in.bottomLeft() - QPoint(0, 1));
        p.setPen(shadow);
        p.drawLine(in.bottomLeft(), in.bottomRight());
        p.drawLine(in.topRight(), in.bottomRight());
        p.drawLine(in.bottomLeft() + QPoint(1, -1), in.bottomRight() - QPoint(1, 1));
        p.drawLine(in.topRight() + QPoint(-1, 1), in.bottomRight() - QPoint(1, 1));
    }

    QRect textRect = r.adjusted(2, 1, -2, -1);
    if (down)
        textRect.translate(1, 1);
    p.setFont(font());
    p.setPen(isEnabled() ? captionColor : shadow);
    p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());

    if (hasFocus()) {
        QPen dots(captionColor, 1, Qt::DotLine);
        p.setPen(dots);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}
