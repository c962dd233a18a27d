#pragma once
// A field that names an animation controller of the content folder (animations/<Name>.json).
// A scene that names a missing or broken controller is refused, with the controller's own errors.
#include <memory>
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/registry/codec.h"

namespace md {

class ControllerRef {
public:
    ControllerRef() = default;
    explicit ControllerRef(std::shared_ptr<const AnimatorController> c) : controller_(std::move(c)) {}
    const AnimatorController* get() const { return controller_.get(); }
    const AnimatorController* operator->() const { return controller_.get(); }
    explicit operator bool() const { return controller_ != nullptr; }

private:
    std::shared_ptr<const AnimatorController> controller_;
};

template <>
struct Codec<ControllerRef> {
    static std::string name() { return "animation controller"; }
    static void read(ControllerRef& v, const json& j, ReadContext& ctx);
    static json write(const ControllerRef& v);
};

}  // namespace md
