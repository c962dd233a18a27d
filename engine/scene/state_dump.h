#pragma once
// The state of every live object as JSON (the runner's --dump): scene, build index, clocks, and
// for each object its path, flags, placement and every registered field of every component.
#include <nlohmann/json.hpp>

namespace md {

class Engine;

nlohmann::json dumpState(Engine& engine);

}  // namespace md
