#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/scene/component.h"

namespace Engine {

/// The component and resource types that content may name. Each module has a RegisterTypes function that adds its
/// own; the application calls them on Runtime::Get<TypeRegistry>().
class TypeRegistry : public Object {
public:
    /// Under their class names, without namespaces.
    template <class... Components>
    void Add() {
        (AddAs<Components>(TypeName(typeid(Components))), ...);
    }

    template <class T>
    void AddAs(std::string name) {
        factories_[std::move(name)] = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }

    /// Has the content check load every resource of these types.
    template <Resource... Types>
    void AddResources() {
        (AddResourceFolder(Types::folder, [](const std::string& name) { Resources::Load<Types>(name); }), ...);
    }

    /// Adds a step to the content check. It appends what it finds wrong, or throws a ContentError.
    using Check = std::function<void(std::vector<std::string>& problems)>;
    void AddCheck(Check check) { checks_.push_back(std::move(check)); }

    std::unique_ptr<Component> Create(const std::string& name, const Data& asker) const;

    /// Loads every resource, template and scene and runs every check.
    std::vector<std::string> CheckContent() const;

private:
    void AddResourceFolder(ResourceFolder folder, void (*load)(const std::string& name));

    std::map<std::string, std::unique_ptr<Component> (*)()> factories_;
    std::vector<Check> checks_;
};

}  // namespace Engine
