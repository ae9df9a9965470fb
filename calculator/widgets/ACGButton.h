// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPushButton>

// A push button whose face and caption colours are chosen freely. It paints itself: the
// platform style would tint the face with gradients and ignore the caption colour.
class ACGButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ACGButton(QWidget *parent = nullptr);

    QColor FaceColor() const { return faceColor; }
    void SetFaceColor(const QColor &color);
    QColor CaptionColor() const { return captionColor; }
    void SetCaptionColor(const QColor &color);
    // Changes only the weight and strike-out of the caption font.
    void SetCaptionStyle(bool bold, bool struckOut);

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor faceColor = Qt::lightGray;
    QColor captionColor = Qt::black;
};
