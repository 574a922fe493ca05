/*
 * Turns changes in the object tree into component callbacks: OnCreate once, OnEnable and OnDisable
 * as a component goes live or stops, OnStart before its first update, OnDestroy at the end.
 * Refresh recomputes the active flags and brings the components in line; the phase handlers start
 * and update the live ones; destruction goes through Refresh too, to switch objects off before
 * deleting them. Callbacks may change the tree at any point, so flags are set before the callback
 * runs, and the queues are swapped out before they are walked.
 */
#include "engine/scene/world.h"

#include "engine/core/runtime.h"
#include "engine/scene/object_loader.h"

namespace Engine {

World::World() {
    Runtime::On(Phase::SceneLoad, this, [this] { StartNew(); });
    Runtime::On(Phase::Update, this, [this] { Update(updating_, &Component::OnUpdate, &Component::updates_); });
    Runtime::On(Phase::LateUpdate, this,
                [this] { Update(lateUpdating_, &Component::OnLateUpdate, &Component::lateUpdates_); });
    Runtime::On(Phase::Destruction, this, [this] { DestroyDoomed(); });
}

SceneObject& World::Create(std::string name, SceneObject* parent) {
    auto* object = new SceneObject(std::move(name));
    (parent ? parent->children_ : roots).push_back(object);
    object->parent_ = parent;
    // Set directly, without Refresh: the new object has no components yet that would need a
    // callback.
    object->active_ = !parent || parent->active_;
    if (parent) {
        object->layer_ = parent->layer_;
        object->loading_ = parent->loading_;
        // Only an object made while its parent is loading inherits this; one added to a static
        // parent later is not static.
        object->static_ = parent->static_ && parent->loading_;
    }
    return *object;
}

void World::Refresh(SceneObject& object) {
    Refresh(std::array{&object});
}

// All flags are settled before the first callback runs. Then every changed component gets its
// chance at OnCreate before this call enables any, so OnEnable can count on its neighbours in the
// batch having been through that step.
void World::Refresh(std::span<SceneObject* const> objects) {
    std::vector<Ref<Component>> changed;
    for (SceneObject* object : objects) UpdateActive(*object, changed);
    // Any callback may switch objects on or off again, so each step looks at the state as it is by then.
    for (const Ref<Component>& component : changed) {
        if (!component->object_->active_) component->StopAllRoutines();
    }
    for (const Ref<Component>& component : changed) CreateOnce(*component);
    for (const Ref<Component>& component : changed) SyncEnabled(*component);
}

// The parent must be up to date first, as its flag is read here. An object whose state stays the
// same ends the descent: when a parent comes on above a child that is itself switched off, nothing
// below that child changes.
void World::UpdateActive(SceneObject& object, std::vector<Ref<Component>>& changed) {
    const bool active = object.activeSelf_ && !object.dying_ && (!object.parent_ || object.parent_->active_);
    if (std::exchange(object.active_, active) == active) return;
    for (const auto& component : object.components_) changed.emplace_back(component.get());
    for (SceneObject* child : object.children_) UpdateActive(*child, changed);
}

void World::Wake(Component& component) {
    CreateOnce(component);
    SyncEnabled(component);
}

// The flag goes up before the callback, so an OnCreate that leads back here does not run twice. On
// a loading or inactive object nothing happens, and a later Refresh or Wake has to try again.
void World::CreateOnce(Component& component) {
    if (component.created_ || !component.object_->active_ || component.object_->loading_) return;
    component.created_ = true;
    Log::Guarded(component, [&] { component.OnCreate(); });
}

// Callbacks fire only when the combined state flips. Without created_ a component cannot go live,
// so OnEnable does not come before OnCreate.
void World::SyncEnabled(Component& component) {
    const bool live = component.created_ && component.enabled_ && !component.destroyed_ && component.object_->active_;
    if (std::exchange(component.live_, live) == live) return;
    if (live) component.liveSince_ = Time::RealNow();
    if (live && !component.started_) Runtime::Get<World>().starting_.emplace_back(component);
    Log::Guarded(component, [&] { live ? component.OnEnable() : component.OnDisable(); });
}

void World::StartNew() {
    while (!starting_.empty()) {
        for (const Ref<Component>& component : std::exchange(starting_, {})) {
            // A component switched off and on before its start is queued twice; started_ lets only
            // the first entry through. One that is not live is dropped with started_ still false,
            // so going live again queues it anew.
            if (!component || !component->live_ || std::exchange(component->started_, true)) continue;
            updating_.push_back(component);
            lateUpdating_.push_back(component);
            Log::Guarded(*component, [&] { component->OnStart(); });
        }
    }
}

// Components that go live during the callbacks wait in starting_, not in this list, so the walk
// stays valid.
void World::Update(std::vector<Ref<Component>>& list, void (Component::*callback)(), bool Component::* wanted) {
    StartNew();
    for (const Ref<Component>& entry : list) {
        Component* component = entry.get();
        if (component && component->live_) Log::Guarded(*component, [&] { (component->*callback)(); });
    }
    // The flag is read only after the pass. An entry dropped here does not return, since started_
    // bars it from StartNew; a merely disabled one stays.
    std::erase_if(list, [wanted](const Ref<Component>& component) { return !component || !(*component.*wanted); });
}

// With destroyed_ set, SyncEnabled finds the component no longer live, so OnDisable comes before
// OnDestroy.
void World::DestroyOnce(Component& component) {
    if (std::exchange(component.destroyed_, true)) return;
    SyncEnabled(component);
    if (component.created_) Log::Guarded(component, [&] { component.OnDestroy(); });
}

void World::DestroyNow(const std::vector<Ref<SceneObject>>& objects) {
    std::vector<SceneObject*> dying;
    for (const Ref<SceneObject>& object : objects) {
        if (object && !std::exchange(object->dying_, true)) dying.push_back(object.get());
    }
    // This disables everything live on and below these objects before the first OnDestroy. The
    // components are gathered afterwards, because OnDisable may change the tree.
    Refresh(dying);

    std::vector<Ref<Component>> components;
    for (const SceneObject* object : dying) object->AppendAllBelow(components, Search::All);
    for (const Ref<Component>& component : components) DestroyOnce(*component);
    for (const Ref<Component>& component : components) {
        if (component) component->Expire();
    }
    for (const Ref<SceneObject>& object : objects) {
        // An earlier delete or a callback may already have taken this object, for instance when it
        // was listed twice.
        if (!object) continue;
        std::erase(object->Siblings(), object.get());
        delete object.get();
    }
}

// Objects doomed by a callback during this pass go in the same phase.
void World::DestroyDoomed() {
    while (!doomedObjects_.empty()) DestroyNow(std::exchange(doomedObjects_, {}));
}

void World::DestroyEverything() {
    // The latest first, so that the services outlive those who use them.
    while (!roots.empty()) DestroyNow({roots.rbegin(), roots.rend()});
}

void World::LoadPendingScene() {
    if (!pendingScene) return;
    // Taken out first, so a scene requested by a callback during the change stays pending for the
    // next call.
    const SceneInfo scene = *std::exchange(pendingScene, std::nullopt);

    std::vector<Ref<SceneObject>> leaving;
    for (SceneObject* root : roots) {
        if (!root->persistent_) leaving.emplace_back(root);
    }
    DestroyNow(leaving);

    // Set between the two scenes: callbacks of the leaving objects still see the old one, those of
    // the new objects the new one.
    currentScene = scene;
    ObjectLoader loader(ObjectLoader::SceneDefinition(scene.name));
    loader.Inject();
    loader.Place(nullptr);
    loader.Activate();
    Log::Guarded(*this, [&] { sceneLoaded.Raise(scene); });
}

}  // namespace Engine
