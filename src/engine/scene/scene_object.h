#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/transform.h"

namespace Engine {

class Component;

/// Which pose stays as it is when an object gets a new parent.
enum class Keep { WorldPose, LocalPose };

/// Whether a search also looks at inactive objects.
enum class Search { Active, All };

/// A named node of the scene with a transform, children and components. Made by Scenes::Create and Instantiate.
class SceneObject : public Object {
public:
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";

    Transform& transform() const { return transform_; }
    /// "Van/Doors/Left"
    std::string Path() const;
    std::string DebugName() const override { return Path(); }

    Layer layer() const { return layer_; }
    void SetLayer(Layer layer);
    void SetLayerRecursively(Layer layer);

    /// Content's promise (`static: true`, inherited by children) that the object never moves or goes, so that it
    /// can be merged, lit and walked on ahead of time.
    bool isStatic() const { return static_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and in all its ancestors.
    bool active() const { return active_; }
    void SetActive(bool active);

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    /// An object persists across scene loads when its topmost ancestor does; one that leaves its parent for the top
    /// level stays as persistent as it was.
    void SetParent(SceneObject* parent, Keep keep = Keep::WorldPose);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsBelow(const SceneObject& ancestor) const;
    /// A descendant by path, active or not. Each name is a child's, or else that of the nearest deeper descendant.
    SceneObject* Find(std::string_view path) const;

    /// Makes the object outlive scene loads, moving it to the top level.
    void Persist();
    bool IsPersistent() const;

    /// Destroys the object and all below it at the end of the frame, or after a while of game time.
    void Destroy(float afterSeconds = 0);

    /// Adds a component with its default fields and its injections; on an active object it is created at once.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// The first component of a type or interface, or null.
    template <class T>
    T* Get() const {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        }
        return nullptr;
    }

    /// The same, but throws when there is none.
    template <class T>
    T& Require() const {
        if (T* found = Get<T>()) return *found;
        ThrowMissing(typeid(T));
    }

    template <class T>
    std::vector<Ref<T>> GetAll() const {
        std::vector<Ref<T>> found;
        AppendOwn(found);
        return found;
    }

    /// On this object or below it, depth first.
    template <class T>
    T* GetBelow(Search search = Search::Active) const {
        if (T* found = Get<T>()) return found;
        for (const SceneObject* child : children_) {
            if (search == Search::Active && !child->activeSelf_) continue;
            if (T* found = child->GetBelow<T>(search)) return found;
        }
        return nullptr;
    }

    template <class T>
    std::vector<Ref<T>> GetAllBelow(Search search = Search::Active) const {
        std::vector<Ref<T>> found;
        AppendAllBelow(found, search);
        return found;
    }

    template <class T>
    void AppendAllBelow(std::vector<Ref<T>>& found, Search search) const {
        AppendOwn(found);
        for (const SceneObject* child : children_) {
            if (search == Search::All || child->activeSelf_) child->AppendAllBelow(found, search);
        }
    }

    /// On this object or the nearest ancestor that has one.
    template <class T>
    T* GetAbove() const {
        if (T* found = Get<T>()) return found;
        return parent_ ? parent_->GetAbove<T>() : nullptr;
    }

private:
    friend class World;
    friend class ObjectLoader;

    explicit SceneObject(std::string name);

    template <class T>
    void AppendOwn(std::vector<Ref<T>>& found) const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) found.emplace_back(match);
        }
    }

    Component& AddComponent(std::unique_ptr<Component> component);
    std::vector<SceneObject*>& Siblings() const;
    [[noreturn]] void ThrowMissing(const std::type_info& type) const;

    mutable Transform transform_{*this};
    Layer layer_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;  ///< Owned.
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool active_ = false;
    bool loading_ = false;
    bool dying_ = false;
    bool static_ = false;
    bool persistent_ = false;
};

/// Finds the object that a reference in content names, as seen from `from`: "." is that object, ".." its parent,
/// "/Van" starts at the top level, and any other first name is looked for below the object, then below each ancestor
/// in turn, so the nearest wins. Two that are equally near are an error.
SceneObject& ResolveReference(const Data& reference, SceneObject& from);

/// A field that refers to an object, its transform, or a component on it.
template <class T>
void ReadField(const Data& data, Ref<T>& reference, Loading& loading) {
    if (!loading.object) data.Fail("a resource cannot refer to a scene object");
    loading.links.push_back([data, &reference, from = loading.object] {
        SceneObject& target = ResolveReference(data, *from);
        if constexpr (std::same_as<T, SceneObject>) {
            reference = &target;
        } else if constexpr (std::same_as<T, Transform>) {
            reference = &target.transform();
        } else {
            reference = target.Get<T>();
            if (!reference) data.Fail("expected " + target.Path() + " to have a " + TypeName(typeid(T)));
        }
    });
}

}  // namespace Engine
