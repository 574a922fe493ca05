/*
 * Keeps the tree of scene objects consistent and tells components about changes to it. A parent
 * deletes its children, while top-level objects stand in World's list of roots. Siblings() picks
 * between those two lists by parent_, so its result changes as soon as parent_ does. What follows
 * from a change of activity or parent is left to World::Refresh.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scheduler.h"
#include "engine/injection/container.h"
#include "engine/scene/object_search.h"
#include "engine/scene/world.h"

namespace Engine {

SceneObject::SceneObject(std::string name) : name(std::move(name)) {}

// Children go before components, both from last to first. Each is taken out of its list before it
// is deleted, so a search of this object no longer finds it. The object does not remove itself
// from its parent's list.
SceneObject::~SceneObject() {
    Expire();
    while (!children_.empty()) {
        const std::unique_ptr<SceneObject> child(children_.back());
        children_.pop_back();
    }
    while (!components_.empty()) {
        const std::unique_ptr<Component> component = std::move(components_.back());
        components_.pop_back();
        component->Expire();
    }
}

std::string SceneObject::Path() const {
    const std::string above = parent_ ? parent_->Path() : "";
    return above.empty() ? name : above + "/" + name;
}

void SceneObject::SetLayer(Layer layer) {
    if (std::exchange(layer_, layer) == layer) return;
    for (const Ref<Component>& component : GetAll<Component>()) {
        if (component->created_) component->OnLayerChanged();
    }
}

void SceneObject::SetLayerRecursively(Layer layer) {
    SetLayer(layer);
    for (SceneObject* child : children_) child->SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active) {
    if (std::exchange(activeSelf_, active) != active) World::Refresh(*this);
}

std::vector<SceneObject*>& SceneObject::Siblings() const {
    return parent_ ? parent_->children_ : Runtime::Get<World>().roots;
}

void SceneObject::SetParent(SceneObject* parent, Keep keep) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsBelow(*this))) {
        throw std::logic_error(Path() + " cannot go below itself");
    }
    // Read before parent_ changes, because the world pose depends on it.
    const Vec3 position = transform_.position();
    const Quat rotation = transform_.rotation();
    const Vec3 scale = transform_.scale();

    // IsPersistent() and Siblings() follow parent_, so the flag and the removal come before the
    // assignment, the insertion after it.
    persistent_ = !parent && IsPersistent();
    std::erase(Siblings(), this);
    parent_ = parent;
    Siblings().push_back(this);
    transform_.Invalidate();

    if (keep == Keep::WorldPose) {
        transform_.SetPose(position, rotation);
        const Vec3 above = parent ? parent->transform_.scale() : Vec3(1);
        // World scale is a product per axis: 6 below a parent of 2 becomes a local 3. If the
        // parent has a zero on an axis, the local scale stays as it was.
        if (above.x * above.y * above.z != 0) transform_.SetLocalScale(scale / above);
    }
    for (const Ref<Component>& component : GetAllBelow<Component>(Search::All)) {
        if (component->created_) component->OnParentChanged();
    }
    World::Refresh(*this);
}

int SceneObject::SiblingIndex() const {
    return static_cast<int>(std::ranges::find(Siblings(), this) - Siblings().begin());
}

void SceneObject::SetSiblingIndex(int index) {
    std::vector<SceneObject*>& siblings = Siblings();
    std::erase(siblings, this);
    // Clamped after the removal, so among three siblings 99 means index 2, the end.
    siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), this);
}

bool SceneObject::IsBelow(const SceneObject& ancestor) const {
    return parent_ && (parent_ == &ancestor || parent_->IsBelow(ancestor));
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const std::vector<SceneObject*> found = FindByPath(children_, path);
    return found.empty() ? nullptr : found.front();
}

void SceneObject::Persist() {
    SetParent(nullptr);
    // Set last, because SetParent may write persistent_ itself.
    persistent_ = true;
}

bool SceneObject::IsPersistent() const {
    return parent_ ? parent_->IsPersistent() : persistent_;
}

void SceneObject::Destroy(float afterSeconds) {
    if (afterSeconds > 0) {
        Runtime::Get<Scheduler>().CallLater(this, "Destroy", afterSeconds, [this] { Destroy(); });
    } else {
        Runtime::Get<World>().DestroyAtEndOfFrame(*this);
    }
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& added = *components_.emplace_back(std::move(component));
    // Injection needs to come before Wake, so that the component wakes with its owner and
    // dependencies in place.
    added.object_ = this;
    Runtime::Get<Container>().InjectInto(added);
    World::Wake(added);
    return added;
}

void SceneObject::ThrowMissing(const std::type_info& type) const {
    throw NullReference(Path() + " has no " + TypeName(type));
}

}  // namespace Engine
