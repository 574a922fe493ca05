#pragma once

#include "engine/scene/scenes.h"

namespace Engine {

/// Builds objects from their definitions in stages, so that nothing is created before everything has its fields,
/// references and injections. Objects that were never placed go with the loader.
class ObjectLoader {
public:
    /// Builds the objects of a list, apart from the world, and resolves their references.
    explicit ObjectLoader(const Data& list);
    explicit ObjectLoader(const ObjectTemplate& objectTemplate);

    static const Data& SceneDefinition(std::string_view name);

    void Inject();
    void Place(SceneObject* parent);
    /// Creates and enables the components of the objects that are active.
    void Activate();

    const std::vector<SceneObject*>& objects() const { return objects_; }
    std::vector<std::type_index> WantedServices() const;

private:
    struct Consumer {
        Ref<Component> component;
        Data definition;
        std::vector<Loading::Injection> injections;
    };

    void Build(const Data& definition, SceneObject& parent);
    void BuildComponent(const std::string& type, const Data& definition, SceneObject& object);
    void RunLinks();
    static void Release(SceneObject& object);

    std::unique_ptr<SceneObject> holder_;
    std::vector<SceneObject*> objects_;
    std::vector<Consumer> consumers_;
    Loading loading_;
};

}  // namespace Engine
