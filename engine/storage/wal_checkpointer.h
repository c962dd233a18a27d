#pragma once
// Moves a WAL database's checkpoints off the thread that writes. SQLite's own checkpoint runs
// inside the committing call about every thousand writes and takes tens of milliseconds, longer
// than a frame; here the writer's connection has it turned off, and a worker with a connection of
// its own copies the journal into the database after every batch of commits. A passive
// checkpoint takes no lock a writer waits for, so commits go on meanwhile, in their order; the
// journal is never lost, only copied, and the last connection to close folds in what is left.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace md {

class SqliteConnection;

class WalCheckpointer {
public:
    // Commits between two checkpoints: the journal stays near a megabyte.
    static constexpr int kCommitsPerCheckpoint = 200;
    static constexpr std::chrono::milliseconds kRetryPause{5};

    explicit WalCheckpointer(std::filesystem::path file);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Called by the writer after each commit; wakes the worker once a batch is complete.
    void noteCommit();
    // For tests and shutdown: how many checkpoints have run.
    int checkpointsRun() const;
    // False when the worker's connection could not be opened: the writer then keeps SQLite's own
    // checkpoints (restoreAutoCheckpoint), a stall now and then being better than a journal
    // growing without end.
    bool running() const { return worker_.joinable(); }

private:
    void run(SqliteConnection& db);

    std::filesystem::path file_;
    int commitsSinceCheckpoint_ = 0;  // the writer's own count: no lock per commit
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool pending_ = false;
    bool stopping_ = false;
    int checkpoints_ = 0;
    std::thread worker_;
};

}  // namespace md
