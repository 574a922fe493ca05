#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "engine/scene/scenes.h"

namespace Engine {

/// The dependency-injection container: Runtime::Get<Container>(). Consumers declare what they need with
/// Fields::Inject. Services may inject each other in a cycle: all are made and injected before the first is created,
/// and each is then created after those it depends on, as far as the cycle allows.
class Container : public Object {
public:
    Container();
    ~Container() override;

    /// Serves the interfaces with the Served component of a new object, made from the template when the container is
    /// built. With several interfaces it is still one object. `field` names the template in error messages.
    template <class Served, class... Interfaces>
    void BindFromTemplate(const ObjectTemplate& objectTemplate, std::string_view field) {
        static_assert((std::derived_from<Served, Interfaces> && ...));
        AddTemplateBinding(
            {typeid(Interfaces)...}, objectTemplate, field, typeid(Served),
            [](SceneObject& object) -> Object* { return dynamic_cast<Object*>(object.GetBelow<Served>()); });
    }

    /// Serves the interfaces with one plain Object, made when first asked for. It is injected if it has a Describe,
    /// and then told so if it has an OnInjected.
    template <class Implementation, class... Interfaces>
    void BindLazy() {
        static_assert((std::derived_from<Implementation, Interfaces> && ...));
        AddLazyBinding({typeid(Interfaces)...}, [](Container& container, std::unique_ptr<Object>& slot) {
            auto* made = new Implementation();
            slot.reset(made);
            if constexpr (Described<Implementation>) container.InjectInto(*made);
            if constexpr (requires { made->OnInjected(); }) made->OnInjected();
        });
    }

    /// Serves the interfaces with an object that somebody else owns.
    template <class... Interfaces>
    void BindInstance(Object& instance) {
        AddInstanceBinding({typeid(Interfaces)...}, instance);
    }

    /// Runs the installers on the context object in their order, then makes the services bound from templates.
    /// Throws a ContentError that names whatever is missing.
    void Build(const ObjectTemplate& context);

    template <class Service>
    Service& Resolve() {
        return dynamic_cast<Service&>(ResolveOne(typeid(Service), "the application"));
    }

    template <class Service>
    bool Has() const {
        return IsBound(typeid(Service));
    }

    /// Gives a plain object or record what its Describe asks for.
    template <Described T>
    void InjectInto(T& consumer) {
        Loading loading;
        const Data none;
        Fields fields(none, loading);
        consumer.Describe(fields);
        Fulfil(loading.injections, TypeName(typeid(consumer)));
    }

    void Fulfil(const std::vector<Loading::Injection>& injections, std::string_view consumer);

private:
    struct Binding;
    using Interfaces = std::vector<std::type_index>;

    void AddTemplateBinding(Interfaces interfaces, const ObjectTemplate& objectTemplate, std::string_view field,
                            const std::type_info& served, Object* (*pick)(SceneObject&));
    void AddLazyBinding(Interfaces interfaces, void (*make)(Container&, std::unique_ptr<Object>&));
    void AddInstanceBinding(Interfaces interfaces, Object& instance);
    bool IsBound(std::type_index service) const;
    Object& ResolveOne(std::type_index service, std::string_view consumer);
    Object& InstanceOf(Binding& binding);
    void CreateInOrder(Binding& binding);

    std::vector<std::unique_ptr<Binding>> bindings_;
    std::string installing_;
};

/// A component on the context object that declares a module's bindings.
class Installer : public Component {
public:
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace Engine
