/*
 * Makes the world's component types known to the type registry and adds a check of the project's
 * scenes. The types are added in groups that roughly follow the headers they come from. The check
 * inspects each scene and reports interactables that share a box.
 */
#include "game/world/world_types.h"

#include "engine/core/content.h"
#include "engine/scene/scenes.h"
#include "engine/scene/type_registry.h"
#include "game/world/custom_ambient_audio.h"
#include "game/world/doors.h"
#include "game/world/interactable_item.h"
#include "game/world/kart_controller.h"
#include "game/world/machines.h"
#include "game/world/puzle_actions.h"
#include "game/world/puzle_triggers.h"
#include "game/world/puzles_manager.h"
#include "game/world/use_animation_action.h"
#include "game/world/use_puzle_item_action.h"
#include "game/world/van.h"
#include "game/world/vesk_diary.h"

namespace Game {

void RegisterWorldTypes(TypeRegistry& types) {
    types.Add<Door, OneDirectionDoor, DoubleDoor, Drawer, VerticalDoor>();
    // UsePuzleItemAction is listed beside its subclasses because it also works as a component by
    // itself.
    types.Add<PuzlesManager, UsePuzleItemAction, CardReaderPuzleBehaviour, WindowTableBehaviour, ClavoBehaviour,
              CompuertaBehaviour>();
    types.Add<UsePuzleAction, InteractableItemMessage, InteractableItemButton, BlenderBehaviour, CageBehaviour,
              ExtractionRoomNote>();
    types.Add<BreakStructurePuzleTrigger, BreakWindowPuzleTrigger, TriggerPressButtonAction, TriggerPuzleAction,
              EventTriggerPuzleBehaviour, TriggerOutsideScene>();
    types.Add<UseAnimationAction, CutSceneHelper, JumpAction>();
    types.Add<GasolineMachineBehaviour, KartInteractionBehaviour, PapeleraBehaviour, CajaRegistradoraBehaviour,
              GunMachineBehaviour, InteractableGruaButton, LeverBehaviour, LeverPatternBoard, ShiftRota,
              MoveStairsAction, KartController>();
    types.Add<VanTravelController, VanSceneBehaviour, VanBehaviour, VanTriggerBehaviour, TumboAnimationInsideVan>();
    // DiaryPage is not listed: it is a plain struct, read as part of the window's pages field.
    types.Add<VeskDiary, VeskDiaryWindowController, CustomAmbientAudio, CustomAmbientAudioZone>();
    // Captures nothing, so it does not depend on this function's locals whenever it is run.
    types.AddCheck([](std::vector<std::string>& problems) {
        for (const std::string& scene : Content::project().scenes) {
            // The inner function borrows scene and problems by reference, so it must not be kept
            // beyond this pass of the loop.
            Scenes::Inspect(scene, [&](const std::vector<SceneObject*>& roots) {
                // One scene can add several problems, each prefixed with the scene's name to show
                // where to look.
                for (const std::string& problem : InteractablesSharingABox(roots))
                    problems.push_back(scene + ": " + problem);
            });
        }
    });
}

}  // namespace Game
