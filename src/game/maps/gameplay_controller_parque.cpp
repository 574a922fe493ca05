/*
 * Runs the park's puzzles: a jacket that hides a key, a coin machine that drops a gun, an oiled
 * hatch and a crane worked by three levers. PuzlesManager holds what differs from run to run, such
 * as which jacket is used and how the levers must stand. The puzzle hooks serve both play and the
 * replay of stored progress, and a replay leaves out toasts and sounds. Delayed calls do part of
 * the work, so their order depends on the delays below.
 */
#include "game/maps/gameplay_controller_parque.h"

#include "engine/animation/timeline_player.h"
#include "engine/render/model_renderer.h"
#include "framework/events/z_event.h"
#include "game/flow/app_rating.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/player/player_controller.h"
#include "game/ui/game_ui_manager.h"
#include "game/world/machines.h"
#include "game/world/puzles_manager.h"
#include "game/world/use_puzle_item_action.h"

namespace Game {
namespace {

constexpr float jacketSetUpDelay = 0.25f;
constexpr float jacketOpenDelay = 0.3f;
constexpr float gunFallDelay = 1;
constexpr float ratingDelay = 2;
constexpr float toastSeconds = 8;
constexpr float wrongLeversToastSeconds = 6;

}  // namespace

void GameplayControllerParque::Describe(Fields& fields) {
    GamePlayController::Describe(fields);
    fields.Required("chaquetas", chaquetas);
    fields.Expect(chaquetas.size() >= 3, "chaquetas", "three jackets");
    fields.Required("puerta_tuberia", puerta_tuberia);
    fields.Required("gunMachine", gunMachine);
    fields.Required("lever1", lever1);
    fields.Required("lever2", lever2);
    fields.Required("lever3", lever3);
    fields.Required("gruaAnimation", gruaAnimation);
    fields.Required("tuboCinematica", tuboCinematica);
    fields.Required("tuboParaPasar", tuboParaPasar);
    fields.Required("colisionTuboPlayer", colisionTuboPlayer);
    fields.Required("botonGrua", botonGrua);
    fields("eventoCompletarPalancas", eventoCompletarPalancas);
    fields.Inject(ZEventProvider);
}

void GameplayControllerParque::OnInitializeGameplay() {
    // Both items are looked up before the base class initialises, because the puzzle hooks use
    // them and may be called from there.
    llave_guarda = InteractableItemsManager::instance->GetPuzleItem(PuzleItemName::LLAVE_GUARDA);
    pistola = InteractableItemsManager::instance->GetPuzleItem(PuzleItemName::PISTOLA_PINTURA);
    CallLater("SetUpJacket", jacketSetUpDelay, &GameplayControllerParque::SetUpJacket);
    GamePlayController::OnInitializeGameplay();

    const PuzlesManager& puzles = *PuzlesManager::instance;
    // Hidden after the base initialisation, and only while their puzzles are unsolved. An item
    // whose puzzle is solved keeps the state it already has.
    if (!puzles.IsCompleted(PuzleName::OPEN_CHAQUETA)) llave_guarda->object().SetActive(false);
    if (!puzles.IsCompleted(PuzleName::SACAR_PISTOLA_MAQUINA)) pistola->object().SetActive(false);
}

void GameplayControllerParque::SetUpJacket() {
    // The stored index must be within the list, as at() throws otherwise. With index 1 the second
    // jacket is shown and the others are switched off.
    usingChaqueta = chaquetas.at(PuzlesManager::instance->idChaqueta);
    for (const auto& jacket : chaquetas) jacket->SetActive(jacket == usingChaqueta);
}

void GameplayControllerParque::OnOpenChaqueta() {
    usingChaqueta->children().at(0)->SetActive(true);
    usingChaqueta->children().at(1)->SetActive(false);
}

void GameplayControllerParque::OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) {
    GamePlayController::OnUsePuzleItem(puzleName, completeOnInitialize);
    if (puzleName == PuzleName::USAR_MONEDA_MAQUINA) {
        gunMachine->OnUseCoin(false);
        if (completeOnInitialize) return;
        Audio::PlayAt("machine_coin", gunMachine->transform());
        ShowToast("machine_use_coin", toastSeconds);
    } else if (puzleName == PuzleName::ENGRASAR_PUERTA_TUBERIA) {
        puerta_tuberia->canBeOpened = true;
        if (completeOnInitialize) {
            // Oiling only makes the hatch openable. A replay opens it as well only if it was
            // stored as open.
            if (PuzlesManager::instance->compuertaAbierta) puerta_tuberia->Open();
            return;
        }
        ShowToast("use_oil_message", toastSeconds);
        CallLater("ShowRating", ratingDelay, &GameplayControllerParque::ShowRating);
    }
}

