#pragma once
// A mesh renderer's mesh: the name a scene gives it and the shared mesh it names. Scene files
// write the name ("Box", or a file in meshes/); a name that names no mesh is a content error.
#include <memory>
#include <string>

#include "engine/graphics/mesh_data.h"
#include "engine/registry/codec.h"

namespace md {

class MeshRef {
public:
    MeshRef() = default;
    MeshRef(std::string name, std::shared_ptr<const MeshData> mesh) : name_(std::move(name)), mesh_(std::move(mesh)) {}

    const std::string& name() const { return name_; }
    const MeshData* get() const { return mesh_.get(); }
    const std::shared_ptr<const MeshData>& shared() const { return mesh_; }
    explicit operator bool() const { return mesh_ != nullptr; }

private:
    std::string name_;
    std::shared_ptr<const MeshData> mesh_;
};

template <>
struct Codec<MeshRef> {
    static std::string name() { return "mesh"; }
    static void read(MeshRef& v, const json& j, ReadContext& ctx);
    static json write(const MeshRef& v);
};

}  // namespace md
