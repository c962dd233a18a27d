/*
 * Exposes the camera's settings to reflection, picks the main camera, and builds the view and
 * projection matrices. Both matrices are computed afresh from the current transform and fields on
 * each call, so changed settings need no refresh step.
 */
#include "engine/graphics/camera.h"

#include "engine/core/engine.h"
#include "engine/registry/registry.h"
#include "engine/scene/content_library.h"

namespace md {

void Camera::reflect(Reflector<Camera>& r) {
    r.field<&Camera::fieldOfView>("fieldOfView")
        .field<&Camera::nearClip>("nearClip")
        .field<&Camera::farClip>("farClip")
        .field<&Camera::orthographic>("orthographic")
        .field<&Camera::orthographicSize>("orthographicSize")
        .field<&Camera::clearFlags>("clearFlags")
        .field<&Camera::backgroundColor>("backgroundColor")
        .field<&Camera::depth>("depth")
        .field<&Camera::cullingMask>("cullingMask")
        .field<&Camera::viewportPosition>("viewportPosition")
        .field<&Camera::viewportSize>("viewportSize")
        .field<&Camera::targetTexture>("targetTexture")
        .field<&Camera::targetWidth>("targetWidth")
        .field<&Camera::targetHeight>("targetHeight");
}

void Camera::describe(nlohmann::json& out) const { out["cullingMask"] = cullingMask.names(engine().content()); }

// The first match in the engine's walk wins. A tagged object whose cameras are all disabled does
// not end the search.
Camera* Camera::main(const Engine& engine) {
    Camera* found = nullptr;
    engine.eachActiveObject([&](GameObject& o) {
        if (o.compareTag("MainCamera"))
            for (auto& c : o.components())
                if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->enabled()) {
                    found = camera;
                    // False ends the walk, so a later match cannot replace this one.
                    return false;
                }
        return true;
    });
    return found;
}

Matrix4 Camera::viewMatrix() const {
    // Uses world position and rotation only; the object's scale plays no part in the view.
    const Transform& t = transform();
    return Matrix4::view(t.position(), t.rotation());
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    // The orthographic view takes its size from orthographicSize and ignores fieldOfView.
    if (orthographic) return Matrix4::orthographic(orthographicSize, aspect, nearClip, farClip);
    return Matrix4::perspective(fieldOfView, aspect, nearClip, farClip);
}

}  // namespace md
