#pragma once

#include "engine/animation/animation_clip.h"
#include "game/world/interactable_item.h"

namespace Game {

NAMED_ENUM(ActionAnimationName, WINDOW_ROPE_TRANSITION, WINDOW_JUMP);

/// One way through a traversal. The points are poses of the camera, and the clip moves it in the parent's space.
struct AnimationActionData {
    void Describe(Fields& fields);

    Ref<Transform> parent;
    Ref<Transform> startPoint;
    Ref<Transform> endPoint;
    Asset<const AnimationClip> actionAnimation;
};

/// A way that the camera travels along a clip, such as down the rope or through a window.
class UseAnimationAction : public CataloguedItem {
public:
    void Describe(Fields& fields) override;
    void Initialize() override;
    void Interact() override;

    /// The way that starts nearer to the player.
    const AnimationActionData& GetCurrentAnimation() const;
    void OnStartAnimation();
    void OnEndAnimation();
    void OnMakeItAvailable();

    // For authoring: look from either end of the forward way, and go back.
    void SetCameraAtStart() { PreviewFrom(*forwardAnimation.startPoint); }
    void SetCameraAtEnd() { PreviewFrom(*forwardAnimation.endPoint); }
    void SetCameraToDefaultPositionAndRotation() const;

    ActionAnimationName actionAnimationName = ActionAnimationName::WINDOW_JUMP;
    AnimationActionData forwardAnimation;
    AnimationActionData reverseAnimation;
    Vec3 cameraPositionTemp{0};
    Vec3 cameraEulerTemp{0};

private:
    void PreviewFrom(const Transform& point);
};

/// For authoring: takes its object, usually a camera, to the points of a traversal and back.
class CutSceneHelper : public Component {
public:
    void Describe(Fields& fields) override { fields("cutscene", cutscene); }

    void Init();
    void RevertInit() { initialized = false; }
    void StartCutScene();
    void EndCutScene();
    void CancelCutScene() { EndCutScene(); }

    void SetForwardStartPosition() { GoTo(&UseAnimationAction::forwardAnimation, false); }
    void SetForwardEndPosition() { GoTo(&UseAnimationAction::forwardAnimation, true); }
    void SetReverseStartPosition() { GoTo(&UseAnimationAction::reverseAnimation, false); }
    void SetReverseEndPosition() { GoTo(&UseAnimationAction::reverseAnimation, true); }

    // Where the object was last put, in the space of the start point: the first and last keys of a clip.
    Vec3 startLocalPosition{0};
    Vec3 startLocalForward{0};
    Vec3 endLocalPosition{0};
    Vec3 endLocalForward{0};
    Ref<UseAnimationAction> cutscene;
    Vec3 defaultPosition{0};
    Quat defaultRotation = noRotation;
    bool initialized = false;
    int siblingIndex = 0;
    bool cutSceneStarted = false;
    bool cutSceneEnabledOnStart = false;

private:
    bool HasCutScene();
    void GoTo(AnimationActionData UseAnimationAction::* way, bool end);
};

/// A fence that the player vaults, from whichever end is nearer.
class JumpAction : public CataloguedItem {
public:
    JumpAction() : CataloguedItem(InteractableItemName::VALLA) {}
    void Describe(Fields& fields) override;
    void Interact() override;

    Ref<Transform> p1;
    Ref<Transform> p2;
    float jumpHeight = 1;
    float jumpDuration = 1;
    bool fixHeightToPlayer = false;
    bool interacting = false;

private:
    Routine Jump();
};

}  // namespace Game
