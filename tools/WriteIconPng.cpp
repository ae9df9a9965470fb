// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the 48 x 48 program icon for the installer's menu item: quantora_icon_png <file.png>
#include "help/Pictures.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
        return 2;
    }
    return ProgramIconPixmap(48).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
