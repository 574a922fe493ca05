/*
 * Turns content into scene objects in stages. The constructor builds the whole tree under a
 * private holder and then resolves references; after that come Inject, Place and Activate, in that
 * order, so components start with their fields, references and services in place. The loading_
 * flag marks objects that Activate has not yet released, and Loading collects the links and
 * injections that the components' fields ask for on the way.
 */
#include "engine/scene/object_loader.h"

#include <algorithm>

#include "engine/core/content.h"
#include "engine/core/runtime.h"
#include "engine/injection/container.h"
#include "engine/scene/template_expansion.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace Engine {
namespace {

// An upper-case first letter marks a key as a component type; the other keys are the object's own.
bool NamesComponent(const Data::Entry& entry) {
    return !entry.key.empty() && std::isupper(static_cast<unsigned char>(entry.key.front()));
}

void ReadPose(Fields& fields, Transform& transform) {
    Vec3 at{0}, angles{0}, scale{1};
    float yaw = 0;
    fields("at", at);
    const bool hasRotation = fields("rotation", angles);
    if (fields("yaw", yaw)) fields.Expect(!hasRotation, "yaw", "either yaw or rotation");
    fields("scale", scale);
    transform.SetLocalPosition(at);
    // At most one of the two terms is set, because yaw together with rotation is refused above.
    transform.SetLocalEuler(angles + Axis::up * yaw);
    transform.SetLocalScale(scale);
}

void CheckTag(const Data& tag) {
    const std::vector<std::string>& tags = Content::project().tags;
    // "Untagged" is accepted without being declared by the project.
    if (tag.Text() != "Untagged" && std::ranges::find(tags, tag.Text()) == tags.end()) {
        tag.FailUnknown("tag", tag.Text(), tags);
    }
}

}  // namespace

ObjectLoader::ObjectLoader(const Data& list) : holder_(new SceneObject("")) {
    // The holder counts as active so that a top object's active_ depends on its own setting alone.
    holder_->loading_ = holder_->active_ = true;
    for (const Data& definition : ExpandObjects(list)) Build(definition, *holder_);
    // A copy, because Place moves the objects out of the holder while going through this list.
    objects_ = holder_->children_;
    // Waits until all objects are built, so a reference may name one that comes later in the list.
    RunLinks();
}

ObjectLoader::ObjectLoader(const ObjectTemplate& objectTemplate)
    : ObjectLoader(objectTemplate.definition().WithItems({objectTemplate.definition()})) {
    if (!objectTemplate) throw NullReference("an empty object template cannot be instantiated");
    if (objects_.size() != 1) objectTemplate.definition().Fail("expected a template of one object");
}

const Data& ObjectLoader::SceneDefinition(std::string_view name) {
    return Content::Read(fmt::format("scenes/{}.yaml", name));
}

void ObjectLoader::Build(const Data& definition, SceneObject& parent) {
    SceneObject& object = Scenes::Create("Object", &parent);

    std::vector<Data::Entry> own = definition.Entries();
    // Component keys are taken out first, so that the check of the object's own fields does not
    // meet them.
    std::erase_if(own, NamesComponent);
    const Data ownKeys = definition.WithEntries(std::move(own));
    Fields fields(ownKeys, loading_);
    Data children;
    fields("name", object.name);
    if (fields("tag", object.tag)) CheckTag(ownKeys["tag"]);
    fields("layer", object.layer_);
    fields("static", object.static_);
    fields("active", object.activeSelf_);
    fields("children", children);
    ReadPose(fields, object.transform());
    fields.Finish();
    // Parents are built before their children, so the parent's value is already settled and an
    // inactive parent makes everything below it inactive.
    object.active_ = object.activeSelf_ && parent.active_;

    for (const Data::Entry& entry : definition.Entries()) {
        if (!NamesComponent(entry)) continue;
        // A list under one type adds a component for each item, in order.
        if (entry.value.IsList()) {
            for (const Data& item : entry.value.Items()) BuildComponent(entry.key, item, object);
        } else {
            BuildComponent(entry.key, entry.value, object);
        }
    }
    for (const Data& child : children.Items()) Build(child, object);
}

void ObjectLoader::BuildComponent(const std::string& type, const Data& definition, SceneObject& object) {
    Component& component = *object.components_.emplace_back(Runtime::Get<TypeRegistry>().Create(type, definition));
    // Set before Describe runs, so that a component can already reach its object there.
    component.object_ = &object;
    loading_.object = &object;

    const Data map = definition.IsMap() ? definition : definition.WithEntries(definition.Entries());
    Fields fields(map, loading_);
    fields("enabled", component.enabled_);
    component.Describe(fields);
    fields.Finish();
    // Taking the injections leaves the list empty for the next component, so each consumer holds
    // only its own.
    if (!loading_.injections.empty()) consumers_.push_back({component, map, std::exchange(loading_.injections, {})});
}

void ObjectLoader::RunLinks() {
    // The list is moved out before it runs, so a link may add to loading_ without disturbing the
    // loop. Steps that links add to afterLinks still run, as that list is taken afterwards.
    for (const auto& link : std::exchange(loading_.links, {})) link();
    for (const auto& step : std::exchange(loading_.afterLinks, {})) step();
}

// A service wanted by several components appears once for each.
std::vector<std::type_index> ObjectLoader::WantedServices() const {
    std::vector<std::type_index> services;
    for (const Consumer& consumer : consumers_) {
        for (const Loading::Injection& injection : consumer.injections) services.push_back(injection.service);
    }
    return services;
}

void ObjectLoader::Inject() {
    for (const Consumer& consumer : consumers_) {
        Runtime::Get<Container>().Fulfil(consumer.injections,
                                         consumer.definition.Where() + ": " + consumer.component->DebugName());
    }
}

void ObjectLoader::Place(SceneObject* parent) {
    // Keeps the pose as written in the content, which thus becomes relative to the new parent.
    for (SceneObject* object : objects_) object->SetParent(parent, Keep::LocalPose);
}

void ObjectLoader::Activate() {
    std::vector<SceneObject*> released;
    for (SceneObject* object : objects_) {
        // What goes below an object that is still loading waits for that one.
        if (object->parent_ && object->parent_->loading_) continue;
        Release(*object);
        released.push_back(object);
    }
    // One call for all the released objects, so that they become active together and none is
    // enabled before the others are created.
    World::Refresh(released);
}

void ObjectLoader::Release(SceneObject& object) {
    // Also clears the active_ that Build worked out, so objects reach World::Refresh as inactive
    // whatever their content says.
    object.loading_ = object.active_ = false;
    for (SceneObject* child : object.children_) Release(*child);
}

}  // namespace Engine
