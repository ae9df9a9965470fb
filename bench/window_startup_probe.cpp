// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up probe: runs a program several times and reports the median time from fork to the
// X server's MapNotify for its first ordinary top-level window, and the median RSS and PSS
// after it has idled.
//
//   bench_window_startup_probe RUNS IDLE_MS LABEL -- PROGRAM [ARGS...]

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Launches the given program once per run, watches the X root window until a window is mapped,
// lets the program idle, then reads its memory from /proc and stops it before the next run.
// WaitForMap ends the timed span and ReadRollup fills a Memory, while main gathers one sample per
// run and prints medians at the end. The X connection is opened and its event selection made
// before the first fork, so that cost stays outside the timing.
struct Memory {
    long rssKb = 0;
    long pssKb = 0;
};

// Reads word by word: a matching key takes its number and unit, and any other word makes the rest
// of its line be skipped, which also passes over the header line. If the file cannot be opened,
// both sizes stay 0.
Memory ReadRollup(pid_t pid)
{
    Memory m;
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    long value = 0;
    std::string unit;
    while (in >> key) {
        if (key == "Rss:" && in >> value >> unit)
            m.rssKb = value;
        else if (key == "Pss:" && in >> value >> unit)
            m.pssKb = value;
        else
            in.ignore(1 << 16, '\n');
    }
    return m;
}

// Waits for the first MapNotify of a window that is not override-redirect (tool-tips and
// menus are); false on timeout.
bool WaitForMap(Display *display, double timeoutSeconds)
{
    const int fd = ConnectionNumber(display);
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(timeoutSeconds));
    for (;;) {
        // The queue is drained before sleeping because Xlib may already have read events off the
        // socket; select would not wake for those.
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return true;
        }
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return false;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        // The time left is split into whole seconds and the remainder: 1,500,000 us becomes 1 s
        // and 500,000 us.
        timeval tv {};
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
        tv.tv_sec = us / 1000000;
        tv.tv_usec = us % 1000000;
        // The result is not needed: after data, a timeout or an interruption, the loop checks the
        // queue and the deadline again.
        select(fd + 1, &fds, nullptr, nullptr, &tv);
    }
}

// Takes a copy so that the caller's order survives the sort. The vector must not be empty; with an
// even count the upper middle value is returned, so 20 samples give the eleventh.
template <class T> T Median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 6 || std::strcmp(argv[4], "--") != 0) {
        std::fprintf(stderr, "usage: %s RUNS IDLE_MS LABEL -- PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int idleMs = std::atoi(argv[2]);
    const char *label = argv[3];
    char **program = argv + 5;

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // Makes the server act on the selection before the first program starts, so its MapNotify is
    // not missed.
    XSync(display, False);

    std::vector<double> times;
    std::vector<long> rss, pss;
    for (int run = 0; run < runs; ++run) {
        XSync(display, True); // drop anything left from the last run
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            execvp(program[0], program);
            // Reached only when execvp fails. _Exit skips the exit handlers and stdio buffers
            // copied from the parent.
            std::_Exit(127);
        }
        if (!WaitForMap(display, 30.0)) {
            std::fprintf(stderr, "%s: no window mapped\n", label);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return 1;
        }
        const auto mapped = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(mapped - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
        const Memory m = ReadRollup(pid);
        rss.push_back(m.rssKb);
        pss.push_back(m.pssKb);
        kill(pid, SIGTERM);
        int status = 0;
        // Waits for the program to be gone, so that runs do not overlap and no zombie remains.
        waitpid(pid, &status, 0);
    }
    std::printf("%-22s start-up median %7.1f ms (min %.1f, max %.1f, %d runs)   RSS %6ld kB   PSS "
                "%6ld kB\n",
        label, Median(times), *std::min_element(times.begin(), times.end()),
        *std::max_element(times.begin(), times.end()), runs, Median(rss), Median(pss));
    XCloseDisplay(display);
    return 0;
}
