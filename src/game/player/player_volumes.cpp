/*
 * Turns trigger contacts into the player's presence in hiding places and on ladders. Each contact
 * stamps the time in PresenceVolume, and the frame update reports a departure once that stamp has
 * gone stale; the derived volumes answer by changing the player's state and the hide button. The
 * enemy is dealt with on the raw contacts, beside the presence logic.
 */
#include "game/enemy/vesk_behaviour.h"
#include "game/player/hidding_place_behaviour.h"
#include "game/player/ladder_trigger_behaviour.h"
#include "game/player/player_controller.h"
#include "game/ui/game_ui_manager.h"

namespace Game {
namespace {

VeskBehaviour* EnemyOf(const Collider& collider) {
    return collider.tag() == "Vesk" ? collider.object().Get<VeskBehaviour>() : nullptr;
}

}  // namespace

void PresenceVolume::OnTriggerStay(Collider& other) {
    if (other.tag() != tag_) return;
    visitor_ = other;
    lastSeen_ = Time::Now();
    // OnArrive runs on the first contact only, while OnRemain runs on this and each later one.
    if (!std::exchange(occupied_, true)) OnArrive();
    OnRemain();
}

void PresenceVolume::OnUpdate() {
    // Fast frames pass without a physics step.
    constexpr double patience = 2.5 * Time::fixedStep;

    if (!occupied_) return;
    // A collider that is switched off makes no contacts, so its stamp is renewed here and hiding
    // does not count as leaving. With a step of 0.02 s, a live visitor without contact is gone
    // after 0.05 s.
    if (visitor_ && !visitor_->live()) lastSeen_ = Time::Now();
    if (Time::Now() - lastSeen_ < patience) return;
    occupied_ = false;
    OnDepart();
}

void HiddingPlaceBehaviour::Describe(Fields& fields) {
    fields.Required("camPosition", camPosition);
    fields.Required("enemiePositionToDiscover", enemiePositionToDiscover);
}

void HiddingPlaceBehaviour::OnHide() {
    PlayerController::instance->OnEnterHiddingPlace(*this);
    isHiddenHere = true;
}

void HiddingPlaceBehaviour::OnExitHide() {
    PlayerController::instance->OnExitHiddingPlace(*this);
    isHiddenHere = false;
}

void HiddingPlaceBehaviour::OnTriggerStay(Collider& other) {
    PresenceVolume::OnTriggerStay(other);
    VeskBehaviour* vesk = EnemyOf(other);
    // Only where he saw the player go in: the nooks that he passes on his way there are empty.
    if (vesk && vesk->sawPlayerHiding && isHiddenHere && PlayerController::instance->isHidden) {
        vesk->OnEnterHiddingPlace();
    }
}

void HiddingPlaceBehaviour::OnRemain() {
    PlayerController::instance->currentHiddingPlace = this;
    const bool attacked = VeskBehaviour::instance && VeskBehaviour::instance->state == VeskState::ATTACK;
    if (!attacked) GameUIManager::instance->OnEnterHidingPlace();
}

void HiddingPlaceBehaviour::OnDepart() {
    // While the player is hidden here the button must stay, because it then offers the way out.
    if (!isHiddenHere) GameUIManager::instance->OnLeaveHidingPlace();
}

void LadderTriggerBehaviour::OnTriggerStay(Collider& other) {
    PresenceVolume::OnTriggerStay(other);
    if (VeskBehaviour* vesk = EnemyOf(other)) {
        vesk->onLadder = true;
        vesk->lastLadder = this;
    }
}

void LadderTriggerBehaviour::OnTriggerExit(Collider& other) {
    // lastLadder stays set, so the ladder he used last is still known.
    if (VeskBehaviour* vesk = EnemyOf(other)) vesk->onLadder = false;
}

void LadderTriggerBehaviour::OnRemain() {
    PlayerController::instance->onLadder = true;
}

void LadderTriggerBehaviour::OnDepart() {
    PlayerController::instance->onLadder = false;
}

}  // namespace Game
