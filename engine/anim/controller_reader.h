#pragma once
// Reads an animation controller from its JSON text (the format is in content/README.md). Every
// mistake is reported on the context with its JSON path, and a controller with any is not kept.
// Animation events are checked against the registry: some registered class must have an
// operation of that name taking the event's argument.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/registry/read_context.h"

namespace md {

std::shared_ptr<AnimatorController> readController(const std::string& name, const nlohmann::json& j, ReadContext& ctx);

}  // namespace md
