#pragma once

#include "engine/injection/container.h"
#include "framework/framework.h"

namespace Zavrolen::Utils {

/// An installer whose services all come from templates. Each is declared once, in Describe and in binding order.
class ModuleInstaller : public Installer {
public:
    void InstallBindings(Container& container) override {
        for (const auto& bind : bindings_) bind(container);
    }

protected:
    /// Serves the interfaces with the Served component of the template in that field.
    template <class Served, class... Interfaces>
    void Serve(Fields& fields, const char* field) {
        ObjectTemplate objectTemplate;
        fields(field, objectTemplate);
        bindings_.push_back([objectTemplate, field](Container& container) {
            container.BindFromTemplate<Served, Interfaces...>(objectTemplate, field);
        });
    }

private:
    std::vector<std::function<void(Container&)>> bindings_;
};

}  // namespace Zavrolen::Utils
