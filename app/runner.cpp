#include "app/runner.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include "app/data_folder.h"
#include "app/frame_times.h"
#include "app/map_view.h"
#include "app/pointer_driver.h"
#include "app/replay_file.h"
#include "app/replay_recorder.h"
#include "app/scene_cue.h"
#include "app/timeline.h"
#include "app/version.h"
#include "app/window_frontend.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/graphics/graphics.h"
#include "engine/registry/registry.h"
#include "engine/scene/content_check.h"
#include "engine/scene/content_library.h"
#include "engine/scene/state_dump.h"
#include "engine/setup/engine_setup.h"
#include "game/register_game.h"
#include "packages/analytics/analytics_client.h"
#include "packages/common/packages_setup.h"
#include "packages/crossinput/cross_input.h"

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
        // A map run draws only its map, with a context of its own: no window, no renderer.
        if (!options_.headless && !options_.map) {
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
        // A replay from the command line leaves the player's settings and figures alone.
        config.settings = options_.replay ? md::Settings::inMemory() : md::Settings::open(data, log_);
        config.contentFolder = contentFolder(options_.content);
        config.seed = options_.seed ? *options_.seed : std::random_device{}();
        engine_ = std::make_unique<md::Engine>(std::move(config));
        md::installSubsystems(*engine_);
        if (frontend_ && !frontend_->installRenderer(*engine_)) return exit_status::kFailure;
        pkg::installPackageSubsystems(*engine_,
                                      {options_.replay ? std::filesystem::path() : data,
                                       options_.headless || options_.offscreen || options_.map, std::nullopt});
        // Runs on frame time open no sound device: they mix in memory, unheard.
        md::AudioSystem::install(
            *engine_, frontend_ && !frontend_->offscreen() ? md::AudioOutput::Device : md::AudioOutput::Memory);
        // Before the recorder: a section's fresh start must come before the level's seed is drawn.
        auto cue = std::make_unique<SceneCue>(*engine_);
        cue_ = cue.get();
        engine_->addSubsystem(std::move(cue));
        awaitNextSection();
        auto recorder = std::make_unique<ReplayRecorder>(*engine_, data / "replays");
        recorder_ = recorder.get();
        engine_->addSubsystem(std::move(recorder));
        if (!engine_->contentErrors().empty()) return contentFailure();
        if (std::string problem = unknownSectionScene(); !problem.empty()) return bad(problem);

        if (options_.replay) {
            std::string problem = startPlayback(*options_.replay);
            if (!problem.empty()) return engine_->contentErrors().empty() ? bad(problem) : contentFailure();
        } else {
            std::string first = firstScene();
            if (first.empty()) return exit_status::kBadInput;
            if (!engine_->loadSceneNow(first)) return contentFailure();
        }
        // A first section on the first scene counts from the run's start.
        if (cue_->takeStarted())
            if (std::string problem = enterNextSection(0, 0, 0); !problem.empty()) return bad(problem);
        int status = loop();
        return finish(status);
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

    // A section that waits for a scene the content does not have would wait out the run and play
    // none of its events: that is the timeline's mistake, said with its line.
    std::string unknownSectionScene() const {
        for (const TimelineSection& s : timeline_.sections) {
            std::error_code ec;
            if (!s.scene.empty() && !std::filesystem::is_regular_file(engine_->content()->scenePath(s.scene), ec))
                return *options_.input + ":" + std::to_string(s.line) + ": unknown scene \"" + s.scene + "\"";
        }
        return {};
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
            // A replay plays its recorded frame times; a window's frames take what the clock says.
            float tick = playback_ ? playback_->nextFrameTime() : static_cast<float>(dt);
            double frameEnd = realTime    ? frontend_->secondsSinceStart()
                              : playback_ ? previousEnd + tick
                                          : static_cast<double>(frame) * dt;
            if (realTime && !playback_) tick = static_cast<float>(frameEnd - previousEnd);
            if (options_.seconds && frameEnd > *options_.seconds + dt * 0.5) break;
            frameTime_ = frameEnd;
            recorder_->beginFrame(tick);
            // On whole frames, a section's time is counted in frames as a run's is, to the same bits.
            const double sectionTime = realTime || playback_ ? frameEnd - sectionStartSeconds_
                                                             : static_cast<double>(frame - sectionStartFrame_) * dt;
            while (next < timeline_.events.size() && timeline_.events[next].section == section_ &&
                   timeline_.events[next].time <= sectionTime + 1e-9)
                quit = apply(timeline_.events[next++]) || quit;
            if (playback_) playback_->applyDue(*this);
            else holdTimelineAxes();
            if (!inputError_.empty()) return bad(inputError_);
            if (frontend_ && !frontend_->pumpEvents(*engine_, !playback_)) quit = true;
            if (frontend_ && !playback_) recorder_->controllerAxes(frontend_->controllerAxes());
            frameTimes_.frameStarted();
            engine_->tick(tick);
            frameTimes_.frameEnded();
            previousEnd = frameEnd;
            if (cue_->takeStarted())
                if (std::string problem = enterNextSection(next, frame, frameEnd); !problem.empty())
                    return bad(problem);
            if (pointers_) pointers_->afterFrame();
            if (!engine_->contentErrors().empty()) return contentFailure();
            if (engine_->platform().quitRequested()) quit = true;
            // A press of "Watch replay" that a replay plays again belongs to the run, not to now.
            const bool asked = engine_->platform().takeReplayRequest() && !playback_;
            if (playback_ && playback_->ended()) quit = endPlayback() || quit;
            if (asked) {
                std::string problem = watchReplay();
                if (!problem.empty()) engine_->log().warning(problem);
                if (!engine_->contentErrors().empty()) return contentFailure();
            }
            if (realTime) frontend_->pace();
            if (options_.map && !options_.seconds && timeline_.events.empty()) break;  // the scene as it starts
        }
        return exit_status::kOk;
    }

    // A replay being played: its events in order, its frame times, the axes it holds.
    class Playback {
    public:
        Playback(Replay replay, pkg::CrossInput::Source source) : replay_(std::move(replay)), source_(source) {}

        // The frame time of the coming frame: the last `frame` event at or before its start.
        float nextFrameTime() {
            const auto& events = replay_.timeline.events;
            while (next_ < events.size() && events[next_].kind == TimelineEvent::Kind::Frame &&
                   events[next_].time <= time_ + 1e-9)
                dt_ = static_cast<float>(events[next_++].value);
            return dt_;
        }
        // The events of the coming frame, before it runs.
        void applyDue(Session& session) {
            time_ += dt_;
            const auto& events = replay_.timeline.events;
            while (next_ < events.size() && events[next_].time <= time_ + 1e-9) {
                const TimelineEvent& e = events[next_];
                if (e.kind == TimelineEvent::Kind::Frame) break;  // the next frame's time
                ++next_;
                if (e.kind == TimelineEvent::Kind::End) ended_ = true;
                else if (e.kind == TimelineEvent::Kind::Axis) axes_[e.axis] = static_cast<float>(e.value);
                else session.applyInput(e);
            }
            // Held again every frame, as the controller holds them.
            auto& cross = pkg::CrossInput::of(*session.engine_);
            for (auto& [name, value] : axes_) {
                if (value != 0) cross.holdAxis(name, source_, value);
                else cross.releaseAxis(name, source_);
            }
        }
        bool ended() const { return ended_ || next_ >= replay_.timeline.events.size(); }
        void releaseAxes(pkg::CrossInput& cross) {
            for (auto& [name, value] : axes_) cross.releaseAxis(name, source_);
        }
        const std::string& file() const { return file_; }
        void setFile(std::string f) { file_ = std::move(f); }

    private:
        Replay replay_;
        pkg::CrossInput::Source source_;
        std::string file_;
        size_t next_ = 0;
        double time_ = 0;  // seconds since the level's start at the end of the frame played
        float dt_ = 1.0f / 60;
        bool ended_ = false;
        std::map<std::string, float> axes_;
    };

    // Starts the replay in `file`; what keeps it from playing, or "".
    std::string startPlayback(const std::string& file) {
        Replay replay = readReplay(file, kGameVersion);
        if (!replay.error.empty()) return replay.error;
        const ReplayHeader h = replay.header;
        if (engine_->content()->buildIndexOf(h.level) != h.buildIndex)
            return file + ": the level " + h.level + " is not at build index " + std::to_string(h.buildIndex) +
                   " in this game's build list";
        // What the level reads as it starts, as it was then.
        for (auto& [key, value] : h.settings) engine_->settings().setString(key, value);
        if (auto* analytics = pkg::analyticsOf(*engine_)) analytics->setSuspended(true);
        recorder_->expectReplay(h);
        auto& cross = pkg::CrossInput::of(*engine_);
        playback_ = std::make_unique<Playback>(std::move(replay), cross.newSource());
        playback_->setFile(file);
        lastReplay_ = file;
        engine_->log().info("replay of " + h.level + " starts");
        if (!engine_->loadSceneNow(h.level)) {
            playback_.reset();
            return "the replay's level " + h.level + " did not load";
        }
        return {};
    }

    // The replay has played its last frame. Returns true when the run ends with it (a replay
    // from the command line without a window or a timeline); otherwise the player goes on.
    bool endPlayback() {
        playback_->releaseAxes(pkg::CrossInput::of(*engine_));
        playback_.reset();
        if (auto* analytics = pkg::analyticsOf(*engine_)) analytics->setSuspended(false);
        engine_->log().info("replay ends");
        const bool window = frontend_ && !frontend_->offscreen();
        return options_.replay && !options_.input && !window;
    }

    // "Watch replay": the level run now being recorded ends here and plays again; after a
    // replay, the same replay again.
    std::string watchReplay() {
        if (auto file = recorder_->finish()) lastReplay_ = file->string();
        if (lastReplay_.empty()) return "there is no level run to replay";
        return startPlayback(lastReplay_);
    }

    // The awaited scene has started at the end of `frame`: the next section's times count from
    // there. Events of the section before still waiting (from `next`) are an error.
    std::string enterNextSection(size_t next, uint64_t frame, double seconds) {
        if (next < timeline_.events.size() && timeline_.events[next].section == section_)
            return *options_.input + ":" + std::to_string(timeline_.events[next].line) + ": the scene " +
                   timeline_.sections[section_ + 1].scene + " started before this event's time";
        ++section_;
        sectionStartFrame_ = frame;
        sectionStartSeconds_ = seconds;
        awaitNextSection();
        return {};
    }

    // The scene start the timeline's next section waits for, if it has one.
    void awaitNextSection() {
        if (section_ + 1 >= timeline_.sections.size()) return;
        const TimelineSection& s = timeline_.sections[section_ + 1];
        cue_->expect(s.scene, s.seed);
    }

    // Returns true for the timeline's quit. While a replay plays, the timeline's own input waits.
    bool apply(const TimelineEvent& e) {
        using Kind = TimelineEvent::Kind;
        switch (e.kind) {
            // Without a renderer this logs that the screenshot was skipped.
            case Kind::Screenshot: md::captureScreenshot(*engine_, e.element); return false;
            case Kind::Quit: return true;
            case Kind::Frame:
            case Kind::End:
                engine_->log().warning(*options_.input + ":" + std::to_string(e.line) + ": only a replay sets frames");
                return false;
            default: break;
        }
        if (playback_) {
            engine_->log().warning(*options_.input + ":" + std::to_string(e.line) + ": left out, a replay plays");
            return false;
        }
        if (e.kind == Kind::Click || e.kind == Kind::Press || e.kind == Kind::Release || e.kind == Kind::Drag)
            pointerEvent(e);
        else if (e.kind == Kind::Axis) holdTimelineAxis(e);
        else applyInput(e);
        return false;
    }

    // The device input of a timeline or replay event.
    void applyInput(const TimelineEvent& e) {
        using Kind = TimelineEvent::Kind;
        md::Input& in = engine_->input();
        const md::Platform& p = engine_->platform();
        auto screen = [&] {
            return md::Vec2{static_cast<float>(e.x * p.screenWidth()), static_cast<float>(e.y * p.screenHeight())};
        };
        switch (e.kind) {
            case Kind::KeyDown: in.queueKey(e.key, true); break;
            case Kind::KeyUp: in.queueKey(e.key, false); break;
            case Kind::Tilt: in.setAcceleration(e.tilt); break;
            case Kind::FocusLost:
                // As the window does: what is held goes up, as nothing reaches the game meanwhile.
                // (A replay carries those key-ups itself.)
                if (!playback_) in.releaseAll();
                in.queueFocus(false);
                break;
            case Kind::FocusGained: in.queueFocus(true); break;
            case Kind::Touch: in.queueTouch(e.id, e.phase, screen()); break;
            case Kind::MouseMove: in.queueMouseMove(screen()); break;
            case Kind::MouseButton: in.queueMouseButton(e.id, e.down); break;
            default: break;
        }
    }

    // A timeline's `axis` event: held until the timeline lets go (0), as a controller holds it.
    void holdTimelineAxis(const TimelineEvent& e) {
        auto& cross = pkg::CrossInput::of(*engine_);
        if (!timelineAxes_) timelineAxes_ = cross.newSource();
        timelineAxisValues_[e.axis] = static_cast<float>(e.value);
        if (e.value == 0) cross.releaseAxis(e.axis, *timelineAxes_);
    }
    // Held again every frame: an on-screen control's return to neutral drops every hold.
    void holdTimelineAxes() {
        if (!timelineAxes_) return;
        auto& cross = pkg::CrossInput::of(*engine_);
        for (auto& [name, value] : timelineAxisValues_)
            if (value != 0) cross.holdAxis(name, *timelineAxes_, value);
    }

    // Goes through the UI's hit test; an element that is not there stops the run.
    void pointerEvent(const TimelineEvent& e) {
        if (!pointers_) pointers_ = std::make_unique<PointerDriver>(*engine_);
        std::string problem = pointers_->apply(e);
        if (!problem.empty() && inputError_.empty())
            inputError_ = *options_.input + ":" + std::to_string(e.line) + ": " + problem;
    }

    int finish(int status) {
        recorder_->finish();
        if (options_.map && status == exit_status::kOk) {
            std::string problem = drawMap(*engine_, *options_.map);
            if (!problem.empty()) {
                engine_->log().error(problem);
                status = exit_status::kFailure;
            }
        }
        if (options_.dump) {
            std::ofstream out(*options_.dump);
            out << md::dumpState(*engine_).dump(1) << "\n";
            if (!out) say("cannot write the dump " + *options_.dump);
        }
        if (frameTimes_.active() && !frameTimes_.write()) say("cannot write the frame times " + *options_.frameTimes);
        engine_->shutdown();
        return status;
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
    ReplayRecorder* recorder_ = nullptr;       // owned by the engine
    SceneCue* cue_ = nullptr;                  // owned by the engine
    size_t section_ = 0;                       // the timeline's section being played
    uint64_t sectionStartFrame_ = 0;           // the frame whose end started it (0: the run's start)
    double sectionStartSeconds_ = 0;
    std::unique_ptr<Playback> playback_;  // while a replay plays
    std::string lastReplay_;              // the replay "Watch replay" plays
    std::optional<pkg::CrossInput::Source> timelineAxes_;
    std::map<std::string, float> timelineAxisValues_;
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
