#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace Engine {

/// An object with its components and children, described in content/templates/<name>.yaml. As a field it is given
/// by name, or written out in place.
class ObjectTemplate {
public:
    ObjectTemplate() = default;
    explicit ObjectTemplate(Data definition);
    static ObjectTemplate Named(std::string_view name, const Data& asker = {});

    explicit operator bool() const { return !definition_.IsNull(); }
    /// The name of the objects made from it.
    std::string name() const;
    const Data& definition() const { return definition_; }

private:
    Data definition_;
};

void ReadField(const Data& data, ObjectTemplate& value, Loading&);

/// Makes an object from a template, with injections. `prepare` runs before any of its components is created, which
/// is the time to place it, name it or deactivate it.
SceneObject& Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent = nullptr,
                         const std::function<void(SceneObject&)>& prepare = {});

struct SceneInfo {
    int buildIndex = -1;  ///< -1 for a scene that is not in the project's list.
    std::string name;
};

namespace Scenes {

/// Builds the container from the project's context and asks for the first scene.
void Boot();

/// Replaces every object that does not persist, at the start of the next frame. Bad content leaves Runtime::Step as
/// a ContentError.
void Load(int buildIndex);
void Load(std::string name);

const SceneInfo& Current();
SceneInfo ByIndex(int buildIndex);

/// Raised when the new objects have been created and enabled, before their OnStart.
Event<const SceneInfo&>& Loaded();

/// An empty, active object.
SceneObject& Create(std::string name, SceneObject* parent = nullptr);

/// The top-level objects, those that persist included.
const std::vector<SceneObject*>& Roots();

/// By name or path, as SceneObject::Find; null when there is none.
SceneObject* FindObject(std::string_view path, Search search = Search::Active);

/// The first loaded component of a type or interface, or null.
template <class T>
T* Find(Search search = Search::Active) {
    for (const SceneObject* root : Roots()) {
        if (search == Search::Active && !root->activeSelf()) continue;
        if (T* found = root->GetBelow<T>(search)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<Ref<T>> FindAll(Search search = Search::Active) {
    std::vector<Ref<T>> found;
    for (const SceneObject* root : Roots()) {
        if (search == Search::All || root->activeSelf()) root->AppendAllBelow(found, search);
    }
    return found;
}

/// Loads a scene or template, checks it and throws it away, without creating a component. `inspect` sees the
/// top-level objects with their fields and references in place, which is all that a tool needs.
void Inspect(std::string_view sceneName, const std::function<void(const std::vector<SceneObject*>&)>& inspect = {});
void Inspect(const ObjectTemplate& objectTemplate, const std::function<void(SceneObject&)>& inspect = {});

}  // namespace Scenes
}  // namespace Engine
