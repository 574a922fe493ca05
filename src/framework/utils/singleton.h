#pragma once

#include <mutex>

#include "engine/scene/scenes.h"
#include "framework/framework.h"

namespace Zavrolen::Utils {

/// A component of which there is one, kept across scene loads. The first wins: a later one destroys its own object.
template <class T>
class Singleton : public Component {
public:
    /// Found among the loaded objects, or else made.
    static T& Instance() {
        const std::lock_guard lock(lock_);
        if (!instance_) instance_ = Scenes::Find<T>();
        if (!instance_) {
            SceneObject& object = Scenes::Create(FullTypeName(typeid(T)) + " (Singleton)");
            instance_ = &object.Add<T>();
            object.Persist();
        }
        return *instance_;
    }

    static void DestroyInstance() {
        if (instance_) instance_->object().Destroy();
        instance_ = nullptr;
    }

protected:
    void OnCreate() override {
        if (!instance_) instance_ = static_cast<T*>(this);
        if (instance_.get() == this) {
            object().Persist();
        } else {
            object().Destroy();
        }
    }

private:
    static inline Ref<T> instance_;
    // Recursive, because the OnCreate of the component being made may ask for it.
    static inline std::recursive_mutex lock_;
};

class PersistAcrossScenesBehaviour : public Component {
    void OnCreate() override { object().Persist(); }
};

}  // namespace Zavrolen::Utils
