// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// Draws the program's pictures in code with QPainter, on pixmaps that need a running
// QGuiApplication. Vessels are built as paths left open at the mouth; FillGlass closes a copy to
// tint it and pour the liquid, then strokes the open path so that no line crosses the mouth.
// DrawGlass gives the large scene its tinted glass, while the small icons call FillGlass directly
// with opaque colours. Later strokes cover earlier ones, so the order of calls decides what stands
// in front, and helpers leave their pen and brush set on the shared painter.
const QColor kGlassEdge(70, 80, 95);
const QColor kGlassTint(225, 238, 245, 170);
// The icons' glass is opaque with a dark edge, unlike the scene's tinted glass, so it still
// reads at 16 pixels.
const QColor kIconGlass(235, 245, 250);
const QColor kIconEdge(30, 30, 40);

// A new pixmap's contents are undefined, so it has to be filled before anything is drawn with gaps
// around it.
QPixmap Transparent(int w, int h)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Outline of a conical flask standing on y = bottom, neck centred on x.
QPainterPath ConicalFlask(
    qreal x, qreal bottom, qreal baseHalf, qreal neckHalf, qreal height, qreal neckHeight)
{
    QPainterPath path;
    // Y grows downwards, so the top is bottom minus height. With bottom 160, height 104 and
    // neckHeight 40 the mouth lies at 56 and the neck widens from 96.
    const qreal shoulder = bottom - height + neckHeight;
    path.moveTo(x - neckHalf, bottom - height);
    path.lineTo(x - neckHalf, shoulder);
    path.lineTo(x - baseHalf, bottom - 3);
    // The corner is rounded over a fixed 3 units that do not follow the flask's size, so baseHalf
    // must be greater than 3.
    path.quadTo(x - baseHalf, bottom, x - baseHalf + 3, bottom);
    path.lineTo(x + baseHalf - 3, bottom);
    path.quadTo(x + baseHalf, bottom, x + baseHalf, bottom - 3);
    path.lineTo(x + neckHalf, shoulder);
    path.lineTo(x + neckHalf, bottom - height);
    return path;
}

// Fills the part of glass below liquidTop with a liquid shaded from light to dark.
void PourInto(QPainter &p, const QPainterPath &glass, qreal liquidTop, const QColor &colour)
{
    const QRectF box = glass.boundingRect();
    QPainterPath level;
    // The rectangle reaches one unit past the glass at the sides and bottom, so after the
    // intersection only liquidTop and the glass itself bound the liquid.
    level.addRect(QRectF(box.left() - 1, liquidTop, box.width() + 2, box.bottom() - liquidTop + 1));
    QPainterPath closed = glass;
    closed.closeSubpath();
    // Both ends have the same y, so the shade runs only from left to right, which makes the vessel
    // look round.
    QLinearGradient shade(box.left(), 0, box.right(), 0);
    shade.setColorAt(0, colour.lighter(150));
    shade.setColorAt(0.45, colour);
    shade.setColorAt(1, colour.darker(140));
    p.fillPath(closed.intersected(level), shade);
}

// The glass's tint, then the liquid in it, then its outline.
void FillGlass(QPainter &p, const QPainterPath &glass, const QColor &tint, qreal liquidTop,
    const QColor &liquid, const QPen &outline)
{
    QPainterPath closed = glass;
    closed.closeSubpath();
    p.fillPath(closed, tint);
    PourInto(p, glass, liquidTop, liquid);
    p.setPen(outline);
    // drawPath also fills, even an open path, so a brush left by an earlier helper would paint
    // over the liquid.
    p.setBrush(Qt::NoBrush);
    p.drawPath(glass);
}

