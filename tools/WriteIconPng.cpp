// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program icon as a PNG: quantora_icon_png <file.png> [size, 48 by default]. The
// build draws the icon theme's sizes with it; data/quantora.png, the installer's 48-pixel
// icon, is regenerated with it by hand when the icon changes.
#include "help/Pictures.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int size = argc == 3 ? std::atoi(argv[2]) : 48;
    if ((argc != 2 && argc != 3) || size < 1 || size > 1024) {
        std::fprintf(stderr, "usage: %s <file.png> [size]\n", argv[0]);
        return 2;
    }
    return ProgramIconPixmap(size).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
