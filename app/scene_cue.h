#pragma once
// Watches for the scene start a timeline's section waits for ("scene Level-3 seed 1"). With a
// seed, that start is made as a run begun at the scene makes it, so that a level reached through
// the menus plays exactly as one loaded with --scene: the random source seeded afresh (the level's
// own seed is then drawn from it, as at a run's first scene), and the clocks and the fixed step's
// phase back at a run's start. Added before the replay recorder, which draws that seed.
#include <optional>
#include <string>

#include "engine/core/engine.h"

namespace app {

class SceneCue : public md::Subsystem {
public:
    explicit SceneCue(md::Engine& engine) : engine_(engine) {}

    // Waits for the next start of `scene`.
    void expect(std::string scene, std::optional<uint64_t> seed);
    // True once, in the frame whose end started the awaited scene.
    bool takeStarted();

    void sceneStarting(const std::string& name, int buildIndex) override;

private:
    md::Engine& engine_;
    std::optional<std::string> awaited_;
    std::optional<uint64_t> seed_;
    bool started_ = false;
};

}  // namespace app
