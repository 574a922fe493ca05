/*
 * Finds scene objects by a path of names. Candidates picks where to look from the way the path
 * begins, FindByPath searches there level by level, and ResolveReference insists on exactly one
 * result.
 */
#include "engine/scene/object_search.h"

#include "engine/core/incomplete_content.h"
#include "engine/scene/scenes.h"

namespace Engine {
namespace {

std::vector<SceneObject*> ChildrenOf(const std::vector<SceneObject*>& objects) {
    std::vector<SceneObject*> children;
    for (const SceneObject* object : objects) {
        children.insert(children.end(), object->children().begin(), object->children().end());
    }
    return children;
}

std::vector<SceneObject*> Candidates(std::string_view path, SceneObject& from) {
    SceneObject* top = &from;
    while (top->parent()) top = top->parent();
    if (path == ".") return {&from};
    if (path == "..") return from.parent() ? std::vector{from.parent()} : std::vector<SceneObject*>();
    // The rest is resolved afresh from the parent, so "../door" can also match further out than
    // the parent's own children.
    if (path.starts_with("../"))
        return from.parent() ? Candidates(path.substr(3), *from.parent()) : Candidates("", from);
    // Looks only below the object and does not widen outwards.
    if (path.starts_with("./")) return FindByPath(from.children(), path.substr(2));

    // While objects load, their topmost ancestor is the loader's holder, which stands for the top level.
    const bool fromTop = path.starts_with('/');
    if (fromTop) path.remove_prefix(1);
    // Widens from the object's descendants to those of each ancestor, and the nearest scope with a
    // match wins. From the top there is just one scope to try.
    for (const SceneObject* scope = fromTop ? top : &from; scope; scope = scope->parent()) {
        if (auto found = FindByPath(scope->children(), path); !found.empty()) return found;
    }
    return FindByPath(Scenes::Roots(), path);
}

}  // namespace

std::vector<SceneObject*> FindByPath(std::vector<SceneObject*> level, std::string_view path, Search search) {
    const std::size_t slash = path.find('/');
    for (; !level.empty(); level = ChildrenOf(level)) {
        // Dropping an inactive object here also leaves out everything below it.
        if (search == Search::Active) std::erase_if(level, [](const SceneObject* object) { return !object->active(); });
        std::vector<SceneObject*> found;
        for (SceneObject* object : level) {
            if (object->name == path.substr(0, slash)) found.push_back(object);
        }
        // The remaining names may lie at any depth below. For "door/handle", a shallow door
        // without a handle does not end the search; a deeper door that has one is still found.
        if (slash != std::string_view::npos) found = FindByPath(ChildrenOf(found), path.substr(slash + 1), search);
        if (!found.empty()) return found;
    }
    return {};
}

SceneObject& ResolveReference(const Data& reference, SceneObject& from) {
    const std::string& path = reference.Text();
    const std::vector<SceneObject*> found = Candidates(path, from);
    if (found.empty()) {
        throw IncompleteContent(reference, fmt::format("expected an object '{}' near {}", path, from.Path()));
    }
    // Several can match, as objects on the same level may share a name.
    if (found.size() > 1) {
        reference.Fail(fmt::format("expected one object '{}' near {}, found {} and {}", path, from.Path(),
                                   found[0]->Path(), found[1]->Path()));
    }
    return *found.front();
}

}  // namespace Engine
