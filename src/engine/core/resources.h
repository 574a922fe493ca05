#pragma once

#include <memory>
#include <typeindex>

#include "engine/core/fields.h"

namespace Engine {

/// Where the resources of one type are kept. The type names it as `static constexpr ResourceFolder folder`.
struct ResourceFolder {
    enum Layout {
        OnePerFile,  ///< "props/bench" is <path>/props/bench.yaml.
        Library,     ///< Every file below the folder is a map from names to definitions.
    };

    std::string_view path;
    Layout layout = OnePerFile;
};

/// A shared resource. As a field it is given by name, or written out in place.
template <class T>
using Asset = std::shared_ptr<T>;

template <class T>
concept Resource = requires { ResourceFolder(std::remove_const_t<T>::folder); };

namespace Resources {

bool Exists(ResourceFolder folder, std::string_view name);
std::vector<std::string> Names(ResourceFolder folder);
/// Fails at `asker` when there is no such resource.
const Data& Definition(ResourceFolder folder, std::string_view name, const Data& asker);
std::shared_ptr<void>& CacheSlot(std::type_index type, std::string_view name);

/// Loaded once and kept for the run. A type with a `std::string resourceName` is told its name first.
template <Resource T>
Asset<T> Load(std::string_view name, const Data& asker = {}) {
    using Type = std::remove_const_t<T>;
    std::shared_ptr<void>& slot = CacheSlot(typeid(Type), name);
    if (!slot) {
        auto resource = std::make_shared<Type>();
        if constexpr (requires { resource->resourceName; }) resource->resourceName = name;
        ReadInto(Definition(Type::folder, name, asker), *resource);
        slot = resource;
    }
    return std::static_pointer_cast<T>(slot);
}

/// Null when there is no such resource.
template <Resource T>
Asset<T> TryLoad(std::string_view name) {
    return Exists(std::remove_const_t<T>::folder, name) ? Load<T>(name) : nullptr;
}

}  // namespace Resources

template <Resource T>
void ReadField(const Data& data, Asset<T>& asset, Loading& loading) {
    if (data.IsScalar()) {
        asset = Resources::Load<T>(data.Text(), data);
        return;
    }
    auto resource = std::make_shared<std::remove_const_t<T>>();
    ReadField(data, *resource, loading);
    asset = std::move(resource);
}

}  // namespace Engine
