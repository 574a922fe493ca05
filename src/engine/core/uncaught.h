#pragma once

namespace Engine::Log {

/// For a Listener: whether the line that it is being given reports an exception that reached the main loop.
bool IsUncaughtException();

}  // namespace Engine::Log
