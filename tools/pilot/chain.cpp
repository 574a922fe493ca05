/*
 * Plays a chain of named steps in order and builds the common kinds of link. A link joins a test
 * for being done with an action that should bring that about. The tests look at the game's state
 * on each call, so PlayLinks can skip what is already done and stop retrying once an action has
 * worked.
 */
#include "pilot/chain.h"

#include "game/items/interactable_items_manager.h"
#include "game/world/use_puzle_item_action.h"

namespace Pilot {

void PlayLinks(Player& player, const std::vector<ChainLink>& links) {
    for (const ChainLink& link : links) {
        if (link.done()) continue;
        player.session.Say(link.name);
        try {
            // A press can be lost to an interruption that begins in the same frame.
            for (int attempt = 0; attempt < 3 && !link.done(); ++attempt) {
                link.play(player);
                player.Passes(link.done, 5);
            }
            if (!link.done()) throw Stuck("it had no effect");
        } catch (const Caught&) {
            // Passed on unchanged, while a plain Stuck gets the link's name put in front,
            // including the one thrown just above.
            throw;
        } catch (const Stuck& stuck) {
            throw Stuck(link.name + ": " + stuck.what());
        }
        player.session.Shot(link.name);
    }
}

std::function<bool()> Completion(PuzleName puzzle) {
    // Captured by value, as the test is called long after this function has returned.
    return [puzzle] { return Completed(puzzle); };
}

std::function<bool()> Found(PuzleItemName item) {
    return [item] { return InteractableItemsManager::instance->GetPuzleItemData(item)->isDirty; };
}

ChainLink FetchLink(std::string name, PuzleItemName item) {
    // Nor is it wanted once what it was for has been done without it, by a video.
    const auto done = [item] {
        // Looked up on every call, so the test follows the current state of the item.
        const PuzleItemData& data = *InteractableItemsManager::instance->GetPuzleItemData(item);
        return data.isDirty || data.IsUsedUp();
    };
    return {std::move(name), done, [item](Player& player) { player.Fetch(item); }};
}

void UseItemOn(Player& player, PuzleItemName item, GameScene map, PuzleName puzzle) {
    // Fetching comes first, so the journey to the puzzle's map starts with the item already
    // collected.
    player.Fetch(item);
    player.Travel(map);
    player.Use(ActionFor<UsePuzleItemAction>(puzzle));
}

ChainLink UseItemLink(std::string name, PuzleItemName item, GameScene map, PuzleName puzzle) {
    return {std::move(name), Completion(puzzle), [=](Player& player) { UseItemOn(player, item, map, puzzle); }};
}

}  // namespace Pilot