void GameplayControllerParque::OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) {
    GamePlayController::OnMakePuzleAction(puzleName, completeOnInitialize);
    if (puzleName == PuzleName::ACTIVAR_GRUA) {
        // Locked before the crane starts, in play and in a replay alike, so that nobody can work
        // the levers again once the puzzle is solved.
        for (const auto& lever : {lever1, lever2, lever3}) lever->interactionAvailable = false;
        botonGrua->interactionAvailable = false;
        StartRoutine(RunCrane(completeOnInitialize));
    } else if (puzleName == PuzleName::SACAR_PISTOLA_MAQUINA) {
        gunMachine->OnUseMachine(false);
        // Also scheduled in a replay, which is why FallGun checks the gun's state for itself.
        CallLater("FallGun", gunFallDelay, &GameplayControllerParque::FallGun);
        if (completeOnInitialize) return;
        ShowToast("machine_use", toastSeconds);
        Audio::PlayAt("machine_gun", gunMachine->transform());
    } else if (puzleName == PuzleName::OPEN_CHAQUETA) {
        CallLater("OnOpenChaqueta", jacketOpenDelay, &GameplayControllerParque::OnOpenChaqueta);
        // The key appears at once, while the jacket opens a moment later. A replay does not touch
        // the key here.
        if (!completeOnInitialize && !llave_guarda->data->isDirty) llave_guarda->object().SetActive(true);
    }
}

void GameplayControllerParque::FallGun() {
    // A gun that is marked dirty or already active is left alone, so a replay cannot bring it back
    // or set it falling again.
    if (pistola->data->isDirty || pistola->object().activeSelf()) return;
    pistola->object().SetActive(true);
    pistola->SetKinematic(false);
}

void GameplayControllerParque::ShowRating() {
    AppRating::instance->RateAndReview();
}

void GameplayControllerParque::CheckLeversPositions() {
    const PuzlesManager& puzles = *PuzlesManager::instance;
    // A video starts the crane first and presses the button afterwards.
    if (puzles.IsCompleted(PuzleName::ACTIVAR_GRUA)) return;
    // All three have to match. If the run wants on, off, on and the levers stand on, on, on, the
    // second differs: the player gets the toast and the crane stays still.
    if (lever1->activated != puzles.lever1 || lever2->activated != puzles.lever2 ||
        lever3->activated != puzles.lever3) {
        ShowToast("crane_message", wrongLeversToastSeconds);
        return;
    }
    Log::Info("Puzle de grua completado...");
    OnMakePuzleAction(PuzleName::ACTIVAR_GRUA, false);
    ShowToast("crane_message_work", toastSeconds);
    ZEventProvider->GetZEvent(eventoCompletarPalancas)->Achieve(false);
}

// Both paths end with the same pipes. A replay jumps to the last pose and gives it a frame, while
// play holds the player for the whole timeline.
Routine GameplayControllerParque::RunCrane(bool replay) {
    gruaAnimation->object().SetActive(true);
    gruaAnimation->Play();
    if (replay) {
        gruaAnimation->SetTime(gruaAnimation->duration());
        gruaAnimation->Evaluate();
        co_await NextFrame();
    } else {
        SetPlayerInControl(false);
        // Control and the character controller are both off during the scene, and both have to
        // come back after the wait or the player stays stuck.
        controller->controller->SetEnabled(false);
        GameUIManager::instance->OnStartInGameCutscene(true);
        co_await WaitSeconds(gruaAnimation->duration());
        SetPlayerInControl(true);
        controller->controller->SetEnabled(true);
        GameUIManager::instance->OnExitCinematic(true);
    }
    // Swaps the pipes once the crane has finished: the one to walk through is drawn, while the
    // barrier and the cut-scene's pipe go.
    tuboParaPasar->SetEnabled(true);
    colisionTuboPlayer->SetActive(false);
    tuboCinematica->SetActive(false);
}

}  // namespace Game
