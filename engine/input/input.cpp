#include "engine/input/input.h"

#include <algorithm>

namespace md {

Input::Input() {
    defineAxis({"Horizontal", {Key::D, Key::Right}, {Key::A, Key::Left}});
    defineAxis({"Vertical", {Key::W, Key::Up}, {Key::S, Key::Down}});
    defineAxis({"Jump", {Key::Space}, {}});
}

void Input::queueKey(Key key, bool down) {
    if (key != Key::None && key != Key::Count) queued_.push_back({key, down});
}

void Input::sample() {
    down_.fill(false);
    up_.fill(false);
    for (auto& e : queued_) {
        size_t i = index(e.key);
        if (e.down && !held_[i]) down_[i] = true;
        if (!e.down && held_[i]) up_[i] = true;
        held_[i] = e.down;
    }
    queued_.clear();
}

void Input::releaseAll() {
    for (size_t i = 0; i < kKeys; ++i)
        if (held_[i]) queued_.push_back({static_cast<Key>(i), false});
}

bool Input::anyKeyDown() const { return std::find(down_.begin(), down_.end(), true) != down_.end(); }

void Input::defineAxis(Axis axis) {
    for (auto& a : axes_)
        if (a.name == axis.name) {
            a = std::move(axis);
            return;
        }
    axes_.push_back(std::move(axis));
}

const Input::Axis* Input::findAxis(std::string_view name) const {
    for (auto& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

float Input::axis(std::string_view name) const {
    const Axis* a = findAxis(name);
    if (!a) return 0;
    float v = 0;
    for (Key k : a->positive)
        if (key(k)) {
            v += 1;
            break;
        }
    for (Key k : a->negative)
        if (key(k)) {
            v -= 1;
            break;
        }
    return v;
}

bool Input::button(std::string_view name) const {
    const Axis* a = findAxis(name);
    if (!a) return false;
    return std::any_of(a->positive.begin(), a->positive.end(), [&](Key k) { return key(k); });
}

bool Input::buttonDown(std::string_view name) const {
    const Axis* a = findAxis(name);
    if (!a) return false;
    return std::any_of(a->positive.begin(), a->positive.end(), [&](Key k) { return keyDown(k); });
}

}  // namespace md
