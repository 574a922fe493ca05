#pragma once

#include <vector>

#include "pilot/player.h"

namespace Pilot {

/// One link of the puzzle chain. Whether it is done is read from the run, so the pilot can pick the chain up anywhere,
/// such as after a night in the shed.
struct ChainLink {
    std::string name;
    std::function<bool()> done;
    /// Fetches what it needs and travels to its map first.
    std::function<void(Player&)> play;
};

// Each map's part, in the order in which the chain comes to them.
std::vector<ChainLink> HomeLinks();
std::vector<ChainLink> JacketLinks();
std::vector<ChainLink> GuardOfficeLinks();
std::vector<ChainLink> CraneLinks();
std::vector<ChainLink> DinerLinks();
std::vector<ChainLink> PaintGunLinks();
std::vector<ChainLink> KartLinks();

/// Plays those that are not done yet.
void PlayLinks(Player& player, const std::vector<ChainLink>& links);

/// Gets out of the shed by whichever way is open this time.
void EscapeShed(Player& player);

// For writing links.
std::function<bool()> Completion(PuzleName puzzle);
/// The player has had it in hand.
std::function<bool()> Found(PuzleItemName item);
/// Fetches the item, and is done once the player has had it in hand, or it is used up without that.
ChainLink FetchLink(std::string name, PuzleItemName item);
/// Brings the item to the map and uses it on the target that reports the puzzle.
void UseItemOn(Player& player, PuzleItemName item, GameScene map, PuzleName puzzle);
/// UseItemOn, done once the puzzle is.
ChainLink UseItemLink(std::string name, PuzleItemName item, GameScene map, PuzleName puzzle);

}  // namespace Pilot
