/*
 * Offers scenes and templates to the rest of the program on top of World and ObjectLoader. Loading
 * a scene only notes it in World::pendingScene, while Instantiate takes an object through all the
 * loader's steps at once. Inspect stops once the loader is built, so nothing is injected, placed
 * or activated.
 */
#include "engine/scene/scenes.h"

#include <algorithm>

#include "engine/core/content.h"
#include "engine/core/runtime.h"
#include "engine/injection/container.h"
#include "engine/scene/object_loader.h"
#include "engine/scene/object_search.h"
#include "engine/scene/template_expansion.h"
#include "engine/scene/template_uses.h"
#include "engine/scene/world.h"

namespace Engine {

ObjectTemplate::ObjectTemplate(Data definition) : definition_(std::move(definition)) {}

ObjectTemplate ObjectTemplate::Named(std::string_view name, const Data& asker) {
    // The file is looked up now, but the definition keeps only {template: name}. Its contents are
    // worked in at expansion.
    const Data& file = Resources::Definition(templateFolder, name, asker);
    return ObjectTemplate(file.WithEntries({{"template", file.WithText(std::string(name))}}));
}

std::string ObjectTemplate::name() const {
    // The name may come from the template, so the whole definition is expanded first. For
    // "props/Crate", whose file gives no name, the answer is "Crate".
    const std::vector<Data> objects = ExpandObjects(definition_.WithItems({definition_}));
    return !objects.empty() && objects.front()["name"].IsScalar() ? objects.front()["name"].Text() : "Object";
}

void ReadField(const Data& data, ObjectTemplate& value, Loading&) {
    value = data.IsScalar() ? ObjectTemplate::Named(data.Text(), data) : ObjectTemplate(data);
    if (auto* uses = Runtime::TryGet<TemplateUses>()) uses->Add(value);
}

SceneObject& Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent,
                         const std::function<void(SceneObject&)>& prepare) {
    ObjectLoader loader(objectTemplate);
    SceneObject& object = *loader.objects().front();
    // The order matters: components are activated only when they have their injections, their
    // parent and whatever `prepare` changed.
    loader.Inject();
    loader.Place(parent);
    if (prepare) prepare(object);
    loader.Activate();
    return object;
}

namespace Scenes {

void Boot() {
    Runtime::Get<Container>().Build(ObjectTemplate::Named(Content::project().context));
    Load(0);
}

void Load(int buildIndex) {
    // ByIndex throws before the assignment, so a bad index leaves an earlier request standing.
    Runtime::Get<World>().pendingScene = ByIndex(buildIndex);
}

void Load(std::string name) {
    const std::vector<std::string>& scenes = Content::project().scenes;
    const auto listed = std::ranges::find(scenes, name);
    // An unlisted name is accepted with index -1. If a name is listed twice, the first place
    // counts.
    const int buildIndex = listed == scenes.end() ? -1 : static_cast<int>(listed - scenes.begin());
    Runtime::Get<World>().pendingScene = {buildIndex, std::move(name)};
}

const SceneInfo& Current() {
    return Runtime::Get<World>().currentScene;
}

SceneInfo ByIndex(int buildIndex) {
    const std::vector<std::string>& scenes = Content::project().scenes;
    if (buildIndex < 0 || buildIndex >= std::ssize(scenes)) {
        throw std::out_of_range(fmt::format("no scene has the build index {}", buildIndex));
    }
    return {buildIndex, scenes[buildIndex]};
}

Event<const SceneInfo&>& Loaded() {
    return Runtime::Get<World>().sceneLoaded;
}

SceneObject& Create(std::string name, SceneObject* parent) {
    return Runtime::Get<World>().Create(std::move(name), parent);
}

const std::vector<SceneObject*>& Roots() {
    return Runtime::Get<World>().roots;
}

SceneObject* FindObject(std::string_view path, Search search) {
    const std::vector<SceneObject*> found = FindByPath(Roots(), path, search);
    return found.empty() ? nullptr : found.front();
}

void Inspect(std::string_view sceneName, const std::function<void(const std::vector<SceneObject*>&)>& inspect) {
    // Building the loader is the check, so it happens without `inspect` too. The objects go when
    // the loader does, so `inspect` must not keep pointers to them.
    const ObjectLoader loader(ObjectLoader::SceneDefinition(sceneName));
    if (inspect) inspect(loader.objects());
}

void Inspect(const ObjectTemplate& objectTemplate, const std::function<void(SceneObject&)>& inspect) {
    const ObjectLoader loader(objectTemplate);
    if (inspect) inspect(*loader.objects().front());
}

}  // namespace Scenes
}  // namespace Engine
