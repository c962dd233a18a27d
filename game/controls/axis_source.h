#pragma once
// Where a player's pedal and steering axes come from: inside the engine's desktop editor
// (platform codes 0 and 7) the engine's own named axes; on a device the cross-platform input
// package's virtual axes, which the HUD's on-screen pedals and arrows drive.
#include <string_view>

namespace md {
class Engine;
}

namespace game {

class AxisSource {
public:
    explicit AxisSource(md::Engine& engine);

    bool desktopEditor() const { return editor_; }
    float axis(std::string_view name) const;

private:
    md::Engine& engine_;
    bool editor_;
};

}  // namespace game
