/*
 * Drives a container through CLOSED, OPENING, OPENED and CLOSING, with CLOSED_WITH_KEY for a
 * locked one. Open and Close each run a start, an animate and an end step that subclasses can
 * override; the end step sets the moving state, and a tween handed to FinishAfter later calls
 * OnFinishAction to settle it. Interact picks the move from the state. The nav mesh cut is
 * switched along with these changes, so that the enemy's paths take account of an open or locked
 * container.
 */
#include "game/world/container_behaviour.h"

#include "engine/navigation/nav_mesh.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_play_controller.h"
#include "game/player/player_controller.h"

namespace Game {

using enum ContainerState;

void ContainerBehaviour::Describe(Fields& fields) {
    CataloguedItem::Describe(fields);
    fields("startingState", startingState);
    fields("openTime", openTime);
    fields("closeTime", closeTime);
    fields("mCollider", mCollider);
    fields("useDefaultCurve", useDefaultCurve);
    fields("customOpenCurve", customOpenCurve);
    fields("customCloseCurve", customCloseCurve);
    fields("openDefaultCurve", openDefaultCurve);
    fields("closeDefaultCurve", closeDefaultCurve);
    fields("openSoundClip", openSoundClip);
    fields("closeSoundClip", closeSoundClip);
    fields("closeSoundOnFinish", closeSoundOnFinish);
    fields("tryOpenSoundClip", tryOpenSoundClip);
    fields("containerKey", containerKey);
    fields("keyUsedGraphic", keyUsedGraphic);
    fields("lockedMessageKey", lockedMessageKey);
    fields("noiseDistance", noiseDistance);
    fields("navMeshCut", navMeshCut);
}

void ContainerBehaviour::Initialize() {
    CataloguedItem::Initialize();
    object().SetLayer(Layer::Named("Interactable"));
    if (!navMeshCut) navMeshCut = object().Get<NavMeshCut>();
    if (closeSoundClip.empty()) closeSoundClip = openSoundClip;

    // Runs before state is set, so an override has to read startingState, as StartsOpen does;
    // state may not match it yet.
    SetStartConfiguration();
    state = startingState;

    // A collider on the object itself replaces one assigned in the content.
    if (Collider* own = object().Get<Collider>()) mCollider = own;
    if (!mCollider) Log::Warning("El gameObject {} no tiene Collider", object().name);
}

void ContainerBehaviour::SetStartConfiguration() {
    SetCut(startingState != CLOSED);
}

bool ContainerBehaviour::StartsOpen() const {
    return startingState != CLOSED && startingState != CLOSED_WITH_KEY;
}

void ContainerBehaviour::SetCut(bool on) {
    if (navMeshCut) navMeshCut->SetEnabled(on);
}

// Does nothing while OPENING or CLOSING, so a press in mid-movement is ignored.
void ContainerBehaviour::Interact() {
    if (state == OPENED) {
        Close();
    } else if (state == CLOSED) {
        Open();
    } else if (state == CLOSED_WITH_KEY) {
        TryKey();
    }
}

void ContainerBehaviour::TryKey() {
    if (!PlayerCarries(containerKey)) {
        ShowToast(lockedMessageKey);
        Audio::PlayAt(tryOpenSoundClip, transform());
        return;
    }
    // The key only unlocks: it takes a second Interact to open. OnUpdate lifts the cut that the
    // lock had put there.
    state = CLOSED;
    GamePlayController::instance->OnUsePuzleItem(containerKey);
}

void ContainerBehaviour::OnUpdate() {
    // Keys and map scripts unlock by setting the state; the enemy can use the door from then on.
    if (state == CLOSED && navMeshCut && navMeshCut->enabled()) SetCut(false);
}

void ContainerBehaviour::Open() {
    OnStartOpen();
    OnAnimateOpen();
    OnEndOpen();
}

void ContainerBehaviour::Close() {
    OnStartClose();
    OnAnimateClose();
    OnEndClose();
}

void ContainerBehaviour::OnStartOpen() {
    Audio::PlayAt(openSoundClip, transform());
    BeginMoving(true);
}

void ContainerBehaviour::OnStartClose() {
    if (!closeSoundOnFinish) Audio::PlayAt(closeSoundClip, transform());
    BeginMoving(false);
}

void ContainerBehaviour::BeginMoving(bool opening) {
    SetCut(opening);
    VeskBehaviour::ReportNoise(transform().position(), noiseDistance, object().tag);
    // Open and Close act in any state, so an earlier movement may still be running. This has to
    // come before OnAnimateOpen or OnAnimateClose, or it would kill the new tween.
    Tweens::Kill(transform());
}

// Settles only a state that is still OPENING or CLOSING; one that a script has changed in
// mid-movement is left as it is.
void ContainerBehaviour::OnFinishAction() {
    if (state == OPENING) {
        state = OPENED;
    } else if (state == CLOSING) {
        if (closeSoundOnFinish) Audio::PlayAt(closeSoundClip, transform());
        state = CLOSED;
    }
}

void ContainerBehaviour::FinishAfter(const Tween& movement) {
    movement.OnComplete([self = Ref<ContainerBehaviour>(this)] { self->OnFinishAction(); });
}

Easing ContainerBehaviour::OpenEasing() const {
    return useDefaultCurve ? Easing(openDefaultCurve) : Easing(customOpenCurve);
}

Easing ContainerBehaviour::CloseEasing() const {
    return useDefaultCurve ? Easing(closeDefaultCurve) : Easing(customCloseCurve);
}

}  // namespace Game
