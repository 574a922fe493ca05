#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/data.h"
#include "engine/core/math.h"
#include "engine/core/named_enum.h"
#include "engine/core/object.h"

namespace Engine {

class SceneObject;

/// What has to wait until all objects of a scene or template exist. The members that it points to must stay where
/// they are until then.
struct Loading {
    struct Injection {
        std::type_index service;
        bool wantsAll;
        std::function<void(Object&)> assign;
    };

    /// The object whose component is being read; none for a resource.
    SceneObject* object = nullptr;
    std::vector<std::function<void()>> links;
    std::vector<std::function<void()>> afterLinks;
    std::vector<Injection> injections;
};

/// Declares the fields of a component or record, once, in its `void Describe(Fields&)`; that loads and checks them.
/// A field that the content leaves out keeps its value, and a key that is not declared is an error.
///
/// A member can be a number, bool, string, vector, Color, Curve, NAMED_ENUM, Data, record with a Describe of its own,
/// Ref to an object or component (scene_object.h), Asset (resources.h), or an optional, list or string map of
/// those. Any other type needs a `void ReadField(const Data&, T&, Loading&)` in its own namespace.
class Fields {
public:
    Fields(const Data& data, Loading& loading) : data_(data), loading_(loading) {}

    /// True when the content gives the field.
    template <class T>
    bool operator()(std::string_view name, T& member) {
        const Data* value = Declare(name);
        if (value) ReadField(*value, member, loading_);
        return value != nullptr;
    }

    template <class T>
    void Required(std::string_view name, T& member) {
        if (!(*this)(name, member)) missing_.push_back(name);
    }

    /// Asks the container for a service, which arrives before OnCreate.
    template <class Service>
    void Inject(Ref<Service>& member) {
        loading_.injections.push_back(
            {typeid(Service), false, [&member](Object& service) { member = &dynamic_cast<Service&>(service); }});
    }

    /// Asks for every binding of a service, in binding order; there may be none.
    template <class Service>
    void Inject(std::vector<Ref<Service>>& list) {
        loading_.injections.push_back(
            {typeid(Service), true, [&list](Object& service) { list.emplace_back(&dynamic_cast<Service&>(service)); }});
    }

    /// Fails at the field's line unless the condition holds: Expect(mass > 0, "mass", "a positive number").
    void Expect(bool condition, std::string_view name, std::string_view expected) const;

    /// Runs once the references of the whole scene or template have been resolved.
    void AfterLinking(std::function<void()> step) { loading_.afterLinks.push_back(std::move(step)); }

    const Data& data() const { return data_; }
    Loading& loading() const { return loading_; }

    /// Refuses unknown and missing fields.
    void Finish() const;

private:
    const Data* Declare(std::string_view name);

    const Data& data_;
    Loading& loading_;
    std::vector<std::string_view> declared_;
    std::vector<std::string_view> missing_;
};

void ReadField(const Data& data, bool& value, Loading&);
void ReadField(const Data& data, int& value, Loading&);
void ReadField(const Data& data, std::int64_t& value, Loading&);
void ReadField(const Data& data, float& value, Loading&);
void ReadField(const Data& data, double& value, Loading&);
void ReadField(const Data& data, std::string& value, Loading&);
/// A single number stands for a vector of equal parts.
void ReadField(const Data& data, Vec2& value, Loading&);
void ReadField(const Data& data, Vec3& value, Loading&);
void ReadField(const Data& data, Vec4& value, Loading&);
void ReadField(const Data& data, IVec2& value, Loading&);
void ReadField(const Data& data, Color& value, Loading&);
void ReadField(const Data& data, Curve& value, Loading&);
void ReadField(const Data& data, Data& value, Loading&);

int ReadEnumerator(const Data& data, const EnumNames& names);

template <NamedEnum E>
void ReadField(const Data& data, E& value, Loading&) {
    value = static_cast<E>(ReadEnumerator(data, NamesOfEnum(value)));
}

template <class T>
concept Described = requires(T& record, Fields& fields) { record.Describe(fields); };

template <Described T>
void ReadField(const Data& data, T& record, Loading& loading) {
    Fields fields(data, loading);
    record.Describe(fields);
    fields.Finish();
}

template <class T>
void ReadField(const Data& data, std::optional<T>& value, Loading& loading) {
    ReadField(data, value.emplace(), loading);
}

template <class T>
void ReadField(const Data& data, std::vector<T>& list, Loading& loading) {
    const std::vector<Data>& items = data.Items();
    list.clear();
    list.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) ReadField(items[i], list[i], loading);
}

template <class T, class Compare>
void ReadField(const Data& data, std::map<std::string, T, Compare>& map, Loading& loading) {
    for (const auto& [key, value] : data.Entries()) ReadField(value, map[key], loading);
}

/// Reads a value that stands alone, outside any scene.
template <class T>
void ReadInto(const Data& data, T& value) {
    Loading loading;
    ReadField(data, value, loading);
    for (const auto& step : loading.afterLinks) step();
}

template <class T>
T Read(const Data& data) {
    T value{};
    ReadInto(data, value);
    return value;
}

}  // namespace Engine
