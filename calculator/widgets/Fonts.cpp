// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Fonts.h"

#include <QStringList>

namespace {

QFont Make(const QStringList &families, int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies(families);
    // Pixels, unlike points, do not vary with the screen's logical DPI.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

QFont SansFont(int pixelSize, bool bold)
{
    return Make({ "Liberation Sans", "DejaVu Sans" }, pixelSize, bold);
}

// Differs from SansFont only in the default weight: SystemFont(13) is bold, SansFont(13) is not.
QFont SystemFont(int pixelSize, bool bold) { return SansFont(pixelSize, bold); }
