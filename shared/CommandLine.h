// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line both programs read before their window system starts, so that --help,
// --version and a wrong argument need no display. Qt's own options are left for Qt.

#include <optional>
#include <span>
#include <string_view>

// An option of the program's own besides --help and --version, such as "--layout".
struct ProgramOption {
    std::string_view name;
    std::string_view help; // one line for the usage text
};

struct CommandLineSpec {
    std::string_view defaultName; // shown when argv[0] is missing
    std::string_view versionLine; // --version prints it and a line end
    std::string_view description; // the usage text's lines above the option list
    std::string_view notes; // and below it; may be empty
    std::span<const ProgramOption> options = {};
};

struct CommandLineOutcome {
    std::optional<int> exitCode; // set: the program ends with it at once
    std::string_view option; // a program option given (the first), when exitCode is unset
};

// --help / -h prints the usage on stdout (exit 0), --version the version line (exit 0), an
// argument neither the program's nor Qt's prints the error and the usage on stderr (exit 2).
CommandLineOutcome HandleCommandLine(int argc, char **argv, const CommandLineSpec &spec);
