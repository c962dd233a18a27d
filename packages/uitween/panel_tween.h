#pragma once
// A panel's open/close tween. The panel is authored in its opened pose (its placement's
// anchored position and its scale as the scene sets them); the closed pose is that position
// moved by `closedOffset`, at `closedScale`. Each `play` flips the panel between the two poses,
// animating position and scale over `duration` seconds with `easing`, and ends exactly at the
// pose; a play while it runs turns it back from where it is. `startOpened` says which pose it
// takes when its object first becomes active.
// By default it runs on unscaled time, because panels open and close while the game is paused
// (the pause panel opens after the time scale went to 0); `ignoreTimeScale` false makes it
// follow the time scale. It keeps running while its object is hidden.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "engine/registry/enum_traits.h"
#include "engine/registry/registry.h"
#include "engine/ui/ui_animated.h"

namespace pkg {

enum class PanelEasing { Linear, EaseIn, EaseOut, EaseInOut, BackOut };

}  // namespace pkg

template <>
struct md::EnumTraits<pkg::PanelEasing> {
    static constexpr const char* typeName = "PanelEasing";
    static constexpr std::pair<const char*, pkg::PanelEasing> values[] = {{"Linear", pkg::PanelEasing::Linear},
                                                                          {"EaseIn", pkg::PanelEasing::EaseIn},
                                                                          {"EaseOut", pkg::PanelEasing::EaseOut},
                                                                          {"EaseInOut", pkg::PanelEasing::EaseInOut},
                                                                          {"BackOut", pkg::PanelEasing::BackOut}};
};

namespace pkg {

class PanelTween : public md::Component, public md::UiAnimated {
public:
    float duration = 0.35f;
    md::Vec2 closedOffset;
    md::Vec2 closedScale{0, 0};
    PanelEasing easing = PanelEasing::EaseOut;
    bool startOpened = false;
    bool ignoreTimeScale = true;

    // Flips between opened and closed.
    void play();
    // Plays only when heading the other way.
    void open();
    void close();
    bool isOpen() const { return opened_; }  // the pose it is at or heading to
    bool isRunning() const { return queued_; }
    float progress() const { return progress_; }  // 0 closed .. 1 opened
    // The eased share of the way, 0 at 0 and 1 at 1 (BackOut overshoots on the way).
    static float eased(PanelEasing e, float t);

    void awake() override;
    bool advanceUiAnimation(float deltaTime, float unscaledDeltaTime) override;
    void describe(nlohmann::json& out) const override;

    static void reflect(md::Reflector<PanelTween>& r) {
        r.field<&PanelTween::duration>("duration")
            .field<&PanelTween::closedOffset>("closedOffset")
            .field<&PanelTween::closedScale>("closedScale")
            .field<&PanelTween::easing>("easing")
            .field<&PanelTween::startOpened>("startOpened")
            .field<&PanelTween::ignoreTimeScale>("ignoreTimeScale")
            .op<&PanelTween::play>("play")
            .op<&PanelTween::open>("open")
            .op<&PanelTween::close>("close");
    }

private:
    void takeOpenedPose();
    void showPose();

    bool posed_ = false;  // the opened pose has been read from the object
    md::Vec2 openedPosition_;
    md::Vec2 openedScale_{1, 1};
    bool opened_ = false;
    float progress_ = 0;
    bool queued_ = false;
};

}  // namespace pkg
