/*
 * Turns a JSON string into a shared handle on a loaded controller and back into its name; null
 * stands for no controller in both directions.
 */
#include "engine/anim/controller_ref.h"

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"

namespace md {

void Codec<ControllerRef>::read(ControllerRef& v, const json& j, ReadContext& ctx) {
    if (j.is_null()) {
        v = ControllerRef();
        return;
    }
    if (!j.is_string() || j.get<std::string>().empty())
        return expectedError(ctx, "the name of an animation controller (animations/<Name>.json)", j);
    if (!ctx.engine()) return ctx.error("animation controllers cannot be named here");
    std::string name = j.get<std::string>();
    std::vector<ContentError> errors;
    auto controller = AnimationSystem::of(*ctx.engine()).controllers().find(name, errors);
    // Errors do not end the read: each is passed on with the controller's name in front, and the
    // field keeps its old value when no controller came back.
    for (auto& e : errors) ctx.error("animation controller \"" + name + "\": " + e.toString());
    if (controller) v = ControllerRef(std::move(controller));
}

json Codec<ControllerRef>::write(const ControllerRef& v) { return v ? json(v->name) : json(nullptr); }

}  // namespace md
