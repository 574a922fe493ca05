#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/injection/container.h"
#include "engine/scene/scenes.h"
#include "engine/scene/type_registry.h"

namespace Testing {

/// A real runtime on stepped clocks, with a scratch data folder and the engine's types. Content is looked for in the
/// test's own scratch folder, then in tests/content, then in the game's. An error in the log fails the test, unless
/// TakeErrors has taken it.
class EngineTest : public testing::Test, public Engine::Object {
protected:
    static constexpr float frame = 1.0f / 60.0f;

    EngineTest();
    ~EngineTest() override;

    /// Ends the runtime and starts another on the same folders, as a second start of the game would.
    void Restart(const std::function<void(Engine::RuntimeOptions&)>& adjust = {});

    Engine::TypeRegistry& types() { return Engine::Runtime::Get<Engine::TypeRegistry>(); }
    Engine::Container& container() { return Engine::Runtime::Get<Engine::Container>(); }
    const std::filesystem::path& scratchDir() const { return scratchDir_; }
    std::filesystem::path dataDir() const { return scratchDir_ / "data"; }

    /// Adds or shadows a content file, such as "templates/ball.yaml". Do it before anything reads that file.
    void WriteContent(std::string_view path, std::string_view text) const;

    /// Makes an object from YAML, as a template would.
    Engine::SceneObject& Spawn(std::string_view yaml, Engine::SceneObject* parent = nullptr);
    /// Loads a scene by name and steps its first frame.
    void LoadScene(std::string name);
    /// The loaded object with that name or path, active or not.
    static Engine::SceneObject& Named(std::string_view path);

    void Step(int frames = 1);
    void RunFor(float seconds);
    /// Steps until the condition holds; false when it has not within that much of the real-time clock.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, float limitSeconds = 30);

    std::vector<std::string> TakeErrors();
    /// Every line logged so far, without rich-text tags.
    std::vector<std::string> LogLines() const;
    int CountLogged(std::string_view part) const;

private:
    std::filesystem::path scratchDir_;
    mutable std::mutex logMutex_;
    std::vector<std::string> lines_;
    std::vector<std::string> errors_;
    Engine::Log::Listener listener_;
    std::unique_ptr<Engine::Runtime> runtime_;
};

}  // namespace Testing
