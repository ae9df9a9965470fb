// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TapeJournal.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Keeps the tape in its journal. The window hands it each line appended or removed; a thread
// of its own writes them in batches and syncs them to the disk, so no key press waits for the
// disk and a line shown for a moment is on the disk within kBatchWindow and one sync.
class TapeKeeper : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kBatchWindow { 200 };

    // Takes over an open journal whose contents have been read.
    explicit TapeKeeper(std::unique_ptr<TapeJournalFile> file, QObject *parent = nullptr);
    // Writes and syncs what is still waiting.
    ~TapeKeeper() override;

    const std::string &Path() const { return file->Path(); }

    void Append(const std::string &line);
    void RemoveLast();
    // The journal becomes these lines (none: CT), before any record handed over later.
    void Rewrite(std::vector<std::string> lines);
    // Stops the thread, dropping what waits, and removes the journal.
    void Delete();
    // Waits until everything handed over is on the disk (or has failed).
    void Flush();

signals:
    // Once, from the writing thread, at the first write that failed; nothing is written after.
    void Failed(const QString &reason);

private:
    void Run();
    void Hand(std::string record);

    std::unique_ptr<TapeJournalFile> file;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::string pending;
    std::size_t pendingCount = 0;
    std::optional<std::vector<std::string>> pendingRewrite;
    std::uint64_t handed = 0; // batches handed over
    std::uint64_t written = 0; // batches written (or dropped after a failure)
    bool stop = false;
    bool flushWanted = false;
    bool failed = false;
    std::thread thread;
};
