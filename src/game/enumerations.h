/*
 * Names the scenes, modes, settings and states that the game's code shares, several of which are
 * saved as plain numbers.
 */
#pragma once

#include "engine/core/named_enum.h"
#include "game/items/puzle_names.h"

// The values are stored in the player's settings and sent with analytics events: add, but never renumber.
namespace Game {

// The order also follows the build order of the scenes: GameManager adds BuildIndex::menu to a
// value to get its scene index, so PARQUE is menu + 5.
NAMED_ENUM(GameScene, MENU, BARRIO, CASETA, CAFETERIA, ALMACEN, PARQUE, GAMEOVER1);

NAMED_ENUM(GameMode, GHOST, NORMAL, HARD, EXTREME);

NAMED_ENUM(GameplayState, Starting, Playing, Catched, Ending, GameOver);

// The value 4 is no enumerator, and LANGUAGE keeps its 5.
NAMED_ENUM(CheckBoxType, TUTORIAL, BLOOD, LIGHT_EFFECTS, GRAPHICS_QUALITY, LANGUAGE = 5);

NAMED_ENUM(SliderType, MUSIC, SOUND, SENSIBILITY, INTERFACE, JOYSTICK);

NAMED_ENUM(HintType, ITEM, PUZLE);

NAMED_ENUM(TutorialStepName, LOOK_AROUND, OPEN_WINDOW, SEARCH_ROPE, USE_ROPE, USE_WINDOW_ROPE, GET_OUT_WINDOW,
           ON_REACH_FLOOR, HIDE, UNHIDE, TAKE_MAP, PLACE_MAP, FIRST_TRAVEL);

NAMED_ENUM(ContainerState, OPENED, CLOSED, CLOSED_WITH_KEY, CLOSING, OPENING);

NAMED_ENUM(VeskState, NONE, IDLE, LOOKING_AROUND, SEEN_PLAYER, FOLLOWING_PLAYER, GO_TO_HIDE,
           FOLLOWING_LAST_SEEN_POSITION, FOLLOWING_LAST_HEARD_POSITION, RANDOM_WAY, ATTACK, HEAR_NOISE, SLEEP, DEAD,
           HIT);

}  // namespace Game
