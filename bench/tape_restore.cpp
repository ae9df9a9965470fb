// SPDX-License-Identifier: GPL-3.0-or-later
// The kept tape coming back: how long the window's event loop is held while a journal's lines
// are put on the tape after the window is up, and a scroll through that tape beside the same
// scroll through a tape of as many lines typed one by one.
//
//   bench_tape_restore JOURNAL
#include "core/TapeJournal.h"
#include "window/Calc.h"
#include "window/TapeView.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Page by page from the top to the end, painting each page: the mean time of one step.
double ScrollMs(TapeView &tape)
{
    QScrollBar *bar = tape.verticalScrollBar();
    bar->setValue(0);
    QCoreApplication::processEvents();
    const int steps = 300;
    const int step = std::max(1, bar->maximum() / steps);
    const auto start = Clock::now();
    for (int i = 0; i < steps; ++i) {
        bar->setValue(i * step);
        tape.viewport()->repaint();
    }
    return Ms(Clock::now() - start) / steps;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s JOURNAL\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), dir.filePath(kTapeJournalName)))
        return 1;

    auto restored = std::make_unique<Tcalculator1>(dir.path().toStdString());
    restored->KeepTapeBetweenSessions();
    const auto shown = Clock::now();
    restored->show();
    double longestPass = 0;
    while (restored->TapeRestorePending()) {
        const auto pass = Clock::now();
        QCoreApplication::processEvents();
        longestPass = std::max(longestPass, Ms(Clock::now() - pass));
    }
    const double untilBack = Ms(Clock::now() - shown);
    const int lines = restored->TapeBox->LineCount();
    QCoreApplication::processEvents();
    // The first pass lays out and caches what it meets; the second is the scroll as used.
    ScrollMs(*restored->TapeBox);
    const double restoredScroll = ScrollMs(*restored->TapeBox);
    restored->FlushTapeJournal();
    restored.reset();

    QTemporaryDir otherDir;
    Tcalculator1 typed(otherDir.path().toStdString());
    typed.show();
    for (int i = 0; i < lines; ++i) {
        typed.AppendTapeLine(std::to_string(i));
        if (i % 100 == 99)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    ScrollMs(*typed.TapeBox);
    const double typedScroll = ScrollMs(*typed.TapeBox);

    std::printf("restore of %d lines: all back %.1f ms after show(), the event loop held at "
                "most %.1f ms in one pass\n",
        lines, untilBack, longestPass);
    std::printf("scroll step through the restored tape %.3f ms, through a typed tape of as many "
                "lines %.3f ms\n",
        restoredScroll, typedScroll);
    return 0;
}
