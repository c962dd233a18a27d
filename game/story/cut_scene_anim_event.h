#pragma once
// Two one-shot changes to the animation controller on the same object, each a set time after the
// object's first frame (scaled time, so a paused game delays them): one sets a float parameter,
// the other freezes the clip where it is.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class CutSceneAnimEvent : public md::Behaviour {
public:
    std::string EventName;  // a float parameter of the controller
    float Value = 0;
    float WaitTime = 0;

    void start() override;

    static void reflect(md::Reflector<CutSceneAnimEvent>& r) {
        r.field<&CutSceneAnimEvent::EventName>("EventName")
            .field<&CutSceneAnimEvent::Value>("Value")
            .field<&CutSceneAnimEvent::WaitTime>("WaitTime");
    }

private:
    md::Routine ChangeEvent();
};

class CutSceneStopAnim : public md::Behaviour {
public:
    float TimeToStop = 0;

    void start() override;

    static void reflect(md::Reflector<CutSceneStopAnim>& r) { r.field<&CutSceneStopAnim::TimeToStop>("TimeToStop"); }

private:
    md::Routine StopAnim();
};

}  // namespace game
