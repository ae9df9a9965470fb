// SPDX-License-Identifier: GPL-3.0-or-later
// Tape growth: 100,000 AppendTapeLine calls and 10,000 RemoveLastTapeLine calls on the
// calculator window, or the same on a bare QPlainTextEdit ("bare"). Prints the CPU time per call
// of the first and the last 10,000 appends, of the removals, and the RSS at 100,000 lines.
#include "window/Calc.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Drives either the calculator window or a plain text widget through the same append and remove
// loops, using two callbacks chosen at the start. Line supplies the text, PaintEvery sets how
// often the event loop runs, and CpuClock times whole batches, so the periodic event processing is
// part of the per-call figures. RssKb is read before the first append and again when the tape is
// full, ahead of the removals. It returns 0 when the VmRSS entry is not found.
long RssKb()
{
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            in >> kb;
            return kb;
        }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

// Cycles through three shapes of line by the remainder of i: 3 gives "3.25", 4 gives "+" and 5
// gives "= 10.5".
std::string Line(int i)
{
    switch (i % 3) {
    case 0:
        return std::to_string(i) + ".25";
    case 1:
        return "+";
    default:
        return "= " + std::to_string(i * 2) + ".5";
    }
}

// CPU time of this process: the machine may be busy with other work while this runs.
struct CpuClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<CpuClock>;
    static time_point now()
    {
        timespec ts {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return time_point(duration(std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec));
    }
};

// Repaint every this many appends: the window repaints between key presses, a few lines each.
int PaintEvery()
{
    const char *every = std::getenv("PAINT_EVERY");
    // The lower bound of 1 keeps the remainder by this value in the loops from dividing by zero,
    // since atoi gives 0 for text that is not a number.
    return every ? std::max(1, std::atoi(every)) : 100;
}

} // namespace

int main(int argc, char **argv)
{
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    QApplication app(argc, argv);
    // Declared before the window that is given its path, so the directory is removed only after
    // the window is destroyed.
    QTemporaryDir programDir;

    std::unique_ptr<Tcalculator1> calc;
    std::unique_ptr<QPlainTextEdit> edit;
    std::function<void(const std::string &)> append;
    std::function<void()> removeLast;
    if (bare) {
        edit = std::make_unique<QPlainTextEdit>();
        edit->setReadOnly(true);
        edit->resize(209, 413);
        edit->show();
        append = [&](const std::string &line) { edit->appendPlainText(QString::fromLatin1(line)); };
        removeLast = [&] {
            QTextCursor cursor(edit->document());
            cursor.movePosition(QTextCursor::End);
            // Selects the last line back to its start; the next step adds the break before it, so
            // that removal leaves no empty line behind.
            cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
            cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        };
    } else {
        calc = std::make_unique<Tcalculator1>(programDir.path().toStdString());
        calc->show();
        append = [&](const std::string &line) { calc->AppendTapeLine(line); };
        removeLast = [&] { calc->RemoveLastTapeLine(); };
    }
    // Lets the pending show and paint events run first, so their memory counts in the baseline
    // rather than as tape growth.
    QCoreApplication::processEvents();
    const long rssBefore = RssKb();

    using Clock = CpuClock;
    const int paintEvery = PaintEvery();
    constexpr int kLines = 100000;
    constexpr int kBatch = 10000;
    double firstUs = 0, lastUs = 0;
    auto batchStart = Clock::now();
    for (int i = 0; i < kLines; ++i) {
        append(Line(i));
        if (i % paintEvery == paintEvery - 1)
            QCoreApplication::processEvents();
        // True on the last append of each batch: i = 9,999 closes the first and i = 99,999 the
        // last. kLines must stay a multiple of kBatch, or the last batch would never be recorded.
        if (i % kBatch == kBatch - 1) {
            const double us =
                std::chrono::duration<double, std::micro>(Clock::now() - batchStart).count();
            if (i == kBatch - 1)
                firstUs = us / kBatch;
            if (i == kLines - 1)
                lastUs = us / kBatch;
            // Restarted for every batch, so the final figure covers only the last 10,000 appends.
            batchStart = Clock::now();
        }
    }
    QCoreApplication::processEvents();
    const long rssFull = RssKb();

    // Removal starts from the full tape and takes it from 100,000 lines down to 90,000.
    const auto removeStart = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
        removeLast();
        if (i % paintEvery == paintEvery - 1)
            QCoreApplication::processEvents();
    }
    const double removeUs =
        std::chrono::duration<double, std::micro>(Clock::now() - removeStart).count() / kBatch;

    // The factor in brackets is the last batch's cost over the first's: near 1 means an append
    // costs the same however long the tape is.
    std::printf("%-20s append first 10k %6.2f us/call   last 10k %6.2f us/call (x%.2f)   remove "
                "%6.2f us/call"
                "   RSS at 100k lines %6ld kB (+%ld kB)\n",
        bare ? "bare QPlainTextEdit" : "Tcalculator1 tape", firstUs, lastUs, lastUs / firstUs,
        removeUs, rssFull, rssFull - rssBefore);
    return 0;
}
