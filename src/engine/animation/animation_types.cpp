/*
 * Registers the animation components in one call and the clip and animator-state resources in
 * another, on the registry that the caller passes in.
 */
#include "engine/animation/animation_types.h"

#include "engine/animation/animator.h"
#include "engine/animation/limb.h"
#include "engine/animation/timeline_player.h"
#include "engine/animation/tween_animation.h"
#include "engine/scene/type_registry.h"

namespace Engine {

void RegisterAnimationTypes(TypeRegistry& types) {
    types.Add<Animator, ClipPlayer, Limb, TimelinePlayer, TweenAnimation>();
    types.AddResources<AnimationClip, AnimatorStates>();
}

}  // namespace Engine
