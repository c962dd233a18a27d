#pragma once
// Records every level run as a replay (app/replay_file.h) in the data folder's replays/, keeping
// the newest 20: at each level's start it seeds the random source afresh and notes the seed, the
// clocks and the settings the level reads; then, frame by frame, the frame time and every input
// the frame samples (keys, fingers and the mouse as fractions of the screen, tilt, focus, and the
// axes a game controller holds). The recording ends when the level is left, when the run ends, or
// when the player asks to watch it. A level started as a replay is not recorded: the recorder
// puts the replay's seed and clocks in place instead.
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "app/replay_file.h"
#include "engine/core/engine.h"

namespace app {

class ReplayRecorder : public md::Subsystem {
public:
    static constexpr size_t kKept = 20;
    // The stored settings a level reads as it starts, which a replay must find the same.
    static const std::vector<std::string>& replayedSettings();

    ReplayRecorder(md::Engine& engine, std::filesystem::path folder);

    // The next level start is this replay's (its seed and clocks), not a new run.
    void expectReplay(const ReplayHeader& header) { expected_ = header; }

    // Before each frame (before its input is queued): the frame's time.
    void beginFrame(float dt);
    // After the window's devices: the axes the game controller holds this frame.
    void controllerAxes(const std::map<std::string, float>& axes);
    // Ends the recording, if one runs, after the last frame ticked; returns the file written.
    std::optional<std::filesystem::path> finish();
    bool recording() const { return recording_; }

    void sceneStarting(const std::string& name, int buildIndex) override;

private:
    void sampled(const md::Input& input);
    void line(const std::string& event);
    std::filesystem::path newFileName() const;
    void prune() const;

    md::Engine& engine_;
    std::filesystem::path folder_;
    std::optional<ReplayHeader> expected_;
    bool recording_ = false;
    ReplayHeader header_;
    std::string recorded_;  // the date in the opening comment
    std::ostringstream body_;
    double time_ = 0;  // seconds since the level's start, at the end of the frame being played
    float dt_ = 0;
    md::Vec3 acceleration_;
    std::map<std::string, float> axes_;
};

}  // namespace app
