#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/core/log.h"

namespace Pilot {

/// The game with its data folder: a scratch one unless the options name another. It counts the errors in the log.
class Installation {
public:
    Installation(App::Options options, bool withWindow, bool verbose = false);
    ~Installation();

    /// Starts the game, or ends it and starts it again.
    void Start();
    /// A runtime that knows the game's types but loads nothing.
    void StartEmpty();
    /// Ends the game. Read the errors after this: the game may still log some while it shuts down.
    void Stop();
    /// Leaves a scratch data folder in place at the end, for what a stuck run left there.
    void KeepDataFolder() { scratchDir_.clear(); }
    /// Puts a file into the data folder, as the outside services' local forms read them.
    void Provide(std::string_view name, std::string_view text) const;

    /// Errors that hold one of these texts are printed but not counted, as when a run's services are made to fail.
    void ExpectErrors(std::vector<std::string> texts) { expectedErrors_ = std::move(texts); }
    int errors() const { return errors_; }

private:
    void NewRuntime();

    App::Options options_;
    bool withWindow_;
    std::filesystem::path scratchDir_;
    int errors_ = 0;
    std::vector<std::string> expectedErrors_;
    Engine::Log::Listener listener_;
    std::unique_ptr<Engine::Runtime> runtime_;
};

}  // namespace Pilot
