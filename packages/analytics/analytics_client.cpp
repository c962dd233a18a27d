/*
 * Sends events to the SQLite store, or to a list in memory when there is no store or a write has
 * failed. Both logging calls end in append, and events() joins the two places again. One mutex
 * guards the store, the list and the flags, since the store does no locking of its own. The
 * dependency check runs on worker threads that use this object, so the destructor joins them
 * first.
 */
#include "packages/analytics/analytics_client.h"

namespace pkg {

const char* dependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

AnalyticsClient::AnalyticsClient(Options options, md::Log& log, Clock clock)
    : options_(std::move(options)), log_(log), clock_(std::move(clock)) {
    // Opened in the body, not the initialiser list: openProblem_ is declared after store_, so its
    // default would overwrite the outcome that open reports through it.
    if (!options_.folder.empty()) store_ = EventStore::open(options_.folder, log_, openProblem_);
}

AnalyticsClient::~AnalyticsClient() { waitForWorkers(); }

void AnalyticsClient::logEvent(std::string_view name) {
    append({0, clock_(), std::string(name), std::nullopt, std::nullopt});
}

void AnalyticsClient::logEvent(std::string_view name, std::string_view parameter, std::string_view value) {
    append({0, clock_(), std::string(name), std::string(parameter), std::string(value)});
}

void AnalyticsClient::setSuspended(bool on) {
    std::lock_guard lock(mutex_);
    suspended_ = on;
}

void AnalyticsClient::append(AnalyticsEvent e) {
    std::lock_guard lock(mutex_);
    // Dropped before a number is taken, so a suspended stretch leaves no gap in nextSeq_.
    if (suspended_) return;
    e.seq = nextSeq_++;
    if (level_ <= AnalyticsLogLevel::Debug)
        log_.debug("analytics: " + e.name + (e.param ? " " + *e.param + "=" + e.value.value_or("") : std::string()));
    // Once one event has missed the file, the later ones stay in memory behind it: written on,
    // they would land in the file before it and the order would be lost.
    if (store_ && !fileWritesStopped_) {
        std::string error;
        if (store_->append(e, error)) return;
        log_.error("analytics: an event could not be written (" + error + "); keeping events in memory");
        fileWritesStopped_ = true;
    }
    memory_.push_back(std::move(e));
}

std::vector<AnalyticsEvent> AnalyticsClient::events() const {
    std::lock_guard lock(mutex_);
    std::vector<AnalyticsEvent> all = store_ ? store_->readAll() : std::vector<AnalyticsEvent>{};
    // Memory goes last because nothing reaches the file after the first failed write. If the third
    // of four events fails, the file gives the first two and memory the other two.
    all.insert(all.end(), memory_.begin(), memory_.end());
    return all;
}

void AnalyticsClient::setLogLevel(AnalyticsLogLevel level) {
    std::lock_guard lock(mutex_);
    level_ = level;
}

AnalyticsLogLevel AnalyticsClient::logLevel() const {
    std::lock_guard lock(mutex_);
    return level_;
}

DependencyStatus AnalyticsClient::check() {
    if (options_.forcedStatus) return *options_.forcedStatus;
    std::lock_guard lock(mutex_);
    if (options_.folder.empty()) return DependencyStatus::Available;  // memory always takes events
    if (!store_) return openProblem_;
    return store_->writable() ? DependencyStatus::Available : DependencyStatus::UnavailablePermission;
}

void AnalyticsClient::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    // check() has released mutex_ by the time the continuation runs, so the continuation may
    // itself log events or change the level.
    std::thread worker([this, continuation = std::move(continuation)] { continuation(check()); });
    if (options_.waitForCheck) {
        worker.join();
        return;
    }
    std::lock_guard lock(workersMutex_);
    workers_.push_back(std::move(worker));
}

void AnalyticsClient::waitForWorkers() {
    std::vector<std::thread> running;
    {
        std::lock_guard lock(workersMutex_);
        // Swapped out so that the joins run without workersMutex_: a continuation that starts
        // another check needs that lock, and joining it while holding the lock would deadlock.
        running.swap(workers_);
    }
    for (auto& t : running) t.join();
}

AnalyticsClient* analyticsOf(md::Engine& engine) { return engine.subsystem<AnalyticsClient>(); }

}  // namespace pkg
