// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Version.h"
#include "help/Pictures.h"
#include "window/Calc.h"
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

// Qt's own options, left for QApplication; the first group takes a value.
constexpr std::string_view kQtOptionsWithValue[] = { "platform", "display", "session", "name",
    "style", "stylesheet", "platformtheme", "qwindowgeometry", "qwindowtitle" };
constexpr std::string_view kQtOptions[] = { "reverse", "nograb", "dograb", "sync" };

void PrintUsage(std::FILE *to, const char *program)
{
    std::fprintf(to,
        "Usage: %s [--help | --version]\n"
        "A financial and scientific calculator with a paper tape.\n"
        "\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and exit\n"
        "\n"
        "The memories and the hints setting are kept in CUSTOM.INI beside the program when\n"
        "that file is there or the folder is writable, otherwise in\n"
        "$XDG_CONFIG_HOME/quantora/ (~/.config/quantora/). Qt's own options, such as\n"
        "-platform, are passed to Qt.\n",
        program);
}

// The exit code when the command line asks for something other than a calculator: done
// before QApplication exists, so that it needs no display.
std::optional<int> HandleCommandLine(int argc, char **argv)
{
    const char *program = argc > 0 ? argv[0] : "quantora";
    if (const char *slash = std::strrchr(program, '/'))
        program = slash + 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout, program);
            return 0;
        }
        if (arg == "--version") {
            std::printf("Quantora %s\n", kQuantoraVersion);
            return 0;
        }
        std::string_view name = arg;
        if (name.starts_with("--"))
            name.remove_prefix(2);
        else if (name.starts_with("-"))
            name.remove_prefix(1);
        else
            name = {};
        const auto isOneOf = [name](const auto &list) {
            return std::find(std::begin(list), std::end(list), name) != std::end(list);
        };
        if (!name.empty() && isOneOf(kQtOptionsWithValue) && i + 1 < argc) {
            ++i;
            continue;
        }
        if (!name.empty() && isOneOf(kQtOptions))
            continue;
        std::fprintf(stderr, "%s: unknown argument '%s'\n", program, argv[i]);
        PrintUsage(stderr, program);
        return 2;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> exitCode = HandleCommandLine(argc, argv))
        return *exitCode;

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
