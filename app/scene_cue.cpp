#include "app/scene_cue.h"

namespace app {

void SceneCue::expect(std::string scene, std::optional<uint64_t> seed) {
    awaited_ = std::move(scene);
    seed_ = seed;
    started_ = false;
}

bool SceneCue::takeStarted() {
    const bool started = started_;
    started_ = false;
    return started;
}

void SceneCue::sceneStarting(const std::string& name, int /*buildIndex*/) {
    if (!awaited_ || *awaited_ != name) return;
    awaited_.reset();
    started_ = true;
    if (!seed_) return;
    // A run begun at the scene has its random source fresh from --seed and its clocks at zero.
    engine_.random().setSeed(*seed_);
    engine_.startClocksAfresh();
}

}  // namespace app
