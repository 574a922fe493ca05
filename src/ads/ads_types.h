/*
 * Declares the one function that registers the advertising types with the engine.
 */
#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Zavrolen::Monetization::Ads {

void RegisterAdsTypes(Engine::TypeRegistry& types);

}
