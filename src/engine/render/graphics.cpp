/*
 * Puts the renderer behind a few free functions for quality, screenshots, photographs and
 * measuring. The photographs of a model, an object or a template each gather a Geometry and end in
 * PortraitOf, which frames it, lights it, paints it oversampled and shrinks it. A photograph of
 * the world paints a shot of the loaded scene instead. What draws asks first whether there is a
 * window.
 */
#include "engine/render/graphics.h"

#include <epoxy/gl.h>

#include "engine/input/screen.h"
#include "engine/render/model_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/scenes.h"
#include "engine/scene/type_registry.h"

namespace Engine {

void RegisterRenderTypes(TypeRegistry& types) {
    types.Add<ModelRenderer, Decal, Camera, Lamp, BlobShadow, ParticleSystem, Environment>();
    types.AddResources<Material, Model>();
    // From the start, so that it hears of the first scene and clears the screen of one without a camera.
    Renderer::Get();
}

namespace Graphics {
namespace {

constexpr int portraitOversampling = 2;
constexpr float portraitFieldOfView = 25;

// Only the children's active flags are looked at, so an inactive object can still be photographed
// as the root.
void AddPosed(const SceneObject& object, Geometry& geometry) {
    for (const auto& renderer : object.GetAll<ModelRenderer>()) {
        if (!renderer->enabled()) continue;
        for (const Surface& surface : renderer->PosedSurfaces()) geometry.Add(surface, 0, renderer->emission);
    }
    for (const SceneObject* child : object.children()) {
        if (child->activeSelf()) AddPosed(*child, geometry);
    }
}

/// As near as it can be with every vertex in the picture.
Viewpoint Framing(const Geometry& geometry, const Portrait& portrait) {
    const Quat rotation = FromEuler({portrait.pitch, 180 + portrait.yaw, portrait.roll});
    const Mat3 toView = glm::mat3_cast(glm::conjugate(rotation));
    Extent seen;
    for (const auto& vertex : geometry.vertices) seen.Add(toView * vertex.position);
    // How far a view ray strays sideways per metre of depth at the picture's edge; 0.94 leaves a
    // narrow margin. A picture of 200 by 100 gets twice the slope in x.
    const Vec2 slope = Vec2(portrait.size) / static_cast<float>(portrait.size.y) *
                       std::tan(glm::radians(portraitFieldOfView / 2)) * 0.94f;
    float distance = 0.01f;
    for (const auto& vertex : geometry.vertices) {
        const Vec3 place = toView * vertex.position - seen.center();
        // A vertex at depth z from the centre is seen from distance + z, so it fits once distance
        // is at least |x| / slope - z. In a square picture the slope is 0.208: x = 1 needs 4.8 at
        // z = 0, but 5.3 at z = -0.5, nearer the eye.
        distance = std::max(distance, std::max(std::abs(place.x) / slope.x, std::abs(place.y) / slope.y) - place.z);
    }
    // The step back is made in view space and then turned into the world's. Zoom narrows the angle
    // and leaves the distance, so a zoom above 1 can crop.
    return {rotation * (seen.center() - Axis::forward * distance), rotation, portraitFieldOfView / portrait.zoom,
            distance * 0.02f, distance + seen.size().z + 1};
}

Image PortraitOf(Geometry geometry, const Portrait& portrait) {
    if (!Gl::Available()) return {};
    if (geometry.vertices.empty()) return {portrait.size.x, portrait.size.y, portrait.background};

    const Color behind = portrait.background;
    Shot shot{
        Framing(geometry, portrait), {.fog = false, .sky = false}, behind * Color{behind.a, behind.a, behind.a, 1}};
    shot.quality = 1;  // Oversampling smooths the edges.
    LightCube studio;
    studio.fill({0.26f, 0.27f, 0.32f, 0});
    // Turned with the viewpoint, so that the light falls alike from every yaw.
    AddLight(studio, shot.viewpoint.rotation * glm::normalize(Vec3(-0.55f, 0.7f, -0.55f)), {1.25f, 1.14f, 0.96f});

    ShotPainter& painter = Renderer::Get().painter();
    const GpuMesh mesh = painter.Upload(std::move(geometry), false);
    // The shot only points at the mesh, which must live until the painting is done.
    shot.things.push_back({.mesh = &mesh, .light = studio});
    Image image = painter.PaintImage(shot, portrait.size * portraitOversampling);
    for (Pixel& pixel : image.pixels) {
        // The painted colours are multiplied by alpha, as the background above is, and Image wants
        // them straight: 64 at alpha 128 becomes 128. This comes before Resized, which weighs by
        // alpha itself.
        if (pixel.a > 0) pixel = ToPixel(Vec4(pixel) / Vec4(Vec3(pixel.a), 255));
    }
    return image.Resized(portrait.size.x, portrait.size.y);
}

}  // namespace

int Quality() {
    return Renderer::Get().quality;
}

void SetQuality(int level) {
    Renderer::Get().quality = std::clamp(level, 0, 2);
}

void CaptureScreen(std::function<void(const Image&)> receive) {
    // Calls back at once with an empty image, so SaveScreenshot then logs a failure.
    if (!Gl::Available()) return receive({});
    Renderer::Get().Capture(std::move(receive));
}

void SaveScreenshot(std::filesystem::path path) {
    CaptureScreen([path = std::move(path)](const Image& screen) {
        if (!screen.SavePng(path)) Log::Error("The screenshot {} could not be saved", path.string());
    });
}

Image Photograph(const Viewpoint& viewpoint, IVec2 size) {
    if (!Gl::Available()) return {};
    return Renderer::Get().painter().PaintImage(Renderer::Get().ShotOfWorld(viewpoint), size);
}

Image Photograph(const Model& model, const Portrait& portrait) {
    Geometry geometry;
    for (const Surface& surface : model.SurfacesAtRest()) geometry.Add(surface);
    return PortraitOf(std::move(geometry), portrait);
}

Image Photograph(const SceneObject& object, const Portrait& portrait) {
    Geometry geometry;
    AddPosed(object, geometry);
    return PortraitOf(std::move(geometry), portrait);
}

Image Photograph(const ObjectTemplate& objectTemplate, const Portrait& portrait) {
    Image image;
    // The image is filled by reference, so this relies on the callback running before Inspect
    // returns.
    Scenes::Inspect(objectTemplate, [&](const SceneObject& object) { image = Photograph(object, portrait); });
    return image;
}

Statistics LastStatistics() {
    return Gl::Available() ? Renderer::Get().painter().statistics : Statistics();
}

void DrawFloorPass() {
    if (Gl::Available()) Renderer::Get().painter().PaintFloorPass(Screen::Size());
}

void Finish() {
    if (Gl::Available()) glFinish();
}

}  // namespace Graphics
}  // namespace Engine
