// The project file: build.json read from a folder of its own, as the game reads it at start, with
// its collision table.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/physics/collision_table.h"
#include "engine/registry/registry.h"
#include "engine/scene/content_library.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("md-fuzz-build-" + std::to_string(getpid()));
    static bool made = std::filesystem::create_directories(folder / "scenes");
    (void)made;
    std::ofstream(folder / "build.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    md::Engine& engine = md::fuzz::fuzzEngine().engine();
    md::ContentLibrary content(folder, engine.registry());
    std::vector<md::ContentError> errors;
    content.loadProject(errors);
    md::CollisionTable::read(content.project(), content, errors);
    return 0;
}
