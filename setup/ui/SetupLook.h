// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class QWidget;

// "MS Sans Serif", "System" and "Arial" as Liberation Sans (DejaVu Sans as fallback),
// "Times New Roman" as Liberation Serif; sizes are pixel heights.
QFont SetupSansFont(int pixelSize, bool bold);
QFont SetupSerifFont(int pixelSize, bool bold);

inline const QColor kNavy(0, 0, 128);
inline const QColor kBlue(0, 0, 255);
inline const QColor kGrey(128, 128, 128);

void SetBackground(QWidget *widget, const QColor &color);
void SetTextColour(QWidget *widget, const QColor &color);

// The toolkit's standard boxes: "Error" with OK, "Confirm" with &Yes and &No (true for Yes),
// "Information" with OK.
void ShowErrorBox(QWidget *parent, const QString &text);
bool AskConfirm(QWidget *parent, const QString &text);
void ShowInformationBox(QWidget *parent, const QString &text);

// Places a window of that client size in the middle of the screen it is on.
void CenterOnScreen(QWidget *window);

// Ends the installer. Its dialogs refuse to be closed by the user, and a window that refuses
// would also cancel the application's quit, so they are hidden first.
void QuitInstaller(QWidget *background);

// Runs a handler so that no exception reaches Qt: an unexpected one is reported in an error
// box.
void RunHandler(QWidget *parent, const std::function<void()> &handler);
