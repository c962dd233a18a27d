/*
 * Builds a replay in memory while a level is played and writes it out when the recording ends.
 * sceneStarting closes the previous recording, then either sets up an expected replay or opens a
 * new recording. In each frame beginFrame must come first, since it advances the time that sampled
 * and controllerAxes stamp on their lines. Frame times, tilt and axes are written only when they
 * change, so the last values are kept for comparison. finish adds the end line, saves the file and
 * prunes the folder. While recording_ is false, the frame hooks do nothing.
 */
#include "app/replay_recorder.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <vector>

#include "app/version.h"
#include "engine/input/input.h"

namespace app {
namespace {

std::string utcNow(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[64];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

const char* phaseName(md::TouchPhase p) {
    switch (p) {
        case md::TouchPhase::Began: return "began";
        case md::TouchPhase::Moved: return "moved";
        case md::TouchPhase::Ended: return "ended";
        default: return "canceled";
    }
}

}  // namespace

const std::vector<std::string>& ReplayRecorder::replayedSettings() {
    static const std::vector<std::string> keys = {"ControlScheme"};
    return keys;
}

ReplayRecorder::ReplayRecorder(md::Engine& engine, std::filesystem::path folder)
    : engine_(engine), folder_(std::move(folder)) {
    // The listener holds a pointer to this recorder, so the recorder must stay alive and in place
    // while the engine can call it.
    engine_.input().setSampleListener([this](const md::Input& input) { sampled(input); });
}

void ReplayRecorder::sceneStarting(const std::string& name, int buildIndex) {
    // The old recording has to be written first, because header_, body_ and time_ are reset below.
    // This also covers restarting the same level.
    finish();
    md::Platform& platform = engine_.platform();
    // An expected replay is used once: after the reset, the next level start records again. finish
    // has left recording_ false, so the replayed run is not recorded.
    if (expected_) {
        engine_.random().setSeed(expected_->seed);
        engine_.restoreTime(expected_->clock);
        expected_.reset();
        platform.setReplaying(true);
        platform.setReplayAvailable(true);  // it can be watched again
        return;
    }
    platform.setReplaying(false);
    // Level N is build index N; the menu and scenes outside the build list are not levels.
    if (buildIndex < 1) return;
    header_ = {};
    header_.version = kGameVersion;
    header_.level = name;
    header_.buildIndex = buildIndex;
    // The running source supplies the new seed and is then restarted from it, so the level's
    // random numbers follow from the one number in the header. A run with a fixed seed still
    // repeats.
    header_.seed = engine_.random().nextBits();
    engine_.random().setSeed(header_.seed);
    header_.clock = engine_.time().snapshot();
    for (const std::string& key : replayedSettings())
        if (engine_.settings().hasKey(key)) header_.settings.emplace_back(key, engine_.settings().getString(key));
    recorded_ = utcNow("%Y-%m-%d %H:%M:%S UTC");
    body_.str({});
    time_ = 0;
    // No frame lasts 0 seconds before the first one, so a first frame of any other length writes
    // its "frame" line at time 0.
    dt_ = 0;
    // An axis still held from the previous level is compared with 0 again and so gets a line in
    // the new recording.
    axes_.clear();
    recording_ = true;
    platform.setReplayAvailable(true);
    // sampled writes tilt only when it differs from this value, so a device already tilted at the
    // start needs its line now.
    acceleration_ = engine_.input().acceleration();
    if (!(acceleration_ == md::Vec3{}))
        line("tilt " + exactNumber(acceleration_.x) + " " + exactNumber(acceleration_.y) + " " +
             exactNumber(acceleration_.z));
}

void ReplayRecorder::line(const std::string& event) { body_ << exactNumber(time_) << " " << event << "\n"; }

void ReplayRecorder::beginFrame(float dt) {
    if (!recording_) return;
    // A frame time holds from the end of the frame before.
    if (dt != dt_) line("frame " + exactNumber(dt));
    dt_ = dt;
    // The "frame" line carries the time before this step, the frame's inputs the time after it.
    // With a steady 0.5 the file has "0 frame 0.5", then inputs at 0.5, 1 and so on.
    time_ += dt;
}

void ReplayRecorder::sampled(const md::Input& input) {
    if (!recording_) return;
    for (auto& k : input.queuedKeys())
        line(std::string("key ") + (k.down ? "down " : "up ") + std::string(md::keyName(k.key)));
    const md::Platform& p = engine_.platform();
    // On a screen 1920 wide, x 960 is written as 0.5. The lower bound of 1 avoids a division by
    // zero when the screen has no size.
    auto point = [&](md::Vec2 at) {
        // Doubles, so that the fraction times the same screen size gives back the same pixel.
        return exactNumber(at.x / static_cast<double>(std::max(p.screenWidth(), 1))) + " " +
               exactNumber(at.y / static_cast<double>(std::max(p.screenHeight(), 1)));
    };
    using Kind = md::Input::PointerEvent::Kind;
    // The queue's order is kept. Mouse button lines carry no position, so they depend on the move
    // lines before them.
    for (auto& e : input.queuedPointerEvents()) {
        if (e.kind == Kind::MouseMove) line("mouse move " + point(e.position));
        else if (e.kind == Kind::MouseButton)
            line(std::string("mouse ") + (e.down ? "down " : "up ") + std::to_string(e.id));
        else line("touch " + std::to_string(e.id) + " " + phaseName(e.phase) + " " + point(e.position));
    }
    for (bool focused : input.queuedFocus()) line(focused ? "focus gained" : "focus lost");
    if (!(input.acceleration() == acceleration_)) {
        acceleration_ = input.acceleration();
        line("tilt " + exactNumber(acceleration_.x) + " " + exactNumber(acceleration_.y) + " " +
             exactNumber(acceleration_.z));
    }
}

void ReplayRecorder::controllerAxes(const std::map<std::string, float>& axes) {
    if (!recording_) return;
    for (auto& [name, value] : axes) {
        auto it = axes_.find(name);
        // An axis not seen before counts as 0, so one at rest writes nothing. The values 0, 0.5,
        // 0.5, 0 give two lines: one for 0.5 and one for the return to 0.
        float before = it == axes_.end() ? 0.0f : it->second;
        if (value != before) line("axis " + name + " " + exactNumber(value));
        axes_[name] = value;
    }
}

std::filesystem::path ReplayRecorder::newFileName() const {
    std::string stem = header_.level + "-" + utcNow("%Y%m%d-%H%M%S");
    std::filesystem::path p = folder_ / (stem + ".timeline");
    // The stamp is only exact to the second, so a second file within it gets "-2", the next "-3",
    // and no earlier replay is overwritten.
    for (int n = 2; std::filesystem::exists(p); ++n) p = folder_ / (stem + "-" + std::to_string(n) + ".timeline");
    return p;
}

std::optional<std::filesystem::path> ReplayRecorder::finish() {
    if (!recording_) return std::nullopt;
    recording_ = false;
    line("end");
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::filesystem::path file = newFileName();
    std::ofstream out(file);
    out << replayHeaderText(header_, recorded_) << body_.str();
    // Closing flushes the buffer, so a full disk shows up in the test of out below.
    out.close();
    if (ec || !out) {
        engine_.log().warning("cannot write the replay " + file.string() + (ec ? ": " + ec.message() : ""));
        engine_.platform().setReplayAvailable(false);
        return std::nullopt;
    }
    // Without the file's name: it holds the date, and a run's log repeats byte for byte.
    engine_.log().info("replay of " + header_.level + " saved");
    // Pruning after the write counts the new file among those kept.
    prune();
    return file;
}

void ReplayRecorder::prune() const {
    std::vector<std::filesystem::directory_entry> files;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(folder_, ec))
        if (e.path().extension() == ".timeline") files.push_back(e);
    if (files.size() <= kKept) return;
    // Oldest first: by the time written, then by name (several runs can end in one second).
    auto when = [](const std::filesystem::directory_entry& e) {
        // On an error last_write_time returns the earliest possible time, so such a file sorts as
        // the oldest.
        std::error_code ignored;
        return e.last_write_time(ignored);
    };
    std::sort(files.begin(), files.end(), [&](auto& a, auto& b) {
        return when(a) != when(b) ? when(a) < when(b) : a.path().filename() < b.path().filename();
    });
    // With 23 files, i runs over 0, 1 and 2 and 20 remain. A file that cannot be removed is passed
    // over.
    for (size_t i = 0; i + kKept < files.size(); ++i) std::filesystem::remove(files[i].path(), ec);
}

}  // namespace app
