#pragma once

#include "engine/input/input.h"
#include "game/game_test.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/player/player_controller.h"
#include "game/player/player_interaction.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/ui/game_ui_manager.h"
#include "game/world/puzles_manager.h"
#include "support/physics_test.h"
#include "support/sound_log.h"

namespace Game {

using Testing::IsNear;
using Testing::SoundLog;

/// Bare maps in which no item has a start place, unless the test gives it one.
class WorldTest : public GameTest {
protected:
    WorldTest();

    /// Before the run starts: `file` is the item's name in items/places.
    void Places(std::string_view file, std::string_view yaml) const;
    /// Starts a run, with the player at the origin and facing +z.
    void Play(GameScene map = GameScene::BARRIO);

    static PlayerController& player() { return *PlayerController::instance; }
    static SimpleSmoothMouseLook& look() { return *SimpleSmoothMouseLook::instance; }
    static GameUIManager& hud() { return *GameUIManager::instance; }
    static PuzleItemBehaviour& Item(PuzleItemName name);
    static Vec3 Feet() { return player().controller->feet(); }
    static bool Completed(PuzleName puzle) { return PuzlesManager::instance->IsCompleted(puzle); }
    static std::string TextOf(std::string_view key) { return Localization::Translate(key); }

    template <class T>
    T& Make(std::string_view yaml) {
        return *Spawn(yaml).GetBelow<T>(Search::All);
    }

    void Stand(Vec3 place);
    void LookAt(Vec3 point);
    void Hold(Key key, float seconds);
    void Press(Key key) { Hold(key, 2 * frame); }
    void Press(MouseButton button);
    /// Looks at the point and presses the use button.
    void UseAt(Vec3 point);
    /// Has the item appear in front of the player, and picks it up.
    PuzleItemBehaviour& Give(PuzleItemName name);
    /// Drops the carried item at the point, and waits for it to come to rest.
    void ThrowAt(Vec3 point);
};

}  // namespace Game
