/*
 * Declares the call that registers the cross-promotion types; includers need no registry header.
 */
#pragma once

namespace Engine {
class TypeRegistry;
}

namespace ZCrosspromo {

void RegisterCrossPromotionTypes(Engine::TypeRegistry& types);

}  // namespace ZCrosspromo
