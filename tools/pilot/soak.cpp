#include "engine/core/random.h"
#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "game/flow/transition_manager.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/player/player_controller.h"
#include "game/ui/select_map_window_controller.h"
#include "pilot/chain.h"
#include "pilot/routes.h"

namespace Pilot {
namespace {

/// Below every map's lowest floor.
constexpr float underground = -8;

/// Does what a restless child would.
class Fidgeter {
public:
    Fidgeter(Flight& flight, std::uint64_t seed) : flight_(flight), player_(flight.player), chance_(seed) {}

    void DoSomething() {
        try {
            if (Scenes::Current().buildIndex <= BuildIndex::menu) {
                InMenu();
            } else if (InControl() && !BeingCaught() && !SelectMapWindowController::instance->window->active()) {
                InMap();
            } else {
                PressSomething();
            }
        } catch (const Stuck&) {
            // Out of reach, locked in, or caught: all part of it.
        }
        player_.hands.LetGo();
        player_.session.Wait(0.2f);
        Inspect();
    }

    SoakReport report() const { return {static_cast<int>(lost_.size()), static_cast<int>(maps_.size())}; }

private:
    template <class T>
    Ref<T> Pick(const std::vector<Ref<T>>& list) {
        if (list.empty()) throw Stuck("nothing to choose from");
        return list[chance_.Range(0, static_cast<int>(list.size()))];
    }

    void PressSomething() {
        player_.session.Wait(chance_.Range(0.2f, 3.0f));
        std::vector<Ref<Control>> controls = Scenes::FindAll<Control>();
        std::erase_if(controls, [](const Ref<Control>& control) { return !Ui::CanPress(control->object()); });
        player_.hands.Tap(Ui::ScreenRect(Pick(controls)->object()).center());
    }

    void InMenu() {
        if (!TransitionManager::instance || TransitionManager::instance->loading) return flight_.ReachMenu();
        if (!Hands::FindButton("playsettings_clickopen") || chance_.Value() < 0.6f) return PressSomething();
        flight_.mode = static_cast<GameMode>(chance_.Range(0, 4));
        flight_.StartRun();
    }

    void InMap() {
        player_.skipsCutScenes = chance_.Value() < 0.5f;
        const float draw = chance_.Value();
        if (draw < 0.25f) {
            Stumble();
        } else if (draw < 0.45f) {
            player_.hands.Do(static_cast<Action>(chance_.Range(0, static_cast<int>(AllEnumerators<Action>().size()))));
        } else if (!Completed(PuzleName::PLACE_MAP)) {
            PlayLinks(player_, HomeLinks());
        } else if (draw < 0.75f) {
            UseSomething(*Pick(Scenes::FindAll<InteractableItem>()));
        } else if (draw < 0.88f) {
            UseSomething(*Pick(Scenes::FindAll<PuzleItemBehaviour>()));
        } else if (draw < 0.91f && GameManager::CurrentScene() == GameScene::CASETA) {
            EscapeShed(player_);
        } else {
            player_.Travel(static_cast<GameScene>(chance_.Range(2, 6)));
        }
    }

    void UseSomething(InteractableItem& target) {
        if (target.interactionAvailable && !StancesToUse(target.object()).empty()) player_.Use(target);
    }

    void Stumble() {
        const Vec2 axes{chance_.Range(-1.0f, 1.0f), chance_.Range(-0.5f, 1.0f)};
        const Vec2 turn{chance_.Range(-2.0f, 2.0f), chance_.Range(-0.5f, 0.5f)};
        player_.Passes(
            [&] {
                player_.hands.Move(axes);
                player_.hands.Turn(turn);
                return false;
            },
            chance_.Range(0.5f, 5.0f));
        if (chance_.Value() < 0.5f) player_.hands.Do(Action::drop);
    }

    void Inspect() {
        if (!InControl()) return;
        maps_.insert(GameManager::CurrentScene());
        if (Feet().y < underground) Log::Error("the player has fallen out of {}", Whereabouts());
        for (const Ref<PuzleItemBehaviour>& item : InteractableItemsManager::instance->puzleItemInstances) {
            const PuzleItemData& data = *item->data;
            if (!data.isDirty || data.IsUsedUp() || item->playerOwned ||
                MapOf(item->itemName) != GameManager::CurrentScene())
                continue;
            // One that is falling is on its way back to where it was taken.
            const bool missing = !item->object().active() || item->transform().position().y < 2 * lowestHeight;
            if (missing && lost_.insert(item->itemName).second)
                Log::Warning("{} is lost in {}", NameOf(item->itemName), Whereabouts());
        }
    }

    Flight& flight_;
    Player& player_;
    RandomStream chance_;
    std::set<GameScene> maps_;
    std::set<PuzleItemName> lost_;
};

}  // namespace

SoakReport Soak(Flight& flight, float minutes, std::uint64_t seed) {
    flight.game.Start();
    flight.ReachMenu();
    Fidgeter fidgeter(flight, seed);
    while (Time::RealNow() < minutes * 60) fidgeter.DoSomething();
    return fidgeter.report();
}

}  // namespace Pilot
