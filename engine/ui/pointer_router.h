#pragma once
// Routes the frame's pointers (mouse and fingers, engine/input) to pointer targets: a pointer
// going down is hit-tested and captured by the targets it pressed; while it is down they get
// its position each frame; when it goes up they get the up, with whether it was over the same
// object again. Many fingers work at once, each with its own capture.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_target.h"

namespace md {

class UiSystem;
class GameObject;

class PointerRouter {
public:
    explicit PointerRouter(UiSystem& ui) : ui_(ui) {}

    void route(const std::vector<Pointer>& pointers);
    bool idle() const { return captures_.empty(); }

private:
    struct Capture {
        int pointerId = 0;
        uint64_t order = 0;  // presses end in the order they began when their pointers vanish together
        Handle<GameObject> receiver;
        std::vector<Handle<PointerTarget>> targets;
    };

    void press(const Pointer& p);
    void drag(const Capture& c, const Pointer& p);
    void release(const Capture& c, const Pointer& p, bool cancelled);
    void releaseVanished(const std::vector<Pointer>& pointers);
    Capture* find(int pointerId);
    // Takes the capture of `pointerId` out, to end it.
    Capture take(int pointerId);
    PointerEventData eventData(const Pointer& p) const;

    UiSystem& ui_;
    // By pointer id: each pointer of a frame finds its capture at once, however many are down.
    std::unordered_map<int, Capture> captures_;
    uint64_t nextOrder_ = 0;
};

}  // namespace md
