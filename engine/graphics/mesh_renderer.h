#pragma once
// Draws a mesh at its object's placement with a simple material: a colour (lit by the scene's
// light), an emissive colour added unlit, and an optional picture multiplied in (a name from
// content/pictures/ or a built-in one). A colour with alpha below 1 is drawn see-through, after
// the solid objects. Disabling the component hides the mesh.
//
//   {"type": "MeshRenderer", "mesh": "Box", "color": "#d04030", "emissive": [0, 0, 0], "texture": "Checker"}
#include <string>

#include "engine/core/component.h"
#include "engine/graphics/mesh_ref.h"
#include "engine/math/vec.h"

namespace md {

template <class T>
class Reflector;

class MeshRenderer : public Component {
public:
    MeshRef mesh;  // none: nothing is drawn
    Color color = Color::white();
    Color emissive = Color::black();
    std::string texture;

    static void reflect(Reflector<MeshRenderer>& r);
    void describe(nlohmann::json& out) const override;

    // Sets the mesh by name from code; returns false (and keeps the mesh) when there is no such mesh.
    bool setMesh(const std::string& name);
    bool transparent() const { return color.a < 1.0f; }
};

}  // namespace md
