// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// Qt's own options, left for QApplication; the first group takes a value.
constexpr std::string_view kQtOptionsWithValue[] = { "platform", "display", "session", "name",
    "style", "stylesheet", "platformtheme", "qwindowgeometry", "qwindowtitle" };
// These stand alone, so they are skipped without touching the next argument. A name put in the
// wrong group would make the parser swallow or reject the argument after it.
constexpr std::string_view kQtOptions[] = { "reverse", "nograb", "dograb", "sync" };

// Writes by length because a string_view need not end in a null character.
void Print(std::FILE *to, std::string_view text) { std::fwrite(text.data(), 1, text.size(), to); }

void PrintUsage(std::FILE *to, std::string_view program, const CommandLineSpec &spec)
{
    std::string usage = "Usage: " + std::string(program) + " [--help | --version";
    for (const ProgramOption &option : spec.options)
        usage += " | " + std::string(option.name);
    usage += "]\n" + std::string(spec.description) + "\n";
    // Starting from the longer built-in name keeps width at least as large as each name printed,
    // so the unsigned subtraction in line() cannot wrap. With width 9, "--help" is followed by 9 -
    // 6 + 2 = 5 blanks.
    std::size_t width = std::string_view("--version").size();
    for (const ProgramOption &option : spec.options)
        width = std::max(width, option.name.size());
    auto line = [&](std::string_view name, std::string_view help) {
        usage += "  " + std::string(name) + std::string(width - name.size() + 2, ' ')
            + std::string(help) + "\n";
    };
    line("--help", "show this help and exit");
    line("--version", "show the version and exit");
    for (const ProgramOption &option : spec.options)
        line(option.name, option.help);
    if (!spec.notes.empty())
        usage += "\n" + std::string(spec.notes);
    Print(to, usage);
}

} // namespace

CommandLineOutcome HandleCommandLine(int argc, char **argv, const CommandLineSpec &spec)
{
    // Covers an empty argument vector as well as a null argv[0]. The directory part is then cut
    // off: "/usr/bin/tool" becomes "tool".
    std::string_view program = argc > 0 && argv[0] ? argv[0] : spec.defaultName;
    if (const std::size_t slash = program.rfind('/'); slash != std::string_view::npos)
        program.remove_prefix(slash + 1);
    CommandLineOutcome outcome;
    // Arguments are judged from left to right and the first decisive one ends the loop: an unknown
    // argument before --help gives exit code 2, one after it is not reached.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout, program, spec);
            return { 0, {} };
        }
        if (arg == "--version") {
            Print(stdout, std::string(spec.versionLine) + "\n");
            return { 0, {} };
        }
        const auto own = std::find_if(spec.options.begin(), spec.options.end(),
            [arg](const ProgramOption &option) { return option.name == arg; });
        if (own != spec.options.end()) {
            // Later options of the program are accepted but not reported. The name is taken from
            // the spec, not from argv.
            if (outcome.option.empty())
                outcome.option = own->name;
            continue;
        }
        // Qt's options match with one dash or two. A bare word, "-" and "--" all leave the name
        // empty and so end up as unknown arguments.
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
        // The value is skipped unread, whatever it looks like. As the last argument such an option
        // has no value and falls through to the error below.
        if (!name.empty() && isOneOf(kQtOptionsWithValue) && i + 1 < argc) {
            ++i;
            continue;
        }
        if (!name.empty() && isOneOf(kQtOptions))
            continue;
        Print(stderr, std::string(program) + ": unknown argument '" + std::string(arg) + "'\n");
        PrintUsage(stderr, program, spec);
        return { 2, {} };
    }
    return outcome;
}
