#pragma once

#include "engine/ui/pointer.h"
#include "game/game.h"

namespace Engine {
class Camera;
}

namespace Game {

class HiddingPlaceBehaviour;

/// The look rig: drags and the mouse turn a desired yaw and pitch, the camera eases after them, the body takes the yaw.
class SimpleSmoothMouseLook : public Component {
public:
    static inline Ref<SimpleSmoothMouseLook> instance;
    /// Degrees up or down from level, at the most.
    static constexpr float pitchLimit = 88;

    void Describe(Fields& fields) override;

    void Initialize();
    void UpdateSensibility();
    void StartCamera() { canLook = true; }

    /// Turns by a drag of this many pixels, whatever the frame rate.
    void DoOrbit(Vec2 delta, bool pc = false);
    void OnStartOrbit(const PointerEvent& pointer = {});
    void OnFinishOrbit(Vec2 delta = {});

    void OnEnterHiddingPlace(const HiddingPlaceBehaviour& place);
    void OnExitHiddingPlace(const HiddingPlaceBehaviour& place);
    void StartKart();
    void LeaveKart();
    void OnEndAnimationAction(const Transform& endPoint);
    void LookVesk();

    /// From 0..360 to -180..180.
    static float CheckAngle(float angle);
    /// Clamps an angle of 0..360 between a negative and a positive limit.
    static float ClampAngle(float angle, float from, float to);

    float sensivityValue = 15;
    Ref<Transform> player;
    Ref<Transform> camTransform;
    float desiredX = 0;
    float desiredY = 0;
    bool canLook = true;
    bool invertY = false;
    bool draging = false;
    Ref<Camera> mCam;
    bool lookTutorialDone = false;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;

    void OnLookAroundOnTutorial();
    void LookLevelFromEyes();
};

/// The share of the way to cover in this frame, for an approach that covers `sharePerFrame` at 60 frames a second.
float EaseShare(float sharePerFrame);

}  // namespace Game
