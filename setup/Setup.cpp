// SPDX-License-Identifier: GPL-3.0-or-later
#include "Copy.h"
#include "Drive.h"
#include "Group.h"
#include "Opening.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>
#include <optional>
#include <string_view>

namespace {

// Qt's own options, left for QApplication; the first group takes a value.
constexpr std::string_view kQtOptionsWithValue[] = { "platform", "display", "session", "name",
    "style", "stylesheet", "platformtheme", "qwindowgeometry", "qwindowtitle" };
// These stand alone, so the argument after one of them is judged by itself.
constexpr std::string_view kQtOptions[] = { "reverse", "nograb", "dograb", "sync" };

void PrintUsage(std::FILE *to, const char *program)
{
    std::fprintf(to,
        "Usage: %s [--help | --version]\n"
        "Installs the Quantora calculator from the current directory into a folder of your\n"
        "choice and adds it to the desktop's applications menu.\n"
        "\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and exit\n"
        "\n"
        "Qt's own options, such as -platform, are passed to Qt.\n",
        program);
}

// The exit code when the command line asks for something other than the installer: done
// before QApplication exists, so that it needs no display.
std::optional<int> HandleCommandLine(int argc, char **argv)
{
    // With argc 0 there is no program name to read, so a fixed one stands in.
    const char *program = argc > 0 ? argv[0] : "SETUP";
    if (const char *slash = std::strrchr(program, '/'))
        program = slash + 1;
    // The first argument that asks for something decides: "--help --version" prints only the help.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout, program);
            return 0;
        }
        if (arg == "--version") {
            std::printf("SETUP (Quantora installer) %s\n", QUANTORA_VERSION);
            return 0;
        }
        // One dash or two make no difference for Qt's options. An argument without a dash, or of
        // dashes alone, leaves the name empty and ends at the error below.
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
        // The value is stepped over so that it is not judged as an argument: for "-platform
        // offscreen" the name is "platform" and i moves on to "offscreen". As the last argument,
        // "-platform" has no value and is reported as unknown.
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
    // The test is whether a code is present, not whether it is non-zero, so the 0 from --help also
    // ends the program here.
    if (const std::optional<int> exitCode = HandleCommandLine(argc, argv))
        return *exitCode;
    try {
        QApplication app(argc, argv);
        // The dialogs need QApplication to exist first. They also refer to each other in a circle,
        // which constructors alone cannot close, so SetWindows hands over the remaining pointers
        // once all four exist and before the first is shown.
        TInstallDlg installDlg;
        TDrivesDlg drivesDlg(&installDlg);
        TCopyDlg copyDlg(&installDlg);
        TGroupDlg groupDlg(&installDlg, &drivesDlg);
        drivesDlg.SetWindows(&copyDlg, &groupDlg);
        installDlg.SetWindows(&drivesDlg, &copyDlg, &groupDlg);
        installDlg.ShowFullScreen();
        return app.exec();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "SETUP: %s\n", error.what());
        return 1;
    }
}
