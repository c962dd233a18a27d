/*
 * Keeps named axes and buttons with the sources that hold them, and answers reads from those holds
 * or else from the engine's input. A first hold or press creates the entry, which then stays with
 * an empty list after release. Reads and releases only search, so an unknown name adds nothing.
 */
#include "packages/crossinput/cross_input.h"

#include <algorithm>
#include <stdexcept>

namespace pkg {

CrossInput::CrossInput(md::Engine& engine) : engine_(engine) {
    md::Input& input = engine.input();
    // The check runs once, at construction, so a pedal axis defined before that is kept.
    if (!input.hasAxis("Accelerate")) input.defineAxis({"Accelerate", {md::Key::W, md::Key::Up}, {}});
    if (!input.hasAxis("Brake")) input.defineAxis({"Brake", {md::Key::S, md::Key::Down}, {}});
}

CrossInput& CrossInput::of(md::Engine& engine) {
    if (CrossInput* c = engine.subsystem<CrossInput>()) return *c;
    throw std::logic_error("the cross-platform input service is not installed (pkg::installPackageSubsystems)");
}

const CrossInput::VirtualAxis* CrossInput::findAxis(std::string_view name) const {
    for (auto& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

CrossInput::VirtualAxis& CrossInput::axisNamed(std::string_view name) {
    for (auto& a : axes_)
        if (a.name == name) return a;
    axes_.push_back({std::string(name), {}});
    // The reference points into the vector and can dangle once another new name is added, so
    // callers use it at once and don't store it.
    return axes_.back();
}

float CrossInput::axis(std::string_view name) const {
    if (const VirtualAxis* a = findAxis(name); a && !a->holds.empty()) {
        // Two holds of 1 sum to 2 and read as 1. Holds of -1 and 1 read as 0, and the keyboard is
        // still not consulted, because the axis counts as held.
        float sum = 0;
        for (auto& [source, value] : a->holds) sum += value;
        return std::clamp(sum, -1.0f, 1.0f);
    }
    return engine_.input().axis(name);
}

bool CrossInput::axisHeld(std::string_view name) const {
    const VirtualAxis* a = findAxis(name);
    return a && !a->holds.empty();
}

void CrossInput::holdAxis(std::string_view name, Source source, float value) {
    VirtualAxis& a = axisNamed(name);
    // A source has at most one hold per axis: holding again replaces its value instead of adding
    // to the sum.
    for (auto& hold : a.holds)
        if (hold.first == source) {
            hold.second = value;
            return;
        }
    a.holds.emplace_back(source, value);
}

void CrossInput::releaseAxis(std::string_view name, Source source) {
    for (auto& a : axes_)
        if (a.name == name) std::erase_if(a.holds, [source](auto& h) { return h.first == source; });
}

void CrossInput::returnToNeutral(std::string_view name) {
    for (auto& a : axes_)
        if (a.name == name) a.holds.clear();
}

const CrossInput::VirtualButton* CrossInput::findButton(std::string_view name) const {
    for (auto& b : buttons_)
        if (b.name == name) return &b;
    return nullptr;
}

CrossInput::VirtualButton& CrossInput::buttonNamed(std::string_view name) {
    for (auto& b : buttons_)
        if (b.name == name) return b;
    buttons_.push_back({std::string(name), {}, 0});
    return buttons_.back();
}

void CrossInput::pressButton(std::string_view name, Source source) {
    VirtualButton& b = buttonNamed(name);
    if (std::find(b.holds.begin(), b.holds.end(), source) != b.holds.end()) return;
    // Stamped only when the button goes from free to held. If one source presses in frame 10 and
    // another joins in frame 12, the stamp stays 10 and buttonDown does not report a second press.
    if (b.holds.empty()) b.pressedFrame = engine_.time().frameCount();
    b.holds.push_back(source);
}

void CrossInput::releaseButton(std::string_view name, Source source) {
    for (auto& b : buttons_)
        if (b.name == name) std::erase(b.holds, source);
}

bool CrossInput::button(std::string_view name) const {
    const VirtualButton* b = findButton(name);
    return (b && !b->holds.empty()) || engine_.input().button(name);
}

bool CrossInput::buttonDown(std::string_view name) const {
    const VirtualButton* b = findButton(name);
    bool onScreen = b && !b->holds.empty() && b->pressedFrame == engine_.time().frameCount();
    return onScreen || engine_.input().buttonDown(name);
}

}  // namespace pkg
