/*
 * Makes components from their type names and gathers everything wrong with the content into one
 * list. CheckContent runs the registered checks, then inspects each template alone, then each
 * scene, and last the template uses waiting in TemplateUses. Nearly every step goes through Try,
 * so one failure becomes an entry in the list and the later steps still run.
 */
#include "engine/scene/type_registry.h"

#include <algorithm>
#include <set>

#include "engine/core/content.h"
#include "engine/core/incomplete_content.h"
#include "engine/core/runtime.h"
#include "engine/scene/template_expansion.h"
#include "engine/scene/template_uses.h"

namespace Engine {
namespace {

// A message already listed is dropped, so one broken file met through three scenes with the same
// text shows up once.
void Try(std::vector<std::string>& problems, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        if (std::ranges::find(problems, error.what()) == problems.end()) problems.emplace_back(error.what());
    }
}

// The set merges the project's own list with the folder's, so a scene in both is inspected once. A
// listed "a/b" is left out unless the project names it.
std::set<std::string> AllScenes() {
    std::set<std::string> scenes(Content::project().scenes.begin(), Content::project().scenes.end());
    for (const std::string& name : Content::List("scenes")) {
        if (name.find('/') == std::string::npos) scenes.insert(name);
    }
    return scenes;
}

void CheckTemplateAlone(const std::string& name) {
    // A file that holds a list is a piece that others include.
    if (Resources::Definition(templateFolder, name, {}).IsList()) return;
    // Being incomplete is no fault in a template looked at by itself. Other exceptions pass on to
    // the caller's Try.
    try {
        Scenes::Inspect(ObjectTemplate::Named(name));
    } catch (const IncompleteContent&) {
    }
}

}  // namespace

std::unique_ptr<Component> TypeRegistry::Create(const std::string& name, const Data& asker) const {
    if (const auto factory = factories_.find(name); factory != factories_.end()) return factory->second();
    std::vector<std::string> known;
    for (const auto& entry : factories_) known.push_back(entry.first);
    asker.FailUnknown("component type", name, known);
}

// The names are listed when the check runs, not when the folder is added, and each load has its
// own Try.
void TypeRegistry::AddResourceFolder(ResourceFolder folder, void (*load)(const std::string& name)) {
    AddCheck([folder, load](std::vector<std::string>& problems) {
        for (const std::string& name : Resources::Names(folder)) Try(problems, [&] { load(name); });
    });
}

std::vector<std::string> TypeRegistry::CheckContent() const {
    std::vector<std::string> problems;
    TemplateUses& uses = Runtime::Get<TemplateUses>();
    for (const Check& check : checks_) Try(problems, [&] { check(problems); });
    for (const std::string& name : Content::List(templateFolder.path)) Try(problems, [&] { CheckTemplateAlone(name); });
    // The outer Try catches a failure to list the scenes or to load the context template, which
    // the inner one does not cover.
    Try(problems, [&] {
        for (const std::string& scene : AllScenes()) Try(problems, [&] { Scenes::Inspect(scene); });
        uses.Add(ObjectTemplate::Named(Content::project().context));
    });
    // Inspecting a template may add further uses. Each round takes the whole batch out first, so
    // the loop does not walk a container that is growing.
    while (!uses.unchecked.empty()) {
        for (const ObjectTemplate& used : std::exchange(uses.unchecked, {}))
            Try(problems, [&] { Scenes::Inspect(used); });
    }
    return problems;
}

}  // namespace Engine
