/*
 * Turns queued device events into one steady picture of input per frame. The queue methods only
 * append; sample applies the keys, controller buttons, focus changes and pointer events in turn,
 * works out what went down or up, and empties the queues. The pointer list is built last, from the
 * mouse and touch state just updated. Key, button and axis queries read that sampled state, so
 * their answers hold until the next sample.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace md {

Input::Input() {
    defineAxis({"Horizontal", {Key::D, Key::Right}, {Key::A, Key::Left}});
    defineAxis({"Vertical", {Key::W, Key::Up}, {Key::S, Key::Down}});
    // With no negative keys this axis reads only 0 or 1.
    defineAxis({"Jump", {Key::Space}, {}});
}

void Input::queueKey(Key key, bool down) {
    // Count must be dropped here: sample uses the key as an array index without a check, and Count
    // is one past the end.
    if (key != Key::None && key != Key::Count) queued_.push_back({key, down});
}

void Input::queueGamepadButton(GamepadButton button, bool down) {
    if (button != GamepadButton::Count) queuedPad_.emplace_back(button, down);
}

bool Input::anyGamepadButtonDown() const {
    return std::any_of(padDown_.begin(), padDown_.end(), [](bool down) { return down; });
}

void Input::queueMouseMove(Vec2 screenPosition) {
    queuedPointer_.push_back({PointerEvent::Kind::MouseMove, 0, false, TouchPhase::Moved, screenPosition});
}

void Input::queueMouseButton(int button, bool down) {
    // This range check is what lets applyPointerEvents and releaseAll index the button arrays by
    // the event's id unchecked.
    if (validButton(button))
        queuedPointer_.push_back({PointerEvent::Kind::MouseButton, button, down, TouchPhase::Began, {}});
}

void Input::queueTouch(int id, TouchPhase phase, Vec2 screenPosition) {
    if (phase == TouchPhase::Stationary) return;
    queuedPointer_.push_back({PointerEvent::Kind::Touch, id, false, phase, screenPosition});
}

void Input::sample() {
    // Runs before anything is applied, while the queues still hold this frame's events; they are
    // cleared below.
    if (sampleListener_) sampleListener_(*this);
    down_.fill(false);
    up_.fill(false);
    for (auto& e : queued_) {
        size_t i = index(e.key);
        // Compared with the state as it stands after the earlier events, so a press and release
        // within one frame set both down and up and leave the key not held. A repeated press of a
        // held key sets nothing.
        if (e.down && !held_[i]) down_[i] = true;
        if (!e.down && held_[i]) up_[i] = true;
        held_[i] = e.down;
    }
    queued_.clear();
    padDown_.fill(false);
    for (auto [button, down] : queuedPad_) {
        size_t i = padIndex(button);
        if (down && !padHeld_[i]) padDown_[i] = true;
        padHeld_[i] = down;
    }
    queuedPad_.clear();
    focusLost_ = false;
    for (bool focused : queuedFocus_) {
        // Remembers a loss even if a later event restores focus: true, false, true ends focused
        // with focusLost_ set.
        if (focused_ && !focused) focusLost_ = true;
        focused_ = focused;
    }
    queuedFocus_.clear();
    applyPointerEvents();
    collectPointers();
}

void Input::applyPointerEvents() {
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    // Touches that ended last frame are gone; the others stand still until news arrive.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // The erase above shifted places in touches_, so the index is rebuilt before any event looks
    // up a touch.
    touchIndex_.clear();
    for (size_t i = 0; i < touches_.size(); ++i) {
        touches_[i].phase = TouchPhase::Stationary;
        touches_[i].wentDown = false;
        touchIndex_[touches_[i].id] = i;
    }
    for (auto& e : queuedPointer_) {
        switch (e.kind) {
            case PointerEvent::Kind::MouseMove: mousePosition_ = e.position; break;
            case PointerEvent::Kind::MouseButton: {
                auto b = static_cast<size_t>(e.id);
                if (e.down && !mouseHeld_[b]) mouseDown_[b] = true;
                if (!e.down && mouseHeld_[b]) mouseUp_[b] = true;
                mouseHeld_[b] = e.down;
                break;
            }
            case PointerEvent::Kind::Touch: applyTouch(e.id, e.phase, e.position); break;
        }
    }
    queuedPointer_.clear();
}

void Input::applyTouch(int id, TouchPhase phase, Vec2 position) {
    // By index, not a search: thousands of fingers at once each send their events.
    auto found = touchIndex_.find(id);
    auto it =
        found == touchIndex_.end() ? touches_.end() : touches_.begin() + static_cast<std::ptrdiff_t>(found->second);
    // A touch that ended earlier in this frame is still in the list, since such touches are
    // removed only at the start of the next sample.
    bool ended = it != touches_.end() && (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled);
    if (phase == TouchPhase::Began) {
        if (it != touches_.end() && !ended) {
            it->position = position;  // a repeated began: the finger is still down
            return;
        }
        if (it != touches_.end()) {
            // Lifted and put down again within one frame: a new touch, moved to the end.
            touches_.erase(it);
            // Touches behind the erased one moved down a place. With touches at 0, 1 and 2 and the
            // one at 1 starting again, place 2 becomes 1 and the new touch takes 2. The old entry
            // is erased after the loop because the loop still reads its place.
            for (auto& [other, index] : touchIndex_)
                if (index > found->second) --index;
            touchIndex_.erase(found);
        }
        touchIndex_[id] = touches_.size();
        touches_.push_back({id, position, TouchPhase::Began, true});
        return;
    }
    // Moves and ends of a touch that never began, or already ended, carry no news.
    if (it == touches_.end() || ended) return;
    if (phase == TouchPhase::Moved) {
        // A touch that began this frame keeps Began even when it moves, so its start is not
        // hidden; a move to the same position leaves the phase as it was.
        if (it->phase != TouchPhase::Began && !(it->position == position)) it->phase = TouchPhase::Moved;
        it->position = position;
        return;
    }
    // wentDown is left alone, so a tap that begins and ends in one frame still reports that it
    // went down.
    it->position = position;
    it->phase = phase;
}

void Input::collectPointers() {
    pointers_.clear();
    // The down and up flags are tested too, so a click shorter than a frame, or the frame of the
    // release, still gives a pointer although the button is no longer held.
    if (mouseHeld_[0] || mouseDown_[0] || mouseUp_[0])
        pointers_.push_back({kMousePointer, mousePosition_, mouseHeld_[0], mouseDown_[0], mouseUp_[0], false});
    for (auto& t : touches_) {
        bool over = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        pointers_.push_back({t.id, t.position, !over, t.wentDown, over, t.phase == TouchPhase::Canceled});
    }
}

bool Input::primaryPointerDown() const {
    if (mouseDown_[0]) return true;
    return std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return t.wentDown; });
}

void Input::releaseAll() {
    // What is down now, or goes down with the events still queued, goes up after them.
    std::array<bool, kKeys> keys = held_;
    // A key queued down and then up is also marked; its extra release does nothing, because sample
    // ignores the release of a key that is not held.
    for (auto& e : queued_) keys[index(e.key)] = keys[index(e.key)] || e.down;
    std::array<bool, kMouseButtons> buttons = mouseHeld_;
    std::vector<std::pair<int, Vec2>> fingers;
    for (auto& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) fingers.emplace_back(t.id, t.position);
    for (auto& e : queuedPointer_) {
        if (e.kind == PointerEvent::Kind::MouseButton)
            buttons[static_cast<size_t>(e.id)] = buttons[static_cast<size_t>(e.id)] || e.down;
        // An id can be listed twice, or its end may already be queued; the surplus cancel is
        // dropped in applyTouch once the touch has ended.
        if (e.kind == PointerEvent::Kind::Touch && e.phase == TouchPhase::Began) fingers.emplace_back(e.id, e.position);
    }
    for (size_t i = 0; i < kKeys; ++i)
        if (keys[i]) queued_.push_back({static_cast<Key>(i), false});
    for (int b = 0; b < kMouseButtons; ++b)
        if (buttons[static_cast<size_t>(b)]) queueMouseButton(b, false);
    for (auto& [id, position] : fingers) queueTouch(id, TouchPhase::Canceled, position);
}

bool Input::anyKeyDown() const { return std::find(down_.begin(), down_.end(), true) != down_.end(); }

// Axis names stay unique: defining a known name replaces that axis in place, which is how default
// keys can be overridden.
void Input::defineAxis(Axis axis) {
    for (auto& a : axes_)
        if (a.name == axis.name) {
            a = std::move(axis);
            return;
        }
    axes_.push_back(std::move(axis));
}

// The pointer refers into axes_, so it must not be kept across a call to defineAxis.
const Input::Axis* Input::findAxis(std::string_view name) const {
    for (auto& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

// Each side counts once however many of its keys are held: D and Right together give 1, D and A
// give 0. An unknown name also gives 0.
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

// Looks at each key alone, so pressing Right while D is already held reports "Horizontal" as down
// again.
bool Input::buttonDown(std::string_view name) const {
    const Axis* a = findAxis(name);
    if (!a) return false;
    return std::any_of(a->positive.begin(), a->positive.end(), [&](Key k) { return keyDown(k); });
}

}  // namespace md
