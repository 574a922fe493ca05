#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/object.h"

namespace Engine {

/// The steps of a frame, in order.
enum class Phase {
    Input,      ///< The window's events become this frame's keys and touches.
    Posted,     ///< Results of other threads and of web requests.
    SceneLoad,  ///< A pending load, then OnStart of whatever is new.
    Pointer,    ///< The interface turns presses and drags into its events.
    FixedStep,  ///< Once for each Time::fixedStep of game time: none, one or several in a frame.
    Update,     ///< OnUpdate.
    Routines,   ///< Delayed calls, routines and tasks.
    Tweens,
    Timelines,
    Animators,
    LateUpdate,  ///< OnLateUpdate.
    Media,       ///< Sound, video and particles follow the finished poses.
    DrawWorld,
    DrawInterface,
    Present,
    EndOfFrame,  ///< EndOfFrame waits.
    Destruction,
};

struct RuntimeOptions {
    std::vector<std::filesystem::path> contentDirs;  ///< Searched in order. Empty: the project's content folder.
    std::filesystem::path bakedDir;                  ///< Empty: where the build puts it.
    std::filesystem::path dataDir;                   ///< Empty: the user's, by XDG.
    std::filesystem::path servicesFile;              ///< Empty: settings/services.yaml of the content.
    std::uint64_t seed = 1;
};

/// Hands work to the main thread. Copy one to a worker: it stays safe to use after the runtime has gone.
class MainThread {
public:
    /// Runs in the next frame's Posted phase.
    void Post(std::function<void()> work) const;

private:
    friend class Runtime;

    struct Queue {
        std::mutex mutex;
        std::vector<std::function<void()>> work;
    };
    std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
};

/// One run of the engine. There is one at a time, and it owns all state, so a test that makes a new one starts clean.
/// A system (the physics world, the audio manager) is any default-constructible Object: it is made when first asked
/// for, hooks itself into the frame with On, and is destroyed after all scene objects, latest first.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    static Runtime& Current();

    template <class System>
    static System& Get() {
        if (System* system = TryGet<System>()) return *system;
        return Install<System>();
    }

    /// The system, if something has made it. Null without a runtime, so destructors may ask.
    template <class System>
    static System* TryGet() {
        return static_cast<System*>(Find(SlotOf<System>()));
    }

    /// Makes a system that needs arguments, such as the window, before anything asks for it.
    template <class System, class... Args>
    static System& Install(Args&&... args) {
        return static_cast<System&>(
            Current().Adopt(SlotOf<System>(), std::make_unique<System>(std::forward<Args>(args)...)));
    }

    /// Calls back in that phase of every frame, for as long as the owner exists.
    static void On(Phase phase, const Object* owner, std::function<void()> callback);

    /// One frame, which took this much real time.
    void Step(float realSeconds);

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// True while the runtime is being destroyed: nothing resumes any more.
    bool shuttingDown() const { return shuttingDown_; }
    const RuntimeOptions& options() const { return options_; }
    const MainThread& mainThread() const { return mainThread_; }

private:
    struct Hook {
        const Object* owner;
        Lifetime alive;
        std::function<void()> callback;
    };

    template <class System>
    static std::size_t SlotOf() {
        static const std::size_t slot = NextSlot();
        return slot;
    }

    static std::size_t NextSlot();
    static Object* Find(std::size_t slot);
    Object& Adopt(std::size_t slot, std::unique_ptr<Object> system);
    void Run(Phase phase);
    void RunPosted();

    RuntimeOptions options_;
    MainThread mainThread_;
    std::vector<std::unique_ptr<Object>> systems_;
    std::vector<std::size_t> creationOrder_;
    std::array<std::vector<std::unique_ptr<Hook>>, static_cast<std::size_t>(Phase::Destruction) + 1> hooks_;
    double unsteppedSeconds_ = 0;
    bool quitRequested_ = false;
    bool shuttingDown_ = false;
};

}  // namespace Engine
