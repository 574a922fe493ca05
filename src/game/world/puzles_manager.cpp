/*
 * Keeps the run's puzzle state in one object that outlives scene changes. OnStartGame clears the
 * records and draws the worker and the lever pattern; after that OnCompletePuzle marks records as
 * done. The trigger calls keep track of the puzzle the player is near and pass it to the hints
 * window, which is also told when that puzzle is completed.
 */
#include "game/world/puzles_manager.h"

#include "game/flow/game_manager.h"
#include "game/flow/persistence.h"
#include "game/hints/hints_window_controller.h"

namespace Game {

void GamePuzle::Describe(Fields& fields) {
    fields.Required("scene", scene);
    fields.Required("puzleName", puzleName);
    fields("descriptionKey", descriptionKey);
    fields("nameKey", nameKey);
    fields("icon", icon);
}

void PuzlesManager::Describe(Fields& fields) {
    fields.Required("puzles", puzles);
    fields.Required("trabajadores", trabajadores);
    // The worker is drawn by the size of trabajadores but then indexes idCards, so the two lists
    // must match in length and order.
    fields.Expect(trabajadores.size() == idCards.size(), "trabajadores", "a name for each ID card");
}

void PuzlesManager::OnCreate() {
    instance = this;
    KeepAcrossScenes(*this);
}

void PuzlesManager::OnStartGame() {
    ResetData();
    idTrabajador = Random::Range(0, static_cast<int>(trabajadores.size()));
    for (bool* lever : {&lever1, &lever2, &lever3}) *lever = Random::Value() > 0.5f;
    // The levers start up, so that pattern would be no puzzle.
    if (!lever1 && !lever2) lever3 = true;
    // A draw of false, false, false has become false, false, true by now, so that pattern comes up
    // about twice as often as any other.
    playerNearPuzle = PuzleName::NONE;
}

void PuzlesManager::ResetData() {
    for (GamePuzle& puzle : puzles) puzle.Initialize();
    compuertaAbierta = false;
}

void PuzlesManager::OnCompletePuzle(PuzleName puzle) {
    const GameScene map = GameManager::CurrentScene();
    // Both scene and name must match, because two maps may each have a record of the same name.
    const auto record = std::ranges::find_if(
        puzles, [&](const GamePuzle& candidate) { return candidate.scene == map && candidate.puzleName == puzle; });
    if (record == puzles.end()) {
        Log::Error("No se ha encontrado el puzle {} en la lista", NameOf(puzle));
        return;
    }
    record->OnComplete();
    if (playerNearPuzle == puzle) HintsWindowController::instance->OnCompletePuzle(puzle);
}

bool PuzlesManager::IsCompleted(PuzleName puzle) const {
    const GamePuzle* record = GetPuzleData(puzle);
    return record && record->completed;
}

const GamePuzle* PuzlesManager::GetPuzleData(PuzleName puzle) const {
    const auto record = std::ranges::find(puzles, puzle, &GamePuzle::puzleName);
    // The pointer leads into puzles itself, so it must not be kept across a change to the size of
    // that list.
    return record == puzles.end() ? nullptr : &*record;
}

PuzleItemName PuzlesManager::GetCardItemById() const {
    const bool known = idTrabajador >= 0 && idTrabajador < static_cast<int>(idCards.size());
    return idCards[known ? idTrabajador : 0];
}

void PuzlesManager::OnEnterPuzleTrigger(PuzleName puzle) {
    if (IsCompleted(puzle)) return;
    playerNearPuzle = puzle;
    HintsWindowController::instance->OnEnterPuzleZone(puzle);
}

void PuzlesManager::OnLeavePuzleTrigger(PuzleName puzle) {
    if (IsCompleted(puzle)) return;
    playerNearPuzle = PuzleName::NONE;
    HintsWindowController::instance->OnLeavePuzleZone(PuzleName::NONE);
}

}  // namespace Game
