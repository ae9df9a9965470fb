// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/Pictures.h"
#include "window/Calc.h"
#include "window/QuitSignals.h"
#include "window/SingleInstance.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quantora");

    // Caught before the socket is listening: a signal sent as soon as the first start answers
    // must close the window as Off, not kill the program with its memory unsaved.
    QuitSignals quitSignals;
    SingleInstance instance(SingleInstance::DefaultServerName());
    if (!instance.Claim())
        return 0;

    Tcalculator1 calculator(QCoreApplication::applicationDirPath().toStdString());
    QObject::connect(
        &instance, &SingleInstance::RaiseRequested, &calculator, &Tcalculator1::RaiseWindow);
    QObject::connect(&quitSignals, &QuitSignals::Received, &calculator, &Tcalculator1::CloseAsOff);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &calculator,
        [&calculator] { calculator.CloseAsOff(); });
    calculator.show();
    // The icon is drawn at run time; the first paint does not need it.
    QTimer::singleShot(0, &calculator, [] { QApplication::setWindowIcon(ProgramIcon()); });
    return app.exec();
}
