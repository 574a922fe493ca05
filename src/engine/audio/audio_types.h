/*
 * Declares the audio types' registration, with the registry only forward-declared.
 */
#pragma once

namespace Engine {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& types);

}  // namespace Engine
