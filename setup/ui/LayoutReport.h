// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <cstdio>
#include <initializer_list>

// Prints "place WINDOW CONTROL X Y W H" for every named control of each window, in its client
// area, so that test scripts take the installer's places from the program instead of copies.
// Returns the exit code: 0, or 1 when the output could not be written.
int PrintLayoutReport(std::FILE *out, std::initializer_list<const QWidget *> windows);
