// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the amortization schedule of a 5000-payment loan, as the Schedule button does: the
// schedule worked out from the solve's terms, the window built, shown and painted; once plain
// and once with extra payments (every period and once) and dated payments, whose calendar
// years the window totals. Then scrolling it: a page down at a time to the end, each page
// painted. Prints the wall time of each, median and worst over the runs (argv[1], default 20).
// Run under a display (Xvfb) or with QT_QPA_PLATFORM=offscreen.
#include "dialogs/Schedule.h"
#include "core/LoanSchedule.h"
#include "core/LoanSolve.h"
#include "widgets/DialogHost.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class QuietTape : public TapeSink
{
public:
    bool AppendTapeLine(const std::string &) override { return true; }
    void RemoveLastTapeLine() override { }
};

class BenchHost : public DialogHost
{
public:
    TapeSink &Tape() override { return tape; }
    void ShowButtonHelp(const std::string &) override { }
    char DecimalChar() const override { return '.'; }
    CurrencyFactorTable &CurrencyFactors() override { return factors; }
    std::string ProgramDir() const override { return "."; }
    Settings &SettingsFile() override
    {
        if (!settings)
            settings = std::make_unique<Settings>(".");
        return *settings;
    }
    std::string TapeFilePath() const override { return "CALCULAT.TXT"; }
    bool PrintLinesToTapeFile(const std::vector<std::string> &) override { return true; }

    QuietTape tape;
    CurrencyFactorTable factors {};
    std::unique_ptr<Settings> settings;
};

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Report(const char *what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %7.2f ms   worst %7.2f ms   (%zu runs)\n", what, ms[ms.size() / 2],
        ms.back(), ms.size());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    LoanInput in;
    in.selected = LoanItem::Payment;
    in.principal = "250000";
    in.rate = "7.25";
    in.down = "0";
    in.periodIndex = 2; // Day (365)
    in.periods = 5000;
    const LoanOutcome solved = SolveLoan(in);
    if (!solved.terms) {
        std::fprintf(stderr, "the loan did not solve\n");
        return 1;
    }

    // Small extra payments, so that the schedule keeps most of its 5000 rows.
    ScheduleOptions whatIf;
    whatIf.extraEvery = 1;
    whatIf.extraOnce = 100000;
    whatIf.extraAt = 12;
    whatIf.firstDate = CivilDate { 2027, 1, 31 };

    BenchHost host;
    std::vector<double> open, openWhatIf, scroll;
    int pages = 0;
    std::size_t whatIfRows = 0;
    // The schedule worked out and its window shown and painted once: what a user waits for.
    auto openSchedule = [&](const ScheduleOptions &options) -> std::unique_ptr<TScheduleForm> {
        ScheduleResult result = MakeLoanSchedule(*solved.terms, options);
        auto form =
            std::make_unique<TScheduleForm>(host, *solved.terms, std::move(*result.schedule));
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            return nullptr;
        form->repaint();
        QCoreApplication::processEvents();
        return form;
    };
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point start = Clock::now();
        const std::unique_ptr<TScheduleForm> form = openSchedule(whatIf);
        if (!form)
            return 1;
        openWhatIf.push_back(Ms(Clock::now() - start));
        whatIfRows = form->Schedule().rows.size();
    }
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point start = Clock::now();
        const std::unique_ptr<TScheduleForm> form = openSchedule(ScheduleOptions {});
        if (!form)
            return 1;
        open.push_back(Ms(Clock::now() - start));

        auto *table = form->findChild<QTableView *>("ScheduleTable");
        QScrollBar *bar = table->verticalScrollBar();
        const Clock::time_point scrolled = Clock::now();
        pages = 0;
        while (bar->value() < bar->maximum()) {
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            table->viewport()->repaint();
            ++pages;
        }
        scroll.push_back(Ms(Clock::now() - scrolled) / std::max(pages, 1));
    }
    Report("open 5000-payment schedule (to first paint)", open);
    Report("  with extra payments and dates", openWhatIf);
    std::printf("(%zu rows with the extra payments)\n", whatIfRows);
    Report("scroll one page and paint it", scroll);
    std::printf("(%d pages from top to bottom)\n", pages);
    return 0;
}