void DrawGlass(
    QPainter &p, const QPainterPath &glass, qreal width, qreal liquidTop, const QColor &liquid)
{
    FillGlass(p, glass, kGlassTint, liquidTop, liquid,
        QPen(kGlassEdge, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// The white is partly transparent, so the liquid's colour still shows through the reflection.
void Highlight(QPainter &p, const QLineF &line, qreal width)
{
    p.setPen(QPen(QColor(255, 255, 255, 200), width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(line);
}

void Bubbles(QPainter &p, const QColor &colour, std::initializer_list<QPointF> centres, qreal r)
{
    p.setPen(QPen(colour.lighter(170), 1));
    p.setBrush(QColor(255, 255, 255, 90));
    for (const QPointF &c : centres)
        p.drawEllipse(c, r, r);
}

// Sizes are multiples of scale, but the pen widths and the rounding of the base are not. At scale
// 1 with bottom 160 the mouth is at 56 and the liquid begins at 118.
void DrawConical(QPainter &p, qreal x, qreal bottom, qreal scale, const QColor &liquid)
{
    const QPainterPath glass =
        ConicalFlask(x, bottom, 34 * scale, 8 * scale, 104 * scale, 40 * scale);
    DrawGlass(p, glass, 2, bottom - 42 * scale, liquid);
    // Rim
    p.setPen(QPen(kGlassEdge, 2));
    p.drawLine(QPointF(x - 11 * scale, bottom - 104 * scale),
        QPointF(x + 11 * scale, bottom - 104 * scale));
    Highlight(
        p, QLineF(x - 24 * scale, bottom - 10 * scale, x - 9 * scale, bottom - 50 * scale), 3);
    Bubbles(p, liquid,
        { { x - 6 * scale, bottom - 22 * scale }, { x + 9 * scale, bottom - 14 * scale },
            { x + 2 * scale, bottom - 33 * scale } },
        2.5 * scale);
}

void DrawRoundFlask(QPainter &p, qreal x, qreal bottom, const QColor &liquid)
{
    const qreal r = 30;
    const qreal cy = bottom - r;
    QPainterPath glass;
    const qreal neck = 7;
    // Half the angle that the neck cuts out of the round body, in degrees as arcTo expects: asin(7
    // / 30) is about 13.5.
    const qreal a = std::asin(neck / r) * 180 / M_PI;
    glass.moveTo(x - neck, cy - r - 50);
    // By Pythagoras, the neck's sides meet the circle about 29.2 above its centre, not the full
    // 30, so the line ends exactly where the arc starts.
    glass.lineTo(x - neck, cy - std::sqrt(r * r - neck * neck));
    // Angles run anticlockwise from three o'clock. Starting at about 103.5, just left of the top,
    // the arc sweeps some 333 degrees down the left side, through the bottom and up to the neck's
    // right side.
    glass.arcTo(QRectF(x - r, cy - r, 2 * r, 2 * r), 90 + a, 360 - 2 * a);
    glass.lineTo(x + neck, cy - r - 50);
    DrawGlass(p, glass, 2, cy - 6, liquid);
    p.setPen(QPen(kGlassEdge, 2));
    p.drawLine(QPointF(x - 10, cy - r - 50), QPointF(x + 10, cy - r - 50));
    Highlight(p, QLineF(x - 20, cy - 14, x - 12, cy - 22), 3);
    Bubbles(p, liquid, { { x - 8, cy + 8 }, { x + 10, cy + 2 }, { x + 3, cy + 17 } }, 2.5);
    // Vapour curling from the neck.
    p.setPen(QPen(QColor(150, 150, 170, 160), 2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath vapour;
    vapour.moveTo(x, cy - r - 54);
    vapour.cubicTo(x - 10, cy - r - 64, x + 10, cy - r - 72, x, cy - r - 84);
    p.drawPath(vapour);
}

void DrawBeaker(QPainter &p, qreal left, qreal bottom, qreal w, qreal h, const QColor &liquid)
{
    QPainterPath glass;
    // The outline starts 4 units outside the left wall, which forms the spout.
    glass.moveTo(left - 4, bottom - h);
    glass.lineTo(left, bottom - h + 4);
    glass.lineTo(left, bottom - 3);
    glass.quadTo(left, bottom, left + 3, bottom);
    glass.lineTo(left + w - 3, bottom);
    glass.quadTo(left + w, bottom, left + w, bottom - 3);
    glass.lineTo(left + w, bottom - h);
    DrawGlass(p, glass, 2, bottom - h * 0.55, liquid);
    p.setPen(QPen(kGlassEdge, 1));
    // Four marks at fifths of the height; a fifth one would fall on the rim. With h 62 and bottom
    // 160 they lie at 147.6, 135.2, 122.8 and 110.4.
    for (int i = 1; i <= 4; ++i) {
        const qreal y = bottom - h * i / 5.0;
        p.drawLine(QPointF(left + w - 12, y), QPointF(left + w - 3, y));
    }
    Highlight(p, QLineF(left + 6, bottom - 8, left + 6, bottom - h + 10), 3);
}

void DrawTestTube(QPainter &p, qreal x, qreal bottom, qreal h, const QColor &liquid)
{
    const qreal half = 7;
    QPainterPath glass;
    glass.moveTo(x - half, bottom - h);
    glass.lineTo(x - half, bottom - half);
    // A half circle from the left wall through the lowest point to the right wall, so its box is
    // twice half in both directions.
    glass.arcTo(QRectF(x - half, bottom - 2 * half, 2 * half, 2 * half), 180, 180);
    glass.lineTo(x + half, bottom - h);
    DrawGlass(p, glass, 1.5, bottom - h * 0.45, liquid);
    Highlight(p, QLineF(x - 3, bottom - 8, x - 3, bottom - h + 6), 2);
}

// Paints from back to front in a fixed 240 x 180 space. The flasks and the beaker stand at y 160,
// where the bench top begins, so moving one means moving the other.
void DrawScene(QPainter &p)
{
    QLinearGradient sky(0, 0, 0, 180);
    sky.setColorAt(0, QColor(250, 252, 255));
    sky.setColorAt(1, QColor(190, 210, 230));
    p.fillRect(QRect(0, 0, 240, 180), sky);
    // Bench top.
    p.fillRect(QRect(0, 160, 240, 20), QColor(120, 85, 55));
    p.fillRect(QRect(0, 160, 240, 3), QColor(160, 120, 80));

    DrawRoundFlask(p, 44, 160, QColor(200, 30, 60));
    DrawBeaker(p, 150, 160, 50, 62, QColor(30, 90, 220));
    DrawConical(p, 112, 160, 1.0, QColor(40, 170, 60));

    // Two test tubes in a rack whose front bar holds them.
    const QColor wood(150, 110, 70);
    p.fillRect(QRect(204, 154, 24, 6), wood.darker(120));
    DrawTestTube(p, 210, 152, 62, QColor(240, 150, 20));
    DrawTestTube(p, 224, 152, 62, QColor(150, 50, 180));
    // The bar comes after the tubes so that it crosses in front of them; they reach from 90 to
    // 152, and it covers 112 to 119.
    p.fillRect(QRect(199, 112, 34, 7), wood);
    p.fillRect(QRect(199, 112, 4, 48), wood);
    p.fillRect(QRect(229, 112, 4, 48), wood);
}

} // namespace

QPixmap GlasswarePicture()
{
    // No transparent fill is needed, because the scene's background covers the whole pixmap.
    QPixmap pixmap(240, 180);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawScene(p);
    return pixmap;
}

QPixmap BulbPicture(bool lit)
{
    QPixmap pixmap = Transparent(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(8, 6);
    // The lit globe is smaller to leave room for the rays, which run from 5.4 to 7.2 pixels from
    // its centre.
    const qreal r = lit ? 4.2 : 4.8;
    if (lit) {
        p.setPen(QPen(QColor(255, 200, 0), 1.2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            if (i == 2)
                continue; // no ray through the screw base
            const qreal angle = (90 + 45.0 * i) * M_PI / 180;
            const QPointF dir(std::cos(angle), std::sin(angle));
            p.drawLine(centre + dir * (r + 1.2), centre + dir * (r + 3.0));
        }
    }
    // The gradient's centre is moved up and left of the globe's, so the brightest spot looks like
    // light falling from that side.
    QRadialGradient glow(centre - QPointF(1.5, 1.5), r * 1.4);
    glow.setColorAt(0, lit ? QColor(255, 255, 200) : QColor(255, 255, 255));
    glow.setColorAt(1, lit ? QColor(255, 215, 0) : QColor(175, 175, 175));
    p.setPen(QPen(lit ? QColor(190, 130, 0) : QColor(90, 90, 90), 0.9));
    p.setBrush(glow);
    p.drawEllipse(centre, r, r);
    // Filament.
    p.setPen(QPen(lit ? QColor(220, 90, 0) : QColor(100, 100, 100), 0.8));
    p.drawLine(QPointF(6.6, 7.5), QPointF(7.3, 5.5));
    p.drawLine(QPointF(7.3, 5.5), QPointF(8.7, 5.5));
    p.drawLine(QPointF(8.7, 5.5), QPointF(9.4, 7.5));
    // Screw base.
    p.setPen(Qt::NoPen);
    // The base is painted after the globe and hides its lower edge when unlit, where the globe
    // reaches 10.8 and the base starts at 10.6.
    p.setBrush(QColor(120, 120, 120));
    p.drawRect(QRectF(6, 10.6, 4, 3.4));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(6, 11.4, 4, 0.8));
    p.drawRect(QRectF(6, 12.8, 4, 0.8));
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(7, 14, 2, 1.4));
    return pixmap;
}

QPixmap AboutButtonPicture()
{
    QPixmap pixmap = Transparent(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The mouth is at 1.5 and the base spans 2 to 14, so the outline stays within the 16 pixels.
    FillGlass(p, ConicalFlask(8, 14.5, 6, 1.8, 13, 5), kIconGlass, 9, QColor(30, 160, 60),
        QPen(kIconEdge, 1));
    return pixmap;
}

QPixmap ProgramIconPixmap(int size)
{
    QPixmap pixmap = Transparent(size, size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is laid out on a 48 x 48 grid and scaled, pen widths included: at size 16 a
    // width of 1.5 becomes half a pixel.
    p.scale(size / 48.0, size / 48.0);

    // The calculator body in the window's teal, with its black display.
    p.setPen(QPen(QColor(0, 70, 70), 1.5));
    p.setBrush(QColor(0, 128, 128));
    p.drawRoundedRect(QRectF(4, 2, 32, 44), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(8, 6, 24, 8));
    p.setBrush(QColor(255, 255, 0));
    p.drawRect(QRectF(22, 8.5, 7, 3));
    // Keys start at x 8, 16.5 and 25 and at y 18, 24.5, 31 and 37.5; the last ends at 31.5 and 42,
    // inside the body.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            p.setBrush(col == 2 ? QColor(20, 20, 20) : QColor(250, 250, 250));
            p.drawRect(QRectF(8 + col * 8.5, 18 + row * 6.5, 6.5, 4.5));
        }
    }
    // A flask in front of the lower right corner.
    FillGlass(p, ConicalFlask(37, 46, 10, 3, 24, 9), kIconGlass, 36, QColor(40, 170, 60),
        QPen(kIconEdge, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    return pixmap;
}

// The sizes are drawn separately rather than resized from one bitmap, so the edges are smoothed
// for their own resolution.
QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : { 16, 24, 32, 48, 64 })
        icon.addPixmap(ProgramIconPixmap(size));
    return icon;
}
