#pragma once

#include <functional>

#include "engine/render/shot_painter.h"

namespace Engine {

class ParticleSystem;

/// Knows what there is to draw, and makes a shot of it each frame. It does no work until something is drawn.
class Renderer : public Object {
public:
    Renderer();

    static Renderer& Get();

    /// Puts a component on one of the lists, or takes it off; the latter is safe while the runtime ends.
    template <class T>
    static void Enlist(std::vector<T*> Renderer::* list, T* component, bool listed) {
        if (listed) return (Get().*list).push_back(component);
        if (Renderer* renderer = Existing()) std::erase(renderer->*list, component);
    }

    Camera* MainCamera() const;
    /// These three need a window.
    ShotPainter& painter();
    Shot ShotOfWorld(const Viewpoint& viewpoint);
    void Capture(std::function<void(const Image&)> receive);

    std::vector<ModelRenderer*> models;
    std::vector<Camera*> cameras;
    std::vector<Lamp*> lamps;
    std::vector<BlobShadow*> blobShadows;
    std::vector<ParticleSystem*> particleSystems;
    Atmosphere atmosphere;
    int quality = 2;
    /// Asked as the world is about to be drawn: whether something drawn after it, such as a window that fills the
    /// screen, hides all of it.
    std::function<bool()> coveredFully;

private:
    struct ModelMeshes {
        std::weak_ptr<const Model> model;
        Asset<const Material> material;
        std::vector<GpuMesh> joints;
    };

    struct LitScenery {
        GpuMesh mesh;
        std::unique_ptr<Texture> lightmap;
        ProbeGrid grid;
    };

    static Renderer* Existing();
    void OnSceneLoaded();
    void DrawWorld();
    void HandOverCaptures();
    void PrepareScenery();
    void WarnOfChangedScenery();
    const ModelMeshes& MeshesOf(const ModelRenderer& renderer);
    LightCube LightAt(Vec3 point) const;
    void AddModels(Shot& shot);
    void AddLamps(Shot& shot) const;
    void AddBlobShadows(Shot& shot) const;
    void AddParticles(Shot& shot);

    std::unique_ptr<ShotPainter> painter_;
    StaticObjects statics_;
    std::vector<std::pair<Ref<ModelRenderer>, Mat4>> mergedPoses_;
    std::unique_ptr<LitScenery> scenery_;
    std::map<std::pair<const Model*, const Material*>, ModelMeshes> meshes_;
    std::vector<std::function<void(const Image&)>> captures_;
    bool drawingForCapture_ = false;
    bool paintedSinceLoad_ = false;
};

}  // namespace Engine
