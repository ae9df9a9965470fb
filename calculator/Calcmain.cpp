// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Version.h"
#include "help/Pictures.h"
#include "shared/CommandLine.h"
#include "window/Calc.h"
#include "window/LayoutReport.h"
#include "window/QuitSignals.h"
#include "window/SingleInstance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr ProgramOption kOptions[] = {
    { "--layout", "print where every control of every window lies, and the tab order, and exit" },
};

const std::string kVersionLine = std::string("Quantora ") + kQuantoraVersion;

const CommandLineSpec kCommandLine {
    .defaultName = "quantora",
    .versionLine = kVersionLine,
    .description = "A financial and scientific calculator with a paper tape.\n",
    .notes = "The memories and the hints setting are kept in CUSTOM.INI beside the program when\n"
             "that file, or else the folder, is yours (not in a system folder such as\n"
             "/usr/bin), otherwise in $XDG_CONFIG_HOME/quantora/ (~/.config/quantora/).\n"
             "Qt's own options, such as -platform, are passed to Qt.\n",
    .options = kOptions,
};

} // namespace

int main(int argc, char **argv)
{
    const CommandLineOutcome commandLine = HandleCommandLine(argc, argv, kCommandLine);
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    if (commandLine.option == "--layout") {
        // Needs no display: the windows are made, measured and never shown.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return PrintLayoutReport(stdout);
    }

    // The X11 instance name is the application id, as the Wayland app id is: the desktop entry's
    // StartupWMClass names it, so a dock ties the window to its entry on either.
    std::vector<char *> qtArgs(argv, argv + argc);
    std::string nameOption = "-name", appId = kQuantoraAppId;
    qtArgs.insert(qtArgs.begin() + 1, { nameOption.data(), appId.data() });
    int qtArgc = static_cast<int>(qtArgs.size());
    qtArgs.push_back(nullptr);
    QApplication app(qtArgc, qtArgs.data());
    QApplication::setApplicationName("Quantora");
    QGuiApplication::setDesktopFileName(kQuantoraAppId);

    // Caught before the bus name is owned: a signal sent as soon as the first start answers
    // must close the window as Off, not kill the program with its memory unsaved.
    QuitSignals quitSignals;
    SingleInstance instance(kQuantoraAppId, QDBusConnection::sessionBus());
    if (instance.Run() == SingleInstance::Claim::HandedOver)
        return 0;

    Tcalculator1 calculator(QCoreApplication::applicationDirPath().toStdString());
    QObject::connect(&instance, &SingleInstance::RaiseRequested, &calculator,
        [&calculator](const QString &token) {
            // Qt's Wayland window hands this token to the compositor when it asks for focus.
            if (!token.isEmpty())
                qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
            calculator.RaiseWindow();
        });
    calculator.KeepTapeBetweenSessions();
    QObject::connect(&quitSignals, &QuitSignals::Received, &calculator, &Tcalculator1::CloseAsOff);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &calculator,
        [&calculator] { calculator.CloseAsOff(); });
    calculator.show();
    // The icon is drawn at run time; the first paint does not need it.
    QTimer::singleShot(0, &calculator, [] { QApplication::setWindowIcon(ProgramIcon()); });
    return app.exec();
}
