// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/TapeKeeper.h"

#include <utility>

// Gathers tape changes under a mutex and writes them to the journal from one thread. Callers add
// to pending or pendingRewrite and raise handed; Run takes all of it at once, releases the lock
// for the disk work, then sets written to the count it took and wakes Flush.
TapeKeeper::TapeKeeper(std::unique_ptr<TapeJournalFile> journal, QObject *parent)
    : QObject(parent)
    , file(std::move(journal))
{
    thread = std::thread([this] { Run(); });
}

TapeKeeper::~TapeKeeper()
{
    {
        std::lock_guard lock(mutex);
        // What waits is kept: Run skips the batch delay, writes it, and ends once written equals
        // handed.
        stop = true;
    }
    wake.notify_one();
    if (thread.joinable())
        thread.join();
}

void TapeKeeper::Hand(std::string record)
{
    {
        std::lock_guard lock(mutex);
        // A refused record does not raise handed, so Flush never waits for it.
        if (failed || stop)
            return;
        pending += record;
        ++pendingCount;
        ++handed;
    }
    wake.notify_one();
}

void TapeKeeper::Append(const std::string &line) { Hand(AppendRecord(line)); }

void TapeKeeper::RemoveLast() { Hand(RemoveRecord()); }

void TapeKeeper::Rewrite(std::vector<std::string> lines)
{
    {
        std::lock_guard lock(mutex);
        if (failed || stop)
            return;
        // Whatever waits is older than the new contents.
        pending.clear();
        pendingCount = 0;
        pendingRewrite = std::move(lines);
        ++handed;
    }
    wake.notify_one();
}

void TapeKeeper::Flush()
{
    std::unique_lock lock(mutex);
    // Records handed over during the wait do not lengthen it.
    const std::uint64_t target = handed;
    flushWanted = true;
    wake.notify_one();
    done.wait(lock, [&] { return written >= target; });
    flushWanted = false;
}

void TapeKeeper::Delete()
{
    {
        std::lock_guard lock(mutex);
        stop = true;
        pending.clear();
        pendingCount = 0;
        pendingRewrite.reset();
    }
    wake.notify_one();
    if (thread.joinable())
        thread.join();
    // Only after the join, when the thread can no longer be using the file.
    file->Delete();
}

void TapeKeeper::Run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stop || handed != written; });
        if (handed == written)
            break;
        // Lines typed in quick succession go to the disk together.
        if (!stop && !flushWanted)
            wake.wait_for(lock, kBatchWindow, [&] { return stop || flushWanted; });
        std::optional<std::vector<std::string>> rewrite = std::exchange(pendingRewrite, {});
        std::string bytes = std::exchange(pending, {});
        const std::size_t count = std::exchange(pendingCount, 0);
        const std::uint64_t batch = handed;
        // Changes queued while a write was failing are dropped but still counted as written, or
        // Flush would wait forever.
        const bool skip = failed;
        lock.unlock();

        TapeJournalFile::Fault fault;
        if (!skip) {
            if (rewrite)
                fault = file->Rewrite(*rewrite);
            // After the rewrite, because Rewrite clears pending and so these records are newer.
            if (!fault && !bytes.empty())
                fault = file->Append(bytes, count);
            if (!fault && (!rewrite || !bytes.empty()))
                fault = file->Sync();
            if (!fault && file->Records() > kKeptTapeLines + kJournalSlack)
                fault = file->Rewrite(file->Read().lines);
            if (fault)
                emit Failed(QString::fromLocal8Bit(fault->c_str()));
        }

        lock.lock();
        if (fault)
            failed = true;
        written = batch;
        done.notify_all();
    }
}
