#pragma once

#include <filesystem>
#include <functional>

#include "engine/render/camera.h"
#include "engine/render/image.h"

namespace Engine {

class ObjectTemplate;
class TypeRegistry;
struct Model;

void RegisterRenderTypes(TypeRegistry& types);

/// Without a window nothing is drawn, and every picture comes back empty.
namespace Graphics {

/// 0 to 2; a level outside that counts as the nearest.
int Quality();
void SetQuality(int level);

/// Hands over the next frame that reaches its drawing, interface and all, even while the window's drawing is off.
void CaptureScreen(std::function<void(const Image&)> receive);
/// The same, into a PNG file. A failure is logged.
void SaveScreenshot(std::filesystem::path path);

/// The loaded world as it is now, without the interface.
Image Photograph(const Viewpoint& viewpoint, IVec2 size);

/// How a thing on its own is framed: it fills the picture, seen from this way round and this far above.
struct Portrait {
    IVec2 size{256};
    float yaw = 30;  ///< 0 looks at the side that faces +z.
    float pitch = 20;
    float roll = 0;
    float zoom = 1;
    Color background = Color::clear;
};

/// In studio light, with smooth edges; good for icons.
Image Photograph(const Model& model, const Portrait& portrait = {});
/// The enabled models on an object and its active descendants, as they are posed.
Image Photograph(const SceneObject& object, const Portrait& portrait = {});
Image Photograph(const ObjectTemplate& objectTemplate, const Portrait& portrait = {});

/// Of the world, in the last frame or photograph.
struct Statistics {
    int drawCalls = 0;
    int triangles = 0;
    bool bakedLight = false;  ///< False when the scene's is missing or out of date.
};
Statistics LastStatistics();

/// One textured, fogged pass over the whole screen: the unit in which frames are measured.
void DrawFloorPass();
/// Waits until all that was asked for has been drawn.
void Finish();

}  // namespace Graphics
}  // namespace Engine
