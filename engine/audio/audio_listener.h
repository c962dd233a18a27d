#pragma once
// Where the player hears from: put one on the camera. The first enabled listener heard of is
// the ears; with none, the main camera is, and with no camera either, the world's origin.
#include "engine/core/component.h"

namespace md {

class AudioListener : public Component {
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace md
