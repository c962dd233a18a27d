#pragma once
// Virtual axes and buttons by name, shared by every scene of a run: on-screen controls hold
// them (AxisTouchButton), scripts read them. One service per engine, installed with the
// package subsystems and reached with `CrossInput::of(engine)`.
//
// Reading a virtual axis: while any on-screen control holds it, the sum of what they hold
// (clamped to -1..1, so the left and right arrows held together cancel); otherwise the engine's
// named axis of the same name, which the keyboard feeds (so a player without a touch screen
// drives with the arrows and W/A/S/D); otherwise 0. The same for virtual buttons. The service
// gives the engine keyboard axes for the pedals unless the content defines them itself:
// "Accelerate" (W, Up) and "Brake" (S, Down); "Horizontal", "Vertical" and "Jump" are the
// engine's own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace pkg {

class CrossInput : public md::Subsystem {
public:
    using Source = uint64_t;  // one on-screen control; 0 is none

    explicit CrossInput(md::Engine& engine);

    // The engine's service; throws std::logic_error when the engine was built without the
    // package subsystems (pkg::installPackageSubsystems), which is a mistake in the program.
    static CrossInput& of(md::Engine& engine);

    Source newSource() { return ++lastSource_; }

    // Axes.
    float axis(std::string_view name) const;
    bool axisHeld(std::string_view name) const;  // by an on-screen control
    // Sets (or replaces) what `source` holds the axis at, until it lets go.
    void holdAxis(std::string_view name, Source source, float value);
    void releaseAxis(std::string_view name, Source source);
    // Drops every hold on the axis: it reads neutral (or the keyboard) until something holds it again.
    void returnToNeutral(std::string_view name);

    // Buttons.
    void pressButton(std::string_view name, Source source);
    void releaseButton(std::string_view name, Source source);
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;  // pressed in this frame

private:
    struct VirtualAxis {
        std::string name;
        std::vector<std::pair<Source, float>> holds;
    };
    struct VirtualButton {
        std::string name;
        std::vector<Source> holds;
        uint64_t pressedFrame = 0;
    };
    const VirtualAxis* findAxis(std::string_view name) const;
    VirtualAxis& axisNamed(std::string_view name);
    const VirtualButton* findButton(std::string_view name) const;
    VirtualButton& buttonNamed(std::string_view name);

    md::Engine& engine_;
    std::vector<VirtualAxis> axes_;
    std::vector<VirtualButton> buttons_;
    Source lastSource_ = 0;
};

}  // namespace pkg
