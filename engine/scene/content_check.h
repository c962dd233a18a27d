#pragma once
// The content validator: the project file, every scene file and every template, built without
// running anything; every error is collected.
#include <vector>

#include "engine/registry/content_error.h"

namespace md {

class Engine;

struct ContentReport {
    std::vector<ContentError> errors;
    int scenes = 0;
    int templates = 0;
};

ContentReport checkContent(Engine& engine);

}  // namespace md
