#include "app/pointer_driver.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene/object_lookup.h"
#include "engine/ui/ui_system.h"

namespace app {
namespace {

const char* verb(TimelineEvent::Kind k) {
    switch (k) {
        case TimelineEvent::Kind::Click: return "click";
        case TimelineEvent::Kind::Press: return "press";
        case TimelineEvent::Kind::Drag: return "drag";
        default: return "release";
    }
}

}  // namespace

namespace {

// Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on `"\"" + a temporary string`.
std::string quoted(const std::string& text) {
    std::string q;
    q.reserve(text.size() + 2);
    q += '"';
    q += text;
    q += '"';
    return q;
}

}  // namespace

PointerDriver::Element PointerDriver::findElement(const std::string& name, std::string& problem) const {
    // Shown objects first, so a name shared with a hidden panel's button still means the one on
    // the screen; a hidden element is tapped where it would be, and the hit test finds what is there.
    std::vector<md::GameObject*> found = md::findObjectsByPathEnd(engine_, name, false);
    bool hidden = found.empty();
    if (hidden) found = md::findObjectsByPathEnd(engine_, name, true);
    if (found.empty()) {
        problem = "there is no UI element named \"" + name + "\" in the scene";
        return {};
    }
    if (found.size() > 1) {
        problem = quoted(name) + " names " + std::to_string(found.size()) + (hidden ? " hidden" : " active") +
                  " objects (" + found[0]->path() + ", " + found[1]->path() + (found.size() > 2 ? ", ..." : "") +
                  "); name one by its path";
        return {};
    }
    md::UiSystem* ui = md::UiSystem::of(engine_);
    auto rect = ui ? ui->screenRect(*found[0], true) : std::nullopt;
    if (!rect) {
        problem = quoted(found[0]->path()) + " is not a UI element under an enabled canvas";
        return {};
    }
    if (hidden) engine_.log().warning(quoted(found[0]->path()) + " is hidden: the pointer goes down where it would be");
    return {found[0], rect->center()};
}

std::string PointerDriver::apply(const TimelineEvent& e) {
    std::string what = std::string(verb(e.kind)) + " " + e.element + ": ";
    md::Input& input = engine_.input();
    if (e.kind == TimelineEvent::Kind::Release) {
        // The finger lifts even when its element was hidden while it was held.
        auto it = std::find_if(held_.begin(), held_.end(),
                               [&](const HeldFinger& f) { return md::pathEndsWith(f.path, e.element); });
        if (it != held_.end()) {
            input.queueTouch(it->touch, md::TouchPhase::Ended, it->position);
            held_.erase(it);
            return {};
        }
    }
    std::string problem;
    Element element = findElement(e.element, problem);
    if (!element.object) return what + problem;
    if (e.kind == TimelineEvent::Kind::Release) return what + "it was not pressed by an earlier \"press\"";
    HeldFinger finger{element.object->path(), ++lastTouch_, element.centre};
    input.queueTouch(finger.touch, md::TouchPhase::Began, element.centre);
    if (e.kind == TimelineEvent::Kind::Drag) {
        // Canvas units to pixels; the screen's y runs down.
        const float scale = md::UiSystem::of(engine_)->canvasSpace().scale;
        drags_.push_back({finger.touch, element.centre, md::Vec2{e.drag.x * scale, -e.drag.y * scale},
                          engine_.time().unscaledTime(), e.dragSeconds});
        return {};
    }
    (e.kind == TimelineEvent::Kind::Click ? lifting_ : held_).push_back(finger);
    return {};
}

void PointerDriver::afterFrame() {
    for (auto& f : lifting_) engine_.input().queueTouch(f.touch, md::TouchPhase::Ended, f.position);
    lifting_.clear();
    moveDrags();
}

void PointerDriver::moveDrags() {
    md::Input& input = engine_.input();
    for (auto it = drags_.begin(); it != drags_.end();) {
        const md::Vec2 end = it->from + it->by;
        if (it->arrived) {
            input.queueTouch(it->touch, md::TouchPhase::Ended, end);
            it = drags_.erase(it);
            continue;
        }
        // The frame clock, as the timeline's times: so a run repeats exactly.
        const double elapsed = engine_.time().unscaledTime() - it->startTime;
        const float done = it->seconds > 0 ? static_cast<float>(std::min(1.0, elapsed / it->seconds)) : 1.0f;
        input.queueTouch(it->touch, md::TouchPhase::Moved, it->from + it->by * done);
        it->arrived = done >= 1;
        ++it;
    }
}

}  // namespace app
