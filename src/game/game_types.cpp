/*
 * Enters the game's component types in the engine's TypeRegistry. Those of flow, maps, ui, ads,
 * liveops and hints are listed here by name, one Add call to a group. The remote hooks and the
 * player, items, world and enemy types have registration functions of their own, which are called
 * last with the same registry.
 */
#include "game/game_types.h"

#include "engine/scene/type_registry.h"
#include "game/ads/ads_manager.h"
#include "game/ads/extra_life.h"
#include "game/ads/ghost_mode.h"
#include "game/enemy/enemy_types.h"
#include "game/flow/app_rating.h"
#include "game/flow/game_manager.h"
#include "game/flow/music_manager.h"
#include "game/flow/start_up.h"
#include "game/flow/transition_manager.h"
#include "game/flow/tutorial_controller.h"
#include "game/hints/hint_entries.h"
#include "game/hints/hint_sections.h"
#include "game/hints/hints_window_controller.h"
#include "game/items/items_types.h"
#include "game/liveops/partner_promo_manager.h"
#include "game/liveops/remote_config_manager.h"
#include "game/liveops/remote_hooks.h"
#include "game/maps/gameplay_controller_almacen.h"
#include "game/maps/gameplay_controller_cafeteria.h"
#include "game/maps/gameplay_controller_caseta.h"
#include "game/maps/gameplay_controller_game_over1.h"
#include "game/maps/gameplay_controller_neighborhood.h"
#include "game/maps/gameplay_controller_parque.h"
#include "game/player/player_types.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/joystick.h"
#include "game/ui/messages_manager.h"
#include "game/ui/select_map_window_controller.h"
#include "game/ui/settings_widgets.h"
#include "game/ui/ui_events_manager.h"
#include "game/ui/windows.h"
#include "game/world/world_types.h"

namespace Game {

void RegisterGameTypes(TypeRegistry& types) {
    // Add takes the types as template arguments, so each has to be declared by one of the includes
    // above: a new component needs its header there as well as its name in a list.
    types.Add<GameManager, RemoteConfigParent, TransitionManager, LogoBehaviour, AgePopup, FirstMenuController,
              AppRating, HideWithoutAddress, TutorialController, MusicManager>();

    // The tutorial reaches the first map by casting GamePlayController::instance to
    // GameplayControllerNeighborhood.
    types.Add<GamePlayController, GameplayControllerNeighborhood, GameplayControllerCaseta, GameplayControllerCafeteria,
              GameplayControllerAlmacen, GameplayControllerParque, GameplayControllerGameOver1>();

    types.Add<GameUIManager, MessagesManager, Joystick, LookInputZone, UIEventsManager, UIButtonBehaviour,
              RateButtonBehaviour, CustomCheckboxBehaviour, LanguageCheckBoxBehaviour, CustomSlider, ScrollController,
              SpriteOutlineBehaviour, ForceSafeArea>();

    types.Add<CreditsWindowController, LanguageWindowController, MenuSettingsWindowController, PlayWindowController,
              GameplayPauseController, GameOverWindowController, CompleteGameWindowController,
              SelectMapWindowController, MapSelectionItemBehaviour>();

    types.Add<AdsManager, GhostModeAdsPopup, GhostCutscenes, HintCutscene, JacketPlaceOfTheRun, CutsceneAdEventListener,
              CheckVideoAvailableBehaviour, RI_AdsManager, RI_Behaviour_ExtraLife, RemoteConfigManager,
              PartnerPromoManager>();

    // The shared bases are left out: HintListEntry, HintSection, HintSectionOf and the two
    // InfoBase classes still have pure virtual methods, so no object of them can be made.
    types.Add<HintsWindowController, HintPuzleItemBehaviour, HintPuzleBehaviour, HintPuzleTrigger,
              Hint_PuzleItem_MapLocation, Hint_PuzleItem_LinkedPuzle, Hint_PuzleItem_Radar, Hint_Puzle_Description,
              Hint_Puzle_MapLocation, Hint_Puzle_LinkedItem>();

    // A new type of these groups belongs in its group's own function, not in the lists above.
    RegisterRemoteHooks(types);
    RegisterPlayerTypes(types);
    RegisterItemsTypes(types);
    RegisterWorldTypes(types);
    RegisterEnemyTypes(types);
}

}  // namespace Game
