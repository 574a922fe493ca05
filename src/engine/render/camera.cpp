/*
 * Turns a camera's settings and its object's transform into a Viewpoint, whose Matrix takes the
 * world to clip space. OnEnable and OnDisable keep the renderer's list of cameras up to date.
 */
#include "engine/render/camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/render/renderer.h"

namespace Engine {

Viewpoint Viewpoint::Looking(Vec3 from, Vec3 at, float fieldOfView) {
    return {from, LookRotation(at - from), fieldOfView};
}

Mat4 Viewpoint::Matrix(float aspect) const {
    // Read from the right: the world moves so that the eye is at the origin, then turns by the
    // inverse rotation, which the conjugate is for a unit quaternion.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip) *
           glm::translate(glm::mat4_cast(glm::conjugate(rotation)), -position);
}

void Camera::Describe(Fields& fields) {
    fields("depth", depth);
    fields("fieldOfView", fieldOfView);
    fields("nearClip", nearClip);
    fields("farClip", farClip);
    fields("layers", layers);
    fields("overlayLayers", overlayLayers);
    fields.Expect(fieldOfView > 0 && fieldOfView < 180, "fieldOfView", "an angle below 180");
    fields.Expect(nearClip > 0 && nearClip < farClip, "nearClip", "a distance between 0 and farClip");
}

Camera* Camera::Main() {
    return Renderer::Get().MainCamera();
}

Viewpoint Camera::viewpoint() const {
    // Positional, so the order must follow Viewpoint's fields; two swapped floats would still
    // compile.
    return {transform().position(), transform().rotation(), fieldOfView, nearClip, farClip, layers, overlayLayers};
}

void Camera::OnEnable() {
    Renderer::Enlist(&Renderer::cameras, this, true);
}

void Camera::OnDisable() {
    Renderer::Enlist(&Renderer::cameras, this, false);
}

}  // namespace Engine
