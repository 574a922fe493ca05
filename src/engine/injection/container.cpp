/*
 * Collects bindings from installers and resolves services from them. A binding holds an object
 * loaded from a template, one made on first request, or one owned elsewhere. Build runs the
 * installers, then injects, places and activates in separate passes, so that every template object
 * is wired and in the world before the first is activated. Lookups search the bindings in the
 * order in which they were added.
 */
#include "engine/injection/container.h"

#include <algorithm>

#include "engine/scene/object_loader.h"

namespace Engine {

// A non-null `make` marks a lazy binding, whose object ends up in `made`; the other two kinds use
// `instance`.
struct Container::Binding {
    bool Serves(std::type_index service) const { return std::ranges::find(interfaces, service) != interfaces.end(); }

    Interfaces interfaces;
    Ref<Object> instance;

    /// Of a binding from a template, until its object has been created.
    std::unique_ptr<ObjectLoader> loader;

    /// Of a lazy binding.
    void (*make)(Container&, std::unique_ptr<Object>&) = nullptr;
    std::unique_ptr<Object> made;
};

Container::Container() = default;

// Bindings go from the last added to the first; a vector's own destructor promises no order.
Container::~Container() {
    while (!bindings_.empty()) bindings_.pop_back();
}

void Container::AddTemplateBinding(Interfaces interfaces, const ObjectTemplate& objectTemplate, std::string_view field,
                                   const std::type_info& served, Object* (*pick)(SceneObject&)) {
    if (!objectTemplate) {
        throw ContentError(
            fmt::format("{}: expected '{}' to name a template with a {}", installing_, field, TypeName(served)));
    }
    // The loader's objects exist from here on, so the served component can be picked now, long
    // before it is injected or activated.
    auto loader = std::make_unique<ObjectLoader>(objectTemplate);
    Object* instance = pick(*loader->objects().front());
    if (!instance) {
        objectTemplate.definition().Fail(
            fmt::format("expected the template '{}' of {} to have a {}", field, installing_, TypeName(served)));
    }
    bindings_.push_back(std::make_unique<Binding>(std::move(interfaces), instance, std::move(loader)));
}

void Container::AddLazyBinding(Interfaces interfaces, void (*make)(Container&, std::unique_ptr<Object>&)) {
    bindings_.push_back(std::make_unique<Binding>(std::move(interfaces), nullptr, nullptr, make));
}

void Container::AddInstanceBinding(Interfaces interfaces, Object& instance) {
    bindings_.push_back(std::make_unique<Binding>(std::move(interfaces), &instance));
}

void Container::Build(const ObjectTemplate& context) {
    ObjectLoader contextLoader(context);
    SceneObject& contextObject = *contextLoader.objects().front();
    for (const Ref<Installer>& installer : contextObject.GetAllBelow<Installer>()) {
        // Set before the installer runs, because AddTemplateBinding names it in its errors.
        installing_ = installer->DebugName();
        if (installer->enabled()) installer->InstallBindings(*this);
    }

    // Injection waits until all installers have run, since a service may want one that a later
    // installer binds.
    for (const auto& binding : bindings_) {
        if (binding->loader) binding->loader->Inject();
    }
    contextLoader.Inject();

    // All services are in the world before the first is created, so that one can look for another there.
    contextLoader.Place(nullptr);
    contextObject.Persist();
    for (const auto& binding : bindings_) {
        if (!binding->loader) continue;
        binding->loader->Place(nullptr);
        binding->loader->objects().front()->Persist();
    }
    for (const auto& binding : bindings_) CreateInOrder(*binding);
    contextLoader.Activate();
}

// Works depth first, so that what a service wants is activated before it. If an audio and a save
// service want each other and audio is visited first, save is activated first: its visit back to
// audio finds no loader and returns.
void Container::CreateInOrder(Binding& binding) {
    // Taking the loader marks the binding as under way, which is what ends a cycle.
    const std::unique_ptr<ObjectLoader> loader = std::move(binding.loader);
    // Lazy and instance bindings never had a loader, so the walk stops at them too.
    if (!loader) return;
    for (const std::type_index service : loader->WantedServices()) {
        for (const auto& other : bindings_) {
            if (other->Serves(service)) CreateInOrder(*other);
        }
    }
    loader->Activate();
}

bool Container::IsBound(std::type_index service) const {
    return std::ranges::any_of(bindings_, [service](const auto& binding) { return binding->Serves(service); });
}

Object& Container::InstanceOf(Binding& binding) {
    if (!binding.make) return *binding.instance;
    // The function from BindLazy fills `made` before it injects, so a cycle that leads back here
    // gets the same object instead of making another without end.
    if (!binding.made) binding.make(*this, binding.made);
    return *binding.made;
}

Object& Container::ResolveOne(std::type_index service, std::string_view consumer) {
    const auto serves = [service](const auto& binding) { return binding->Serves(service); };
    // Counting comes first so that two bindings of one service raise an error, rather than the
    // earlier one winning silently.
    const auto count = std::ranges::count_if(bindings_, serves);
    if (count != 1) {
        throw ContentError(fmt::format("{} needs one {}, but {}", consumer, TypeName(service),
                                       count == 0 ? "no installer of the context binds it" : "several are bound"));
    }
    return InstanceOf(**std::ranges::find_if(bindings_, serves));
}

void Container::Fulfil(const std::vector<Loading::Injection>& injections, std::string_view consumer) {
    for (const Loading::Injection& injection : injections) {
        if (!injection.wantsAll) {
            injection.assign(ResolveOne(injection.service, consumer));
            continue;
        }
        // Assigns once for each match, in binding order. With no match nothing is assigned, and
        // that is no error.
        for (const auto& binding : bindings_) {
            if (binding->Serves(injection.service)) injection.assign(InstanceOf(*binding));
        }
    }
}

}  // namespace Engine
