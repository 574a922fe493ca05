#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Game {

/// The remote configuration's hooks into the game, and the game's part of every telemetry event.
void RegisterRemoteHooks(Engine::TypeRegistry& types);

}  // namespace Game
