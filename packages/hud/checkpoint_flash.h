#pragma once
// The HUD's word that a checkpoint was taken: each `Taken` counts one more, writes
// "Checkpoint 2 / 3" (or "Checkpoint 2" without a `total`) into `label`, shows `banner` and
// flashes it: three blinks, a hold, then a fade, all in scaled time, so a pause freezes it.
// A checkpoint's enter event calls it.
//
//   {"type": "CheckpointFlash", "banner": "InGame/CheckpointFlash/Banner", "label":
//   "InGame/CheckpointFlash/Banner/Text",
//    "total": 2}
#include <string>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace pkg {

class CheckpointFlash : public md::Behaviour {
public:
    md::Handle<md::GameObject> banner;  // carries a CanvasGroup that the flash fades
    md::Handle<md::Text> label;
    int total = 0;  // 0: the count is shown without a total
    std::string word = "Checkpoint";

    static constexpr float kBlinkSeconds = 0.6f;  // three blinks
    static constexpr float kHoldSeconds = 1.0f;
    static constexpr float kFadeSeconds = 0.6f;

    void start() override;
    void update() override;
    void Taken();

    int count() const { return count_; }
    // 0 once the flash is over; the banner's opacity while it runs.
    float opacity() const;
    void describe(nlohmann::json& out) const override;

    static void reflect(md::Reflector<CheckpointFlash>& r) {
        r.field<&CheckpointFlash::banner>("banner")
            .field<&CheckpointFlash::label>("label")
            .field<&CheckpointFlash::total>("total")
            .field<&CheckpointFlash::word>("word")
            .op<&CheckpointFlash::Taken>("Taken");
    }

private:
    void apply();

    int count_ = 0;
    float age_ = -1;  // seconds since the last Taken; -1 before the first
};

}  // namespace pkg
