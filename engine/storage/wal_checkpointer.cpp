#include "engine/storage/wal_checkpointer.h"

#include "engine/storage/sqlite_connection.h"

#include <memory>

namespace md {

WalCheckpointer::WalCheckpointer(std::filesystem::path file) : file_(std::move(file)) {
    // Opened here, while the writer knows the file is there: opened later on the worker, it could
    // create a new file where the old one was just removed.
    auto db = std::make_unique<SqliteConnection>(file_);
    if (db->openResult() != SQLITE_OK) return;
    // It must not checkpoint on close: the writer's connection, closing last, does that once
    // with everything committed.
    db->setCheckpointOnClose(false);
    db->disableAutoCheckpoint();
    // A connection sees the journal only once it has read the database; until then a checkpoint
    // finds nothing to do.
    db->exec("PRAGMA schema_version");
    worker_ = std::thread([this, db = std::move(db)] { run(*db); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
}

void WalCheckpointer::noteCommit() {
    if (++commitsSinceCheckpoint_ < kCommitsPerCheckpoint) return;
    commitsSinceCheckpoint_ = 0;
    {
        std::lock_guard lock(mutex_);
        pending_ = true;
    }
    wake_.notify_one();
}

int WalCheckpointer::checkpointsRun() const {
    std::lock_guard lock(mutex_);
    return checkpoints_;
}

void WalCheckpointer::run(SqliteConnection& db) {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        // Until the journal is copied in full: the writer starts it over only then. Commits that
        // come meanwhile leave frames behind, so try again after a short pause.
        for (bool done = false; !done && !stopping_;) {
            pending_ = false;
            lock.unlock();
            done = db.checkpointPassive();
            lock.lock();
            ++checkpoints_;
            if (!done) wake_.wait_for(lock, kRetryPause, [this] { return stopping_; });
        }
        if (stopping_) return;
    }
}

}  // namespace md
