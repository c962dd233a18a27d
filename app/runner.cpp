#include "app/runner.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include "app/data_folder.h"
#include "app/frame_times.h"
#include "app/pointer_driver.h"
#include "app/timeline.h"
#include "app/window_frontend.h"
#include "engine/core/engine.h"
#include "engine/graphics/graphics.h"
#include "engine/registry/registry.h"
#include "engine/scene/content_check.h"
#include "engine/scene/content_library.h"
#include "engine/scene/state_dump.h"
#include "engine/setup/engine_setup.h"
#include "game/common/register_game.h"
#include "packages/common/packages_setup.h"

namespace app {
namespace {

void say(const std::string& line) { std::fprintf(stderr, "missiondrive: %s\n", line.c_str()); }

// One run of the game with its services, wired together in the order they depend on.
class Session {
public:
    explicit Session(const Options& o) : options_(o) {}

    int run() {
        if (options_.input) {
            timeline_ = readTimeline(*options_.input);
            if (!timeline_.error.empty()) return bad(timeline_.error);
        }
        std::filesystem::path data = dataFolder(options_.dataDir);
        std::error_code ec;
        std::filesystem::create_directories(data, ec);
        if (ec) return bad("cannot create the data folder " + data.string() + ": " + ec.message());
        if (!openLogs(data)) return exit_status::kBadInput;
        if (options_.frameTimes)
            if (std::string problem = frameTimes_.open(*options_.frameTimes); !problem.empty()) return bad(problem);
        if (!options_.headless) {
            frontend_ = WindowFrontend::open(options_, say);
            if (!frontend_) return exit_status::kFailure;
        }

        game::registerAll(registry_);
        platform_ = frontend_ ? frontend_->makePlatform(log_) : std::make_unique<md::Platform>(log_);
        platform_->setDataFolder(data);
        md::EngineConfig config;
        config.registry = &registry_;
        config.log = &log_;
        config.platform = platform_.get();
        config.settings = md::Settings::open(data, log_);
        config.contentFolder = contentFolder(options_.content);
        config.seed = options_.seed ? *options_.seed : std::random_device{}();
        engine_ = std::make_unique<md::Engine>(std::move(config));
        md::installSubsystems(*engine_);
        if (frontend_ && !frontend_->installRenderer(*engine_)) return exit_status::kFailure;
        pkg::installPackageSubsystems(*engine_, {data, options_.headless || options_.offscreen, std::nullopt});
        if (!engine_->contentErrors().empty()) return contentFailure();

        std::string first = firstScene();
        if (first.empty()) return exit_status::kBadInput;
        if (!engine_->loadSceneNow(first)) return contentFailure();
        int status = loop();
        finish();
        return status;
    }

private:
    int bad(const std::string& message) {
        say(message);
        return exit_status::kBadInput;
    }

    // The engine has written each content error to the log, and so to stderr, already.
    int contentFailure() { return exit_status::kBadInput; }

    bool openLogs(const std::filesystem::path& data) {
        auto sink = std::make_unique<md::StreamSink>(stderr, md::LogLevel::Info);
        log_.addSink(std::move(sink));
        if (auto file = md::StreamSink::openFile((data / "log.txt").string())) log_.addSink(std::move(file));
        if (options_.log) {
            auto file = md::StreamSink::openFile(*options_.log);
            if (!file) {
                say("cannot write the log file " + *options_.log);
                return false;
            }
            log_.addSink(std::move(file));
        }
        // Frame time, not the wall clock, so that a run repeats byte for byte.
        log_.setClock([this] { return frameTime_.load(); });
        return true;
    }

    std::string firstScene() {
        const auto& list = engine_->content()->buildList();
        if (options_.scene) return *options_.scene;
        size_t index = options_.buildIndex ? static_cast<size_t>(*options_.buildIndex) : 0;
        if (index >= list.size()) {
            say("no scene at build index " + std::to_string(index) + " (the build list has " +
                std::to_string(list.size()) + ")");
            return {};
        }
        return list[index];
    }

