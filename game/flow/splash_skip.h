#pragma once
// Beside the menu controller: once the splash has been seen to its end on an earlier run, a tap,
// a click or a key skips each of its pages. The first run shows them in full.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class SplashSkip : public md::Behaviour {
public:
    void awake() override;
    void update() override;

private:
    bool seenBefore_ = false;  // read when the menu opens: this run's own first splash is shown in full
};

}  // namespace game
