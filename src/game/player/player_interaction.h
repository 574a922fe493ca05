#pragma once

#include "engine/physics/physics.h"
#include "game/game.h"

namespace Zavrolen::Monetization::Ads {
class IAdsManager;
}

namespace Game {

class InteractableItem;

/// The ray from the camera that finds what the player can use, and keeps the HUD's prompt on it.
class PlayerInteraction : public Component {
public:
    static inline Ref<PlayerInteraction> instance;

    void Describe(Fields& fields) override;

    void OnStartGameplay() { instance = this; }
    void UpdateCursorByInputMode() const;
    void CheckInteraction();
    void UpdateInteraction();
    /// The HUD's loader is full.
    void OnActionLoaded();
    /// Has the prompt built afresh, for a target whose labels have changed.
    void RefreshPrompt() { promptIsStale_ = true; }

    /// The interaction ray from eyes at `origin`: what they would be offered, if it is within reach.
    std::optional<RayHit> Aim(Vec3 origin, Vec3 direction, float distance) const;

    /// This frame's keys and mouse buttons. Each acts only while its HUD button shows.
    void PCInput();
    /// Saves a screenshot in the data folder.
    void Capture() const;

    bool canInteract = true;
    float interactionDistance = 1.5f;
    float interactionCheckDistance = 10;
    LayerMask interactionLayers;
    Ref<Transform> interactionOrigin;
    bool debugInteraction = false;
    std::string testInteractionLog;

    /// Zero when the ray hit nothing.
    Vec3 lastHitPosition{0};
    bool hasInteraction = false;
    Ref<InteractableItem> currentInteractionItem;
    /// The target that the prompt was last built for.
    Ref<InteractableItem> lastInteractionItem;
    std::optional<RayHit> lastInteractionHit;
    Ref<Zavrolen::Monetization::Ads::IAdsManager> adsManager;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

    void ShowPrompt();
    void CancelLoading();
    void DebugInteraction();

    bool promptIsStale_ = false;
};

}  // namespace Game
