// Scene and template files: the text is parsed as a content file is, then built as a scene (and
// run for a few frames) or as a template copy, as the first byte chooses.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/content_json.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_builder.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    md::Engine& engine = md::fuzz::fuzzEngine().engine();
    std::string problem;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    nlohmann::json j = md::parseContentJson(text, problem);
    if (!problem.empty()) return 0;
    if (data[0] & 1) {
        if (!j.is_object()) return 0;
        engine.content()->addTemplate("Fuzzed", j);
        md::SceneBuilder builder(engine, *engine.content());
        if (auto t = engine.content()->findTemplate("Fuzzed", problem)) builder.buildTemplate(*t);
    } else if (engine.loadSceneFromJson("Fuzzed", j)) {
        for (int i = 0; i < 3; ++i) engine.tick(1.0f / 60);
    }
    return 0;
}
