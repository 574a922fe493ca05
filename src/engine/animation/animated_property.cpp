/*
 * Finds the component behind an animated channel and pairs its present value with a function that
 * writes a new one.
 */
#include "engine/animation/rig.h"
#include "engine/render/camera.h"
#include "engine/render/lamp.h"
#include "engine/ui/canvas.h"

namespace Engine {
namespace {

template <class Owner>
AnimatedProperty PropertyOf(SceneObject& object, float Owner::* member) {
    const Ref<Owner> owner = object.Get<Owner>();
    if (!owner) return {};
    return {(*owner).*member, [owner, member](float value) {
                // The setter may outlive the component, so the reference is tested again on each
                // write.
                if (owner) (*owner).*member = value;
            }};
}

}  // namespace

AnimatedProperty AnimatedProperty::Find(SceneObject& object, Track::Channel channel) {
    switch (channel) {
        case Track::Fov: return PropertyOf(object, &Camera::fieldOfView);
        case Track::Intensity: return PropertyOf(object, &Lamp::intensity);
        case Track::Alpha: return PropertyOf(object, &CanvasGroup::alpha);
        // Other channels give an empty property, just as a missing component does.
        default: return {};
    }
}

}  // namespace Engine
