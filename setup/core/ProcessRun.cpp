// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessRun.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

// Starts a program with posix_spawn and blocks until it ends, folding a failed start, a failed
// wait and death by signal into -1.
extern char **environ;

int RunAndWait(const std::string &program, const std::vector<std::string> &args)
{
    std::vector<std::string> strings { program };
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // The pointers lead into strings, which is filled beforehand because growing it could move the
    // texts.
    for (std::string &arg : strings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
