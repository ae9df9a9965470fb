// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QList>

// The installation dialog's message area. Its texts place words with runs of spaces (128 of
// them push a message onto the next line), so it wraps as the messages were written for:
// whole-pixel space widths, and a run of spaces that does not fit ends the line.
class TMessageArea : public QLabel
{
    Q_OBJECT

public:
    explicit TMessageArea(QWidget *parent);

    struct Word {
        int line;
        int x;
        QString text;
    };
    // Where each word of text goes in a box of that width.
    static QList<Word> Place(const QString &text, const QFontMetrics &metrics, int width);

protected:
    void paintEvent(QPaintEvent *event) override;
};
