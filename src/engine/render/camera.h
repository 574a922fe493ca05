#pragma once

#include <memory>
#include <optional>

#include "engine/scene/component.h"

namespace Engine {

class RenderTexture;

/// Where the world is seen from, and how.
struct Viewpoint {
    Vec3 position{0};
    Quat rotation = noRotation;
    float fieldOfView = 60;  ///< Degrees from top to bottom.
    float nearClip = 0.08f;
    float farClip = 300;
    LayerMask layers;
    LayerMask overlayLayers{0};

    static Viewpoint Looking(Vec3 from, Vec3 at, float fieldOfView = 60);
    /// From the world to clip space.
    Mat4 Matrix(float aspect) const;
};

/// Looks along its object's forward. Of the enabled cameras without a target, the screen shows the one of greatest
/// depth; of equals, the one enabled last.
class Camera : public Component {
public:
    void Describe(Fields& fields) override;

    /// The camera that the screen shows, or null.
    static Camera* Main();
    Viewpoint viewpoint() const;

    float depth = 0;
    float fieldOfView = 60;
    float nearClip = 0.08f;
    float farClip = 300;
    LayerMask layers;
    /// Drawn over everything else, as the item in the hand is.
    LayerMask overlayLayers{0};
    std::shared_ptr<RenderTexture> target;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
