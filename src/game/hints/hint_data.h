#pragma once

#include "engine/localization/localization.h"
#include "game/game.h"

namespace Game {

struct GamePuzle;
struct PuzleItemData;

/// What the hint window can tell about one item, and how much of it is unlocked.
struct HintPuzleItemData {
    void Describe(Fields& fields);

    PuzleItemName puzleItemName = PuzleItemName::NONE;
    PuzleName linkedPuzle = PuzleName::NONE;
    /// Where in its map to look, as long as nobody has moved it.
    TextKey whereKey;
    bool locationUnlocked = false;
    bool linkedPuzleUnlocked = false;
    // The radar lasts for one run.
    bool locationBoosterUnlocked = false;
    bool locationBoosterEnabled = false;
};

/// The same about one puzzle.
struct HintPuzleData {
    void Describe(Fields& fields);

    PuzleName puzleName = PuzleName::NONE;
    PuzleItemName linkedPuzleItem = PuzleItemName::NONE;
    /// Where in its map it is.
    TextKey whereKey;
    bool infoUnlocked = false;
    bool locationUnlocked = false;
    bool linkedItemUnlocked = false;
};

/// All seven ID cards share the entry of the first.
constexpr PuzleItemName FixPuzlteItemName(PuzleItemName name) {
    return IsIdCard(name) ? PuzleItemName::TARJETA_IDENTIFICACION_1 : name;
}

/// The item that an entry stands for. In a map, the cards' entry stands for the card that opens the doors.
PuzleItemName ItemOfEntry(const HintPuzleItemData& entry);

/// These throw for a name that the catalogues lack.
const PuzleItemData& RecordOf(PuzleItemName item);
const GamePuzle& RecordOf(PuzleName puzle);
/// An ID card's name does not give its worker away.
TextKey HintNameKeyOf(PuzleItemName item);

}  // namespace Game
