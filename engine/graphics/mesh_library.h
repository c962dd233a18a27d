#pragma once
// The meshes scenes name: the built-in shapes (primitive_mesh.h), generated on first use, and the
// mesh files of the content folder (content/meshes/<name>.json), read once. Every renderer that
// names the same mesh shares one copy, which is also what lets the renderer draw them together.
// Installed on every engine as a subsystem, so headless runs load the same scenes.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/graphics/mesh_data.h"

namespace md {

class ContentLibrary;

class MeshLibrary : public Subsystem {
public:
    // `content` may be null: then only the built-in shapes exist.
    explicit MeshLibrary(const ContentLibrary* content);

    // The mesh named `name`, or null with `problem` saying why.
    std::shared_ptr<const MeshData> find(const std::string& name, std::string& problem);

    // Through the engine's library when it has one (a bare engine in a test may not).
    static std::shared_ptr<const MeshData> find(Engine* engine, const std::string& name, std::string& problem);

private:
    struct Entry {
        std::shared_ptr<const MeshData> mesh;
        std::string problem;
    };
    Entry load(const std::string& name) const;

    std::filesystem::path folder_;
    std::map<std::string, Entry, std::less<>> meshes_;
};

}  // namespace md
