/*
 * Turns the components enlisted with the renderer into a shot for each camera and has the painter
 * draw it. Loading a scene takes its static models out of the moving ones; the first shot
 * afterwards merges them into one lit mesh, with light that is loaded or estimated. Each shot then
 * gets that mesh, the moving models, blob shadows, particles and lamps. It points into meshes kept
 * here, so it must not outlive the next scene load. Captures wait in a list until the window
 * presents a frame.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/content.h"
#include "engine/core/runtime.h"
#include "engine/input/screen.h"
#include "engine/input/window.h"
#include "engine/render/model_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scenes.h"

namespace Engine {
namespace {

/// The list of the shot that a component's sprites go on; null when the camera does not see its layer.
Sprites* SpritesFor(Shot& shot, const Component& component) {
    const Layer layer = component.object().layer();
    // The overlay is asked first, so a layer that is in both sets is drawn there alone.
    if (shot.viewpoint.overlayLayers.Contains(layer)) return &shot.overlaySprites;
    return shot.viewpoint.layers.Contains(layer) ? &shot.sprites : nullptr;
}

/// The share of a thing's colour that comes through the fog.
float Clearness(const Shot& shot, Vec3 point) {
    const Atmosphere& air = shot.atmosphere;
    if (!air.fog) return 1;
    // Depth along the view rather than distance, so turning the camera changes it. With fog from
    // 10 to 50, a depth of 20 leaves (50 - 20) / 40 = 0.75.
    const float depth = glm::dot(point - shot.viewpoint.position, shot.viewpoint.rotation * Axis::forward);
    return Clamp01((air.fogEnd - depth) / std::max(air.fogEnd - air.fogStart, 0.01f));
}

// Stays within 1 - flicker and 1 + flicker, since the two parts add up to at most 0.6 + 0.4. It
// depends on time alone, so lamps of equal flicker waver in step.
float Waver(const Lamp& lamp) {
    const double t = Time::Now();
    return 1 +
           lamp.flicker * static_cast<float>(0.6 * std::sin(t * 11.3) * std::sin(t * 3.1) + 0.4 * std::sin(t * 23.7));
}

}  // namespace

Renderer::Renderer() {
    Scenes::Loaded().Subscribe(this, [this](const SceneInfo&) { OnSceneLoaded(); });
    Runtime::On(Phase::DrawWorld, this, [this] { DrawWorld(); });
}

Renderer& Renderer::Get() {
    return Runtime::Get<Renderer>();
}

// May give null, which lets Enlist take components off without needing a renderer.
Renderer* Renderer::Existing() {
    return Runtime::TryGet<Renderer>();
}

// Made on first use, which is also when the renderer starts to listen for presenting. The window
// is used unchecked here, so it has to exist by then.
ShotPainter& Renderer::painter() {
    if (!painter_) {
        painter_ = std::make_unique<ShotPainter>();
        Runtime::TryGet<Window>()->presenting.Subscribe(this, &Renderer::HandOverCaptures);
    }
    return *painter_;
}

// The greatest depth wins, and among equals the one enlisted last. Cameras that paint into a
// target never count, so the result can be null.
Camera* Renderer::MainCamera() const {
    Camera* main = nullptr;
    for (Camera* camera : cameras) {
        if (!camera->target && (!main || camera->depth >= main->depth)) main = camera;
    }
    return main;
}

// The moving models must be thinned out after the flags are set, or static ones would be drawn
// twice. The costly part, merging and lighting, is left to the first shot.
void Renderer::OnSceneLoaded() {
    if (!Scenes::Find<Environment>()) atmosphere = {};
    statics_ = StaticObjects::Below(Scenes::Roots());
    // Poses are noted as they are now, for WarnOfChangedScenery to compare with later.
    mergedPoses_.clear();
    for (const auto& renderer : statics_.renderers) {
        renderer->merged_ = true;
        mergedPoses_.emplace_back(renderer, renderer->transform().matrix());
    }
    std::erase_if(models, [](const ModelRenderer* renderer) { return renderer->merged_; });
    // The light of these is part of the scenery's, so AddLamps leaves it out and adds only their
    // glow.
    for (const auto& lamp : statics_.lamps) lamp->baked_ = true;
    scenery_.reset();
    meshes_.clear();
    paintedSinceLoad_ = false;
}

void Renderer::PrepareScenery() {
    // Baked light is matched to the geometry vertex by vertex, so the scenery is built first and
    // its hash decides whether the file still fits.
    Scenery scenery(statics_);
    auto baked = BakedLight::Load(Content::Baked(BakedLight::FileOf(Scenes::Current().name)), scenery);
    painter().statistics.bakedLight = baked.has_value();
    if (!baked && !scenery.geometry.pieces.empty()) {
        Log::Warning("The baked light of {} is missing or out of date, so it has no shadows", Scenes::Current().name);
    }
    if (!baked) baked = BakedLight::Estimate(scenery);
    // Has to happen before the geometry is moved into the upload below.
    for (std::size_t i = 0; i < baked->vertices.size(); ++i) scenery.geometry.vertices[i].light = baked->vertices[i];
    scenery_ =
        std::make_unique<LitScenery>(painter().Upload(std::move(scenery.geometry), true),
                                     std::make_unique<Texture>(std::move(baked->lightmap), Texture::Filter::Linear,
                                                               Texture::Pixels::DroppedOnUpload),
                                     std::move(baked->grid));
}

// An entry is removed once it has been warned about, so each model is reported at most once per
// load.
void Renderer::WarnOfChangedScenery() {
    std::erase_if(mergedPoses_, [](const auto& entry) {
        const auto& [renderer, pose] = entry;
        if (renderer && renderer->live() && renderer->transform().matrix() == pose) return false;
        Log::Warning("{} is static, so it is still drawn as it was loaded",
                     renderer ? renderer->DebugName() : "A destroyed model");
        return true;
    });
}

// The picture comes later, when a frame is presented. Drawing that is off is switched on for it,
// and HandOverCaptures switches it off again.
void Renderer::Capture(std::function<void(const Image&)> receive) {
    captures_.push_back(std::move(receive));
    // From now rather than from the drawing, since a video only decodes its picture for a frame that is drawn.
    if (Window* window = Runtime::TryGet<Window>(); window && !Window::Drawing()) {
        drawingForCapture_ = true;
        window->SetDrawing(true);
    }
}

void Renderer::DrawWorld() {
    if (!Window::Drawing()) return;
    // Targets are painted before the screen, so that they already hold this frame's picture when
    // it is painted.
    for (const Camera* camera : cameras) {
        if (camera->target)
            camera->target->Update(painter().PaintImage(ShotOfWorld(camera->viewpoint()), camera->target->size()));
    }
    const Camera* camera = MainCamera();
    // Under a window that fills the screen it would be painted for nobody. Once after a load it is painted all the
    // same, under the loading picture, so that the first frame in view has nothing left to upload or compile.
    const bool seen = camera && !(paintedSinceLoad_ && coveredFully && coveredFully());
    // With nothing to be seen a plain black shot is painted, which does not prepare the scenery.
    painter().PaintScreen(
        seen ? ShotOfWorld(camera->viewpoint()) : Shot{.atmosphere = {.sky = false}, .background = Color::black},
        Screen::Size());
    paintedSinceLoad_ = paintedSinceLoad_ || seen;
    WarnOfChangedScenery();
}

void Renderer::HandOverCaptures() {
    // Switched off before the receivers run, so that one that asks for another capture can switch
    // it on again.
    if (std::exchange(drawingForCapture_, false)) Runtime::TryGet<Window>()->SetDrawing(false);
    if (captures_.empty()) return;
    const Image screen = ShotPainter::ReadScreen(Screen::Size());
    // The list is emptied before the first call. A receiver may thus call Capture without
    // disturbing the loop, and its request waits for a later frame.
    for (const auto& receive : std::exchange(captures_, {})) receive(screen);
}

Shot Renderer::ShotOfWorld(const Viewpoint& viewpoint) {
    // Must come first: the lightmap pointer below and LightAt both read scenery_.
    if (!scenery_) PrepareScenery();
    Shot shot{viewpoint, atmosphere, atmosphere.fogColor.WithAlpha(1), quality, scenery_->lightmap.get()};
    shot.things.push_back({.mesh = &scenery_->mesh});
    AddModels(shot);
    AddBlobShadows(shot);
    AddParticles(shot);
    AddLamps(shot);
    return shot;
}

// Makes the meshes on first use, one per joint, for each pair of model and material. The reference
// stays valid while others are added, since a map does not move its entries, and shots rely on
// that.
const Renderer::ModelMeshes& Renderer::MeshesOf(const ModelRenderer& renderer) {
    ModelMeshes& meshes = meshes_[{renderer.model().get(), renderer.material.get()}];
    // An entry whose model has gone is one of an earlier model at the same address.
    if (!meshes.model.expired()) return meshes;
    meshes = {renderer.model(), renderer.material};
    // A joint without surfaces still gets its mesh, so that meshes and poses share the same
    // indices.
    for (const Model::Joint& joint : renderer.model()->joints) {
        Geometry geometry;
        for (Surface surface : joint.surfaces) {
            if (renderer.material) surface.material = renderer.material;
            geometry.Add(surface);
        }
        meshes.joints.push_back(painter().Upload(std::move(geometry), false));
    }
    return meshes;
}

LightCube Renderer::LightAt(Vec3 point) const {
    if (const auto probed = scenery_->grid.At(point)) return *probed;
    return OpenAirLight(atmosphere);
}

void Renderer::AddModels(Shot& shot) {
    for (const ModelRenderer* renderer : models) {
        if (!renderer->model() || renderer->tint.a <= 0) continue;
        const ModelMeshes& meshes = MeshesOf(*renderer);
        const auto poses = renderer->JointPoses();
        for (std::size_t joint = 0; joint < poses.size(); ++joint) {
            const GpuMesh& mesh = meshes.joints[joint];
            // A joint without a pose or batches is skipped, as is one scaled to nothing along some
            // axis, whose matrix cannot be inverted. The test for batches also guards front()
            // below.
            if (!poses[joint] || mesh.batches.empty() || glm::determinant(Mat3(*poses[joint])) == 0) continue;
            // The whole joint is lit by one sample, taken at the centre of its first batch.
            const Vec3 centre = *poses[joint] * Vec4(mesh.batches.front().extent.center(), 1);
            shot.things.push_back({&mesh, *poses[joint], LightAt(centre), renderer->object().layer(), renderer->tint,
                                   renderer->emission});
        }
    }
}

void Renderer::AddLamps(Shot& shot) const {
    const Viewpoint& view = shot.viewpoint;
    for (const Lamp* lamp : lamps) {
        Sprites* sprites = SpritesFor(shot, *lamp);
        if (!sprites) continue;
        Light light = lamp->light();
        light.color *= Waver(*lamp);
        if (!lamp->baked_ && lamp->intensity > 0) shot.lights.push_back(light);
        if (lamp->glow <= 0) continue;

        // Brought forward and shrunk to match, so that the lamp's own shade and wall do not cut it.
        const float distance = std::max(glm::distance(view.position, light.position), 0.01f);
        // The share of the distance kept. A glow of 0.4 seen from 2 away moves 0.2 closer, so this
        // is 0.9 and the radius 0.36: at 1.8 away that looks as large as 0.4 did at 2.
        const float nearer = std::max(1 - std::min(lamp->glow * 0.5f, 0.35f) / distance, 0.3f);
        const float radius = std::min(lamp->glow, distance * 0.45f) * nearer;
        // The root makes the glow outlast the fog on surfaces: where a quarter of their colour is
        // left, half of the glow still shows.
        const float strength =
            0.6f * Clamp01(lamp->intensity) * Waver(*lamp) * std::sqrt(Clearness(shot, light.position));
        sprites->Add(glm::mix(view.position, light.position, nearer), view.rotation * Axis::right * radius,
                     view.rotation * Axis::up * radius, {lamp->color.rgb() * strength, 0}, MaterialTextures::softSpot);
    }
    // By the distance to the edge of each light's range, negative when the camera is inside it. A
    // light 12 away that reaches 10 comes before one 5 away that reaches 1.
    std::ranges::sort(shot.lights, {},
                      [&](const Light& light) { return glm::distance(light.position, view.position) - light.range; });
}

// Laid flat just above the object's position, so as not to fight with the floor for the same
// depth, and turned with the object's heading alone. Black with some alpha only darkens what lies
// below.
void Renderer::AddBlobShadows(Shot& shot) const {
    for (const BlobShadow* shadow : blobShadows) {
        Sprites* sprites = SpritesFor(shot, *shadow);
        if (!sprites) continue;
        const Transform& place = shadow->transform();
        const Vec3 ahead = Normalized(Flat(place.forward()));
        // The spot fades fast, so it is drawn at twice the size that it seems.
        sprites->Add(place.position() + Axis::up * 0.03f, glm::cross(Axis::up, ahead) * shadow->size.x,
                     ahead * shadow->size.y, {0, 0, 0, shadow->strength * 1.5f * Clearness(shot, place.position())},
                     MaterialTextures::softSpot);
    }
}

void Renderer::AddParticles(Shot& shot) {
    const Vec3 right = shot.viewpoint.rotation * Axis::right, up = shot.viewpoint.rotation * Axis::up;
    for (const ParticleSystem* system : particleSystems) {
        Sprites* sprites = SpritesFor(shot, *system);
        if (!sprites || system->particles().empty()) continue;
        const Material* material = system->material.get();
        const std::uint8_t texture = material ? painter().textures.LayerOf(material) : +MaterialTextures::softSpot;
        // Additive particles give light of their own, so only the others are lit by their
        // surroundings.
        const bool shines = !material || material->blend == Blend::additive;
        Vec4 shade = material ? material->color.rgba() : Vec4(1);
        if (!shines) {
            // Side 2 faces up. One sample at the system's own position serves all its particles,
            // however far they have drifted.
            const Vec4 light = LightAt(system->transform().position())[2];
            // The sky's share in alpha is scaled by the ambient colour, and the root brings the
            // linear sum back to roughly the scale of display colours.
            shade *= Vec4(glm::sqrt(Vec3(light) + light.a * Linear(atmosphere.ambient) + material->emission), 1);
        }
        for (const ParticleSystem::Particle& particle : system->particles()) {
            const float age = particle.age / particle.lifetime;
            const Vec3 place = system->local ? system->transform().ToWorld(particle.position) : particle.position;
            const Vec4 color = Lerp(system->color, system->endColor.value_or(system->color), age).rgba() * shade;
            // Fades in over the first 15% of the life and out over the last 40%: at age 0.8 the
            // latter leaves 0.2 / 0.4 = 0.5.
            const float alpha = color.a * Clamp01(age / 0.15f) * Clamp01((1 - age) / 0.4f) * Clearness(shot, place);
            const float angle = glm::radians(particle.angle);
            // Half the size, since it is measured from the centre. With a growth of 3 a particle
            // is twice its first size at half its life.
            const Vec2 turn =
                Vec2(std::cos(angle), std::sin(angle)) * particle.size * glm::mix(1.0f, system->growth, age) * 0.5f;
            // Two half axes at right angles, turned together within the plane of the view. The
            // colour is already multiplied by alpha; a zero in the last place adds light without
            // covering what is behind.
            sprites->Add(place, right * turn.x + up * turn.y, up * turn.x - right * turn.y,
                         Vec4(Vec3(color), shines ? 0 : 1) * alpha, texture);
        }
    }
}

}  // namespace Engine
