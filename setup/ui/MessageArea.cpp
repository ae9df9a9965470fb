// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageArea.h"

#include <QPainter>

// Draws label text with its own word wrapping instead of QLabel's. Place splits the text into
// words with a line number and x offset, and paintEvent draws each word at that position within
// the margins.
TMessageArea::TMessageArea(QWidget *parent)
    : QLabel(parent)
{
}

QList<TMessageArea::Word> TMessageArea::Place(
    const QString &text, const QFontMetrics &metrics, int width)
{
    QList<Word> words;
    int line = 0;
    int x = 0;
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    qsizetype i = 0;
    while (i < text.size()) {
        const bool spaces = text[i] == ' ';
        qsizetype j = i;
        // Takes the longest run of either spaces or other characters, so runs alternate.
        while (j < text.size() && (text[j] == ' ') == spaces)
            ++j;
        const QString token = text.mid(i, j - i);
        i = j;
        if (spaces) {
            x += space * int(token.size());
            // With a width of 100 and 4-pixel spaces, ten spaces at x = 80 reach 120, so the next
            // word starts a new line at 0.
            if (x > width) {
                // The break swallows the run.
                ++line;
                x = 0;
            }
            continue;
        }
        const int w = metrics.horizontalAdvance(token);
        // Without the test of x, a word wider than the box would leave an empty line before it.
        if (x + w > width && x > 0) {
            ++line;
            x = 0;
        }
        words.append({ line, x, token });
        x += w;
    }
    return words;
}

void TMessageArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QFontMetrics metrics(font());
    for (const Word &word : Place(text(), metrics, area.width())) {
        // drawText takes the baseline here, hence the ascent added to the top of the line.
        painter.drawText(area.left() + word.x,
            area.top() + word.line * metrics.lineSpacing() + metrics.ascent(), word.text);
    }
}
