// SPDX-License-Identifier: GPL-3.0-or-later
// Built where assertions are kept in optimised code: fails if the build's flags removed them
// after all, and shows that a failed Q_ASSERT stops the program.
#include <QtGlobal>

#include <cassert>
#include <csignal>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

int main()
{
#ifdef NDEBUG
    std::puts("NDEBUG is defined: assert() is compiled out");
    return 1;
#endif
#if defined(QT_NO_DEBUG) && !defined(QT_FORCE_ASSERTS)
    std::puts("Q_ASSERT is compiled out (QT_NO_DEBUG without QT_FORCE_ASSERTS)");
    return 1;
#endif
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(STDERR_FILENO);
        Q_ASSERT_X(child != 0, "assertions_kept", "the assertion that must stop this child");
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        std::puts("could not run the child");
        return 1;
    }
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGABRT) {
        std::puts("a failed Q_ASSERT did not abort");
        return 1;
    }
    std::puts("assert and Q_ASSERT are kept; a failed Q_ASSERT aborts");
    return 0;
}
