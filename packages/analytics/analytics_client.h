#pragma once
// The analytics client the game reports to: named events with one string parameter or none, kept
// in order in analytics.db in the data folder, with a log level and an asynchronous dependency
// check whose continuation runs on a worker thread. Every call is safe from any thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "packages/analytics/dependency_status.h"
#include "packages/analytics/event_store.h"

namespace pkg {

// The client's default app, handed to the continuation of the dependency check.
struct AnalyticsApp {
    std::string name = "[DEFAULT]";
};

class AnalyticsClient : public md::Subsystem {
public:
    struct Options {
        std::filesystem::path folder;  // empty: events are kept in memory only
        // Deterministic runs (headless, offscreen): the caller of the check waits for the worker,
        // so its log lines and events land at the same moment in every run.
        bool waitForCheck = false;
        // For tests: the status the check reports, whatever the store says.
        std::optional<DependencyStatus> forcedStatus;
    };
    using Clock = std::function<double()>;

    AnalyticsClient(Options options, md::Log& log, Clock clock);
    ~AnalyticsClient() override;

    void logEvent(std::string_view name);
    void logEvent(std::string_view name, std::string_view parameter, std::string_view value);

    // Checks (and, where it can, repairs) what the client needs, on a worker thread, and calls
    // `continuation` there with the outcome: available when the store opens and takes writes.
    void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    // Waits for every check started so far.
    void waitForWorkers();

    const AnalyticsApp& defaultInstance() const { return app_; }
    void setLogLevel(AnalyticsLogLevel level);
    AnalyticsLogLevel logLevel() const;

    // While suspended (a replay plays a run again) events are dropped: the run was counted once.
    void setSuspended(bool on);

    // Every event logged so far, oldest first.
    std::vector<AnalyticsEvent> events() const;

private:
    void append(AnalyticsEvent e);
    DependencyStatus check();

    Options options_;
    md::Log& log_;
    Clock clock_;
    AnalyticsApp app_;
    mutable std::mutex mutex_;
    std::unique_ptr<EventStore> store_;
    DependencyStatus openProblem_ = DependencyStatus::Available;
    std::vector<AnalyticsEvent> memory_;  // when there is no store, or it stopped taking writes
    long long nextSeq_ = 1;
    AnalyticsLogLevel level_ = AnalyticsLogLevel::Info;
    bool fileWritesStopped_ = false;
    bool suspended_ = false;
    std::mutex workersMutex_;
    std::vector<std::thread> workers_;
};

// The engine's analytics client, or null when none is installed.
AnalyticsClient* analyticsOf(md::Engine& engine);

}  // namespace pkg
