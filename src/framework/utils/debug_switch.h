#pragma once

#include "engine/core/content.h"
#include "framework/framework.h"

namespace Zavrolen::Utils {

/// Activates the developers' views that the `debug` section of the services settings switches on.
class DebugSwitch : public Component {
public:
    void Describe(Fields& fields) override { fields.Required("views", views_); }

private:
    void OnCreate() override {
        Engine::Loading loading;
        Fields settings(Content::Services()["debug"], loading);
        for (const auto& [name, view] : views_) {
            bool shown = false;
            settings(name, shown);
            view->SetActive(shown);
        }
        settings.Finish();
    }

    std::map<std::string, Ref<SceneObject>> views_;
};

}  // namespace Zavrolen::Utils
