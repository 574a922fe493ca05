#pragma once

#include "engine/scene/scenes.h"
#include "framework/framework.h"

namespace Zavrolen::Utils {

/// Makes objects from templates, with their components injected.
class IZavrolenFactory {
public:
    virtual ~IZavrolenFactory() = default;
    virtual SceneObject& InstantiateTemplate(const ObjectTemplate& objectTemplate, SceneObject* parent = nullptr) = 0;
};

class FactoryDI : public Object, public IZavrolenFactory {
public:
    SceneObject& InstantiateTemplate(const ObjectTemplate& objectTemplate, SceneObject* parent) override {
        return Instantiate(objectTemplate, parent);
    }
};

}  // namespace Zavrolen::Utils
