#pragma once

#include "engine/animation/tween.h"
#include "engine/audio/audio.h"
#include "game/world/interactable_item.h"

namespace Engine {
class Collider;
class NavMeshCut;
}  // namespace Engine

namespace Game {

/// Something that opens and closes, perhaps with a key. Its kinds supply the poses and the movement.
class ContainerBehaviour : public CataloguedItem {
public:
    void Describe(Fields& fields) override;
    void Initialize() override;
    void Interact() override;

    /// These act in any state.
    virtual void Open();
    virtual void Close();

    ContainerState state = ContainerState::CLOSED;
    ContainerState startingState = ContainerState::CLOSED;
    float openTime = 0.5f;
    float closeTime = 0.5f;
    Ref<Collider> mCollider;
    bool useDefaultCurve = false;
    Curve customOpenCurve;
    Curve customCloseCurve;
    Ease openDefaultCurve = Ease::OUT_QUAD;
    Ease closeDefaultCurve = Ease::OUT_QUAD;
    SoundName openSoundClip;
    SoundName closeSoundClip;
    bool closeSoundOnFinish = false;
    SoundName tryOpenSoundClip;
    PuzleItemName containerKey = PuzleItemName::NONE;
    /// Shown by the map's script once the key has been used.
    Ref<SceneObject> keyUsedGraphic;
    TextKey lockedMessageKey;
    float noiseDistance = 2.5f;
    /// On while the container stands in the enemy's way: open, or locked.
    Ref<NavMeshCut> navMeshCut;

protected:
    using CataloguedItem::CataloguedItem;

    virtual void SetStartConfiguration();
    virtual void OnStartOpen();
    virtual void OnAnimateOpen() {}
    virtual void OnEndOpen() { state = ContainerState::OPENING; }
    virtual void OnStartClose();
    virtual void OnAnimateClose() {}
    virtual void OnEndClose() { state = ContainerState::CLOSING; }
    virtual void OnFinishAction();

    bool StartsOpen() const;
    void SetCut(bool on);
    Easing OpenEasing() const;
    Easing CloseEasing() const;
    /// Has OnFinishAction follow the movement.
    void FinishAfter(const Tween& movement);

private:
    void OnUpdate() override;
    void TryKey();
    void BeginMoving(bool opening);
};

}  // namespace Game
