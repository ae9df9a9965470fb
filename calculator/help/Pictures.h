// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn at run time so that no image file has to ship beside it.

// Laboratory glassware (flasks, a beaker, a test tube with coloured liquids), 240 x 180.
QPixmap GlasswarePicture();

// The Help speed buttons' 16 x 16 bulb: unlit grey, or lit yellow with rays.
QPixmap BulbPicture(bool lit);

// The About button's 16 x 16 picture: a small flask.
QPixmap AboutButtonPicture();

// The program icon at size x size (a teal calculator with a flask); ProgramIcon holds it at
// 16, 24, 32, 48 and 64 pixels.
QPixmap ProgramIconPixmap(int size);
QIcon ProgramIcon();