    int loop() {
        const double dt = options_.dt;
        // A window runs on the wall clock; headless and offscreen runs on whole frames of --dt.
        const bool realTime = frontend_ && !frontend_->offscreen();
        double previousEnd = 0;
        size_t next = 0;
        bool quit = false;
        for (uint64_t frame = 1; !quit; ++frame) {
            double frameEnd = realTime ? frontend_->secondsSinceStart() : static_cast<double>(frame) * dt;
            if (options_.seconds && frameEnd > *options_.seconds + dt * 0.5) break;
            frameTime_ = frameEnd;
            while (next < timeline_.events.size() && timeline_.events[next].time <= frameEnd + 1e-9)
                quit = apply(timeline_.events[next++]) || quit;
            if (!inputError_.empty()) return bad(inputError_);
            if (frontend_ && !frontend_->pumpEvents(*engine_)) quit = true;
            frameTimes_.frameStarted();
            engine_->tick(static_cast<float>(realTime ? frameEnd - previousEnd : dt));
            frameTimes_.frameEnded();
            previousEnd = frameEnd;
            if (pointers_) pointers_->afterFrame();
            if (!engine_->contentErrors().empty()) return contentFailure();
            if (engine_->platform().quitRequested()) quit = true;
            if (realTime) frontend_->pace();
        }
        return exit_status::kOk;
    }

    // Returns true for the timeline's quit.
    bool apply(const TimelineEvent& e) {
        using Kind = TimelineEvent::Kind;
        switch (e.kind) {
            case Kind::KeyDown: engine_->input().queueKey(e.key, true); break;
            case Kind::KeyUp: engine_->input().queueKey(e.key, false); break;
            case Kind::Tilt: engine_->input().setAcceleration(e.tilt); break;
            // Without a renderer this logs that the screenshot was skipped.
            case Kind::Screenshot: md::captureScreenshot(*engine_, e.element); break;
            case Kind::Quit: return true;
            case Kind::Click:
            case Kind::Press:
            case Kind::Release: pointerEvent(e); break;
        }
        return false;
    }

    // Goes through the UI's hit test; an element that is not there stops the run.
    void pointerEvent(const TimelineEvent& e) {
        if (!pointers_) pointers_ = std::make_unique<PointerDriver>(*engine_);
        std::string problem = pointers_->apply(e);
        if (!problem.empty() && inputError_.empty())
            inputError_ = *options_.input + ":" + std::to_string(e.line) + ": " + problem;
    }

    void finish() {
        if (options_.dump) {
            std::ofstream out(*options_.dump);
            out << md::dumpState(*engine_).dump(1) << "\n";
            if (!out) say("cannot write the dump " + *options_.dump);
        }
        if (frameTimes_.active() && !frameTimes_.write()) say("cannot write the frame times " + *options_.frameTimes);
        engine_->shutdown();
    }

    const Options& options_;
    Timeline timeline_;
    md::Log log_;
    md::Registry registry_;
    std::unique_ptr<WindowFrontend> frontend_;  // outlives the engine: the renderer needs its GL context
    std::unique_ptr<md::Platform> platform_;
    std::unique_ptr<md::Engine> engine_;
    std::unique_ptr<PointerDriver> pointers_;  // made at the first pointer event
    std::string inputError_;                   // a timeline event that cannot be played
    FrameTimes frameTimes_;
    std::atomic<double> frameTime_{0};  // read by the log's clock, also from worker threads
};

}  // namespace

int run(const Options& options) { return Session(options).run(); }

int checkContent(const Options& options) {
    md::Log log;
    md::Registry registry;
    game::registerAll(registry);
    md::Platform platform(log);
    md::EngineConfig config;
    config.registry = &registry;
    config.log = &log;
    config.platform = &platform;
    config.contentFolder = contentFolder(options.content);
    md::Engine engine(std::move(config));
    md::ContentReport report = md::checkContent(engine);
    for (auto& e : report.errors) std::fprintf(stderr, "%s\n", e.toString().c_str());
    if (!report.errors.empty()) {
        std::fprintf(stderr, "missiondrive: %zu content errors\n", report.errors.size());
        return exit_status::kBadInput;
    }
    std::printf("content ok: %d scenes, %d templates\n", report.scenes, report.templates);
    return exit_status::kOk;
}

}  // namespace app
