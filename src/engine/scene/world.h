#pragma once

#include <optional>
#include <span>

#include "engine/scene/scenes.h"

namespace Engine {

/// Owns the scene objects and drives their components' life cycle. The rest of the program goes through Scenes.
class World : public Object {
public:
    World();

    SceneObject& Create(std::string name, SceneObject* parent);

    /// Brings the objects and all below them in line with their active flags, creating, enabling and disabling.
    static void Refresh(std::span<SceneObject* const> objects);
    static void Refresh(SceneObject& object);
    static void Wake(Component& component);
    static void SyncEnabled(Component& component);

    void DestroyAtEndOfFrame(SceneObject& object) { doomedObjects_.emplace_back(object); }
    void DestroyEverything();
    void LoadPendingScene();

    std::vector<SceneObject*> roots;  ///< Owned.
    SceneInfo currentScene;
    std::optional<SceneInfo> pendingScene;
    Event<const SceneInfo&> sceneLoaded;

private:
    static void CreateOnce(Component& component);
    static void DestroyOnce(Component& component);
    static void UpdateActive(SceneObject& object, std::vector<Ref<Component>>& changed);
    static void DestroyNow(const std::vector<Ref<SceneObject>>& objects);
    void DestroyDoomed();
    void StartNew();
    void Update(std::vector<Ref<Component>>& list, void (Component::*callback)(), bool Component::* wanted);

    std::vector<Ref<Component>> starting_;
    std::vector<Ref<Component>> updating_;
    std::vector<Ref<Component>> lateUpdating_;
    std::vector<Ref<SceneObject>> doomedObjects_;
};

}  // namespace Engine
