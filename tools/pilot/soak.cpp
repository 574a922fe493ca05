#include <fmt/ranges.h>

#include <span>

#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/ads/extra_life.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/flow/transition_manager.h"
#include "game/flow/tutorial_controller.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/items/weapons.h"
#include "game/player/player_controller.h"
#include "game/ui/select_map_window_controller.h"
#include "game/ui/ui_events_manager.h"
#include "game/world/doors.h"
#include "game/world/machines.h"
#include "game/world/puzle_actions.h"
#include "game/world/use_animation_action.h"
#include "game/world/use_puzle_item_action.h"
#include "game/world/van.h"
#include "pilot/chain.h"
#include "pilot/routes.h"

namespace Pilot {
namespace {

/// Below every map's lowest floor.
constexpr float underground = -8;
/// Above the ground by this much, a throw goes off a height.
constexpr float heightMetres = 1.5f;
/// It lets itself be caught only while this many lives are left, so that the run goes on.
constexpr int livesToSpare = 3;

NAMED_ENUM(Mischief, wander, pressAnything, pressEarly, drop, throwAtWall, throwIntoWater, throwOffHeight, throwIntoVan,
           throwAtKart, shoot, keys, doubleClick, caught, leaveMap, quitRun);

/// Where water stands, or a pit opens.
constexpr const char* wetOrDeep[] = {"Fountain", "Puddles", "Trench", "Waterworks"};

/// These end the run, which a careless player does now and then, but not at every chance.
bool EndsRun(const Control& control) {
    const auto* button = control.object().Get<UIButtonBehaviour>();
    if (button && button->eventName == "pause_backtomenu") return true;
    const Ref<RI_AdsManager> ads = RI_AdsManager::instance;
    return ads && &control.object() == &ads->extralifeRI->closeButton->object();
}

/// Another game's advertisement, or the video that it plays, is up.
bool AdvertisementShows() {
    const SceneObject* hit = Ui::HitTest(Vec2(Screen::Size()) / 2.0f);
    return hit && hit->Path().starts_with("HouseCard");
}

WeaponBehaviour* CarriedWeapon() {
    const Ref<PlayerController> body = PlayerController::instance;
    return body && body->carryingItem ? body->currentItem.As<WeaponBehaviour>().get() : nullptr;
}

class Fidgeter;

/// Something to do, with its chance in hundredths; one that does not apply gives its share to the next.
struct Choice {
    int percent;
    void (*act)(Fidgeter&);
    bool (*applies)() = [] { return true; };
};

constexpr int PercentOf(std::span<const Choice> choices) {
    int sum = 0;
    for (const Choice& choice : choices) sum += choice.percent;
    return sum;
}

/// Does what a careless, curious child would, between bits of the chain.
class Fidgeter {
public:
    Fidgeter(Flight& flight, const SoakSettings& settings, SoakReport& report)
        : flight_(flight), player_(flight.player), settings_(settings), report_(report), chance_(settings.seed) {}

    void DoSomething() {
        try {
            if (Scenes::Current().buildIndex <= BuildIndex::menu) {
                InMenu();
            } else if (InControl() && !BeingCaught() && !SelectMapWindowController::instance->window->active()) {
                InMap();
            } else if (chance_.Value() < 0.4f) {
                Keys(chance_.Range(0.3f, 3.0f));
            } else {
                PressSomething();
            }
        } catch (const Stuck& stuck) {
            // Out of reach, locked in, or caught: all part of it.
            player_.session.Say(fmt::format("gave up: {}", stuck.what()));
        }
        player_.hands.LetGo();
        player_.session.Wait(0.2f);
        Keep();
        Inspect();
    }

private:
    /// Its own mistakes that the game should have withstood, found on the way.
    void NoteFault(const std::string& fault) {
        if (std::ranges::find(report_.faults, fault) == report_.faults.end()) {
            Log::Error("{}", fault);
            report_.faults.push_back(fault);
        }
    }

    template <class T>
    Ref<T> Pick(const std::vector<Ref<T>>& list) {
        if (list.empty()) throw Stuck("nothing to choose from");
        return list[chance_.Range(0, static_cast<int>(list.size()))];
    }

    void Count(Mischief kind) { ++report_.mischief[NameOf(kind)]; }

    /// Watches for a run that ended though lives were left, after the pilot's own input.
    void Keep() {
        const bool over = GameManager::instance && GameManager::instance->gameover;
        if (over && !wasOver_ && escapedOnOffer_ && GameManager::instance->currentLifes() > 0) {
            NoteFault(fmt::format("Escape on the \"Caught!\" popup gave the run up with {} lives left",
                                  GameManager::instance->currentLifes()));
        }
        wasOver_ = over;
        // A video that ran to its end takes the offer down a moment later.
        if (escapedVideo_ && !AdvertisementShows() && !videoGoneAt_) videoGoneAt_ = Time::RealNow();
        if (videoGoneAt_ && OfferShows() && Time::RealNow() > *videoGoneAt_ + 3) {
            NoteFault("Escape closed the extra life's video early, and the \"Caught!\" popup then waits for Give up");
        }
        if (!OfferShows() || (videoGoneAt_ && Time::RealNow() > *videoGoneAt_ + 3)) {
            escapedVideo_ = false;
            videoGoneAt_.reset();
        }
        escapedOnOffer_ = escapedOnOffer_ && !over;
    }

    void Tap(Key key) {
        escapedOnOffer_ = key == Key::Escape && OfferShows();
        if (escapedOnOffer_ && AdvertisementShows()) escapedVideo_ = true;
        player_.hands.Tap(key);
        Keep();
    }

    /// Escape, Enter, Tab and V, whatever is on the screen.
    void Keys(float seconds) {
        constexpr Key keys[] = {Key::Escape, Key::Enter, Key::Tab, Key::V};
        Count(Mischief::keys);
        for (const double end = Time::RealNow() + seconds; Time::RealNow() < end;) {
            Tap(keys[chance_.Range(0, static_cast<int>(std::size(keys)))]);
            player_.session.Wait(chance_.Range(0.05f, 0.6f));
            Keep();
        }
    }

    std::vector<Ref<Control>> Pressable() {
        std::vector<Ref<Control>> controls = Scenes::FindAll<Control>();
        std::erase_if(controls, [](const Ref<Control>& control) { return !Ui::CanPress(control->object()); });
        return controls;
    }

    void PressSomething() {
        player_.session.Wait(chance_.Range(0.2f, 3.0f));
        const Ref<Control> control = Pick(Pressable());
        if (EndsRun(*control)) {
            if (chance_.Value() > 0.15f) return;
            Count(Mischief::quitRun);
        }
        escapedOnOffer_ = escapedVideo_ = false;
        // Now and then twice, quick as a careless player's click, on whatever opens under it.
        Click(Ui::ScreenRect(control->object()).center(), chance_.Value() < 0.2f);
        Keep();
    }

    /// Watches what a second click does to a window that opened under the first.
    void Click(Vec2 point, bool twice) {
        const GameMode mode = GameManager::instance->selectedGameMode;
        const bool wasChoosing = Hands::FindButton("playsettings_clickplay") != nullptr;
        player_.hands.Tap(point);
        if (!twice) return;
        Count(Mischief::doubleClick);
        player_.hands.Tap(point);
        if (!wasChoosing && Hands::FindButton("playsettings_clickplay") &&
            GameManager::instance->selectedGameMode != mode) {
            NoteFault(fmt::format("a double click on Play chose {} instead of {}",
                                  NameOf(GameManager::instance->selectedGameMode), NameOf(mode)));
        }
    }

    void InMenu() {
        if (!TransitionManager::instance || TransitionManager::instance->loading) return flight_.ReachMenu();
        if (chance_.Value() < 0.1f) {
            if (const SceneObject* play = Hands::FindButton("playsettings_clickopen"))
                return Click(Ui::ScreenRect(*play).center(), true);
        }
        if (!Hands::FindButton("playsettings_clickopen") || chance_.Value() < 0.6f) return PressSomething();
        flight_.mode = settings_.mode.value_or(static_cast<GameMode>(chance_.Range(0, 4)));
        flight_.StartRun();
    }

    void InMap() {
        // A run in another mode than the one asked for is left for one that is.
        if (settings_.mode && GameManager::instance->selectedGameMode != *settings_.mode &&
            Hands::Offered(Action::pause)) {
            Count(Mischief::quitRun);
            return flight_.QuitToMenu();
        }
        escapedOnOffer_ = escapedVideo_ = false;
        player_.skipsCutScenes = chance_.Value() < 0.5f;
        // A weapon in hand is a great temptation.
        if (CarriedWeapon() && chance_.Value() < 0.3f) return Shoot();
        static constexpr Choice choices[] = {
            {10, [](Fidgeter& self) { self.Wander(); }},
            {7, [](Fidgeter& self) { self.PressOffered(); }},
            {11, [](Fidgeter& self) { self.PressEarly(); }},
            {16, [](Fidgeter& self) { self.Throw(); }},
            {8, [](Fidgeter& self) { self.Shoot(); }},
            {5, [](Fidgeter& self) { self.Keys(self.chance_.Range(0.3f, 2.0f)); }},
            {2, [](Fidgeter& self) { self.DoubleClickUse(); }},
            {3, [](Fidgeter& self) { self.LetItselfBeCaught(); }},
            {8, [](Fidgeter& self) { self.LeaveMap(); }},
            {3, [](Fidgeter& self) { EscapeShed(self.player_); },
             [] { return GameManager::CurrentScene() == GameScene::CASETA; }},
            {7, [](Fidgeter& self) { self.UseSomething(*self.Pick(Scenes::FindAll<PuzleItemBehaviour>())); }},
            {20, [](Fidgeter& self) { self.PlayNextLink(); }},
        };
        static_assert(PercentOf(choices) == 100);
        Choose(choices);
    }

    /// One draw picks among the choices in order.
    void Choose(std::span<const Choice> choices) {
        const float draw = chance_.Value();
        int upTo = 0;
        for (const Choice& choice : choices) {
            upTo += choice.percent;
            // A bound in hundredths rounds to the same float as the decimal written out would.
            if (draw < static_cast<float>(upTo) / 100 && choice.applies()) return choice.act(*this);
        }
    }

    /// A step of the chain, so that the mischief reaches every map and puzzle.
    void PlayNextLink() {
        for (const auto links :
             {HomeLinks, JacketLinks, GuardOfficeLinks, CraneLinks, DinerLinks, PaintGunLinks, KartLinks}) {
            for (const ChainLink& link : links()) {
                if (link.done()) continue;
                ++report_.linksPlayed;
                player_.session.Say(link.name);
                return link.play(player_);
            }
        }
    }

    void UseSomething(InteractableItem& target) {
        if (!target.interactionAvailable || StancesToUse(target.object()).empty()) return;
        player_.Use(target);
        // Climbing out of a window or over a fence.
        if (dynamic_cast<UseAnimationAction*>(&target) || dynamic_cast<JumpAction*>(&target))
            Keys(chance_.Range(0.5f, 3.0f));
    }

    void Wander() {
        Count(Mischief::wander);
        const Vec2 axes{chance_.Range(-1.0f, 1.0f), chance_.Range(-0.5f, 1.0f)};
        const Vec2 turn{chance_.Range(-2.0f, 2.0f), chance_.Range(-0.5f, 0.5f)};
        player_.Passes(
            [&] {
                player_.hands.Move(axes);
                player_.hands.Turn(turn);
                return false;
            },
            chance_.Range(0.5f, 5.0f));
        if (chance_.Value() < 0.5f) {
            Count(Mischief::drop);
            player_.hands.Do(Action::drop);
        }
    }

    /// Every button that shows, one after another.
    void PressOffered() {
        Count(Mischief::pressAnything);
        for (const Action action : AllEnumerators<Action>()) {
            if (action == Action::pause || !Hands::Offered(action) || !InControl()) continue;
            player_.hands.Do(action);
            player_.session.Wait(chance_.Range(0.0f, 0.5f));
        }
        // And one that does not show, as a key.
        player_.hands.Do(static_cast<Action>(chance_.Range(0, static_cast<int>(AllEnumerators<Action>().size()))));
    }

    /// What a puzzle wants, before its item is in hand or its step is due.
    void PressEarly() {
        std::vector<Ref<UsePuzleItemAction>> targets = Scenes::FindAll<UsePuzleItemAction>();
        std::erase_if(targets, [](const Ref<UsePuzleItemAction>& target) {
            return !target->interactionAvailable || PlayerCarries(target->useItemName) || Completed(target->actionName);
        });
        if (targets.empty()) return PressOffered();
        UsePuzleItemAction& target = *Pick(targets);
        if (StancesToUse(target.object()).empty()) return;
        Count(Mischief::pressEarly);
        player_.Use(target);
        player_.session.Wait(chance_.Range(0.2f, 1.5f));
        if (chance_.Value() < 0.5f) player_.hands.Do(Action::use);
    }

    /// At a wall, into water or a trench, off a height, into the van's door or at the kart.
    void Throw() {
        if (!PlayerController::instance->carryingItem)
            return UseSomething(*Pick(Scenes::FindAll<PuzleItemBehaviour>()));
        switch (chance_.Range(0, 5)) {
            case 0:
                if (ThrowInto(wetOrDeep, Mischief::throwIntoWater)) return;
                break;
            case 1:
                if (VanSceneBehaviour::instance && VanSceneBehaviour::instance->door &&
                    ThrowAt(VanSceneBehaviour::instance->door->object(), Mischief::throwIntoVan))
                    return LeaveMap();
                break;
            case 2:
                if (const auto* kart = FindNearest<KartInteractionBehaviour>([](const auto&) { return true; });
                    kart && ThrowAt(kart->object(), Mischief::throwAtKart))
                    return;
                break;
            case 3:
                if (ThrowOffHeight()) return;
                break;
            default: break;
        }
        const Vec3 ahead = Flat(PlayerController::instance->transform().forward());
        Count(Mischief::throwAtWall);
        player_.ThrowAt(Eyes() + FromEuler({0, chance_.Range(-180.0f, 180.0f), 0}) * ahead * 4.0f);
        player_.Wait(1);
    }

    /// Climbs to somewhere well above the ground near by, if there is such a place, and throws down from there.
    bool ThrowOffHeight() {
        if (Feet().y < heightMetres) {
            std::vector<Vec3> heights = PlacesAround(Feet(), {3, 6, 9, 12}, {-2.5f, -3.5f});
            std::erase_if(heights, [](Vec3 place) { return place.y < heightMetres || !FindWay(Feet(), place); });
            if (heights.empty()) return false;
            player_.WalkTo(heights[chance_.Range(0, static_cast<int>(heights.size()))]);
        }
        // Indoors, the way down is out of a window.
        if (!PlaceBelow()) {
            if (const auto* window = FindNearest<UsePuzleAction>([](const UsePuzleAction& action) {
                    return action.actionName == PuzleName::OPEN_START_ROOM_WINDOW && Completed(action.actionName);
                })) {
                const Vec3 sill = MiddleOf(window->object());
                player_.WalkTo(NavMesh::Current()->NearestPoint(sill - Axis::up * standingEyeHeight).value_or(Feet()));
                player_.LookAt(sill);
            }
        }
        const std::optional<Vec3> below = PlaceBelow();
        if (!below || !PlayerController::instance->carryingItem) return false;
        Count(Mischief::throwOffHeight);
        player_.ThrowAt(*below);
        player_.Wait(1.5f);
        return true;
    }

    /// Ground well below the player that it can see, as from an upstairs window or a catwalk.
    static std::optional<Vec3> PlaceBelow() {
        for (const Vec3 place : PlacesAround(Feet(), {3, 4.5f, 6, 8, 10}, {2, 3, 4})) {
            const Vec3 target = place + Axis::up * 0.3f;
            if (place.y < Feet().y - heightMetres &&
                !Physics::Raycast(Eyes(), target - Eyes(), glm::distance(Eyes(), target) - 0.2f,
                                  LayerMask::Of({"Default"})))
                return target;
        }
        return std::nullopt;
    }

    template <std::size_t N>
    bool ThrowInto(const char* const (&names)[N], Mischief kind) {
        for (const char* name : names) {
            if (const SceneObject* place = Scenes::FindObject(name); place && ThrowAt(*place, kind)) return true;
        }
        return false;
    }

    bool ThrowAt(const SceneObject& target, Mischief kind) {
        const std::vector<Stance> stances = StancesToHit(target, 1.5f, 6);
        if (stances.empty()) return false;
        Count(kind);
        player_.WalkTo(stances.front().feet);
        player_.ThrowAt(stances.front().aim);
        player_.Wait(1);
        return true;
    }

    /// At nothing, until the weapon is empty, and then perhaps asks for more.
    void Shoot() {
        WeaponBehaviour* weapon = CarriedWeapon();
        if (!weapon) {
            for (const PuzleItemName name : {PuzleItemName::TIRACHINAS, PuzleItemName::PISTOLA_PINTURA}) {
                if (Item(name).object().active() && !PlayerCarries(name) && MapOf(name) == GameManager::CurrentScene())
                    return player_.Take(name);
            }
            return PressOffered();
        }
        Count(Mischief::shoot);
        // Often until it is empty.
        const int shots = chance_.Value() < 0.5f ? weapon->municion : chance_.Range(1, 4);
        for (int shot = 0; shot < shots && Hands::Offered(Action::shoot); ++shot) {
            player_.hands.Turn({chance_.Range(-40.0f, 40.0f), chance_.Range(-15.0f, 10.0f)});
            player_.Wait(0.3f);
            player_.hands.Do(Action::shoot);
            player_.Wait(chance_.Range(0.2f, 0.8f));
        }
        if (Hands::Offered(Action::recharge) && chance_.Value() < 0.3f) player_.hands.Do(Action::recharge);
    }

    void DoubleClickUse() {
        Count(Mischief::doubleClick);
        for (int i = 0; i < 2; ++i) player_.hands.Do(Action::use);
        if (chance_.Value() < 0.5f) {
            player_.session.Wait(0.5f);
            for (int i = 0; i < 2; ++i) player_.hands.Do(Action::use);
        }
    }

    void LetItselfBeCaught() {
        const Ref<GameManager> game = GameManager::instance;
        if (game->selectedGameMode == GameMode::GHOST || game->currentLifes() <= livesToSpare ||
            !VeskBehaviour::instance || !VeskBehaviour::instance->object().active())
            return Wander();
        Count(Mischief::caught);
        try {
            SeekCapture(player_);
        } catch (const Caught&) {
        }
        // Then whatever comes to hand, popup and all.
        Keys(chance_.Range(0.5f, 4.0f));
    }

    /// To another map, whatever was under way, pressing keys on the way.
    void LeaveMap() {
        Count(Mischief::leaveMap);
        GameScene destination;
        do {
            destination = static_cast<GameScene>(chance_.Range(2, 6));
        } while (destination == GameManager::CurrentScene());
        Use(ActionFor<UsePuzleAction>(PuzleName::READ_MAP));
        if (!SelectMapWindowController::instance->window->active()) return;
        player_.hands.Press(*SelectMapWindowController::instance->GetMapData(destination)->item->button);
        Keys(chance_.Range(0.5f, 6.0f));
    }

    void Use(InteractableItem& target) { player_.Use(target); }

    void Inspect() {
        if (!InControl()) return;
        maps_.insert(GameManager::CurrentScene());
        report_.mapsVisited = static_cast<int>(maps_.size());
        if (Feet().y < underground) Log::Error("the player has fallen out of {}", Whereabouts());
        for (const Ref<PuzleItemBehaviour>& item : InteractableItemsManager::instance->puzleItemInstances) {
            const PuzleItemData& data = *item->data;
            if (!data.isDirty || data.IsUsedUp() || item->playerOwned ||
                MapOf(item->itemName) != GameManager::CurrentScene())
                continue;
            // One that is falling is on its way back to where it was taken.
            const bool missing = !item->object().active() || item->transform().position().y < 2 * lowestHeight;
            if (missing && lost_.insert(item->itemName).second) {
                Log::Warning("{} is lost in {}", NameOf(item->itemName), Whereabouts());
                report_.lostItems = static_cast<int>(lost_.size());
            }
        }
    }

    Flight& flight_;
    Player& player_;
    const SoakSettings& settings_;
    SoakReport& report_;
    RandomStream chance_;
    std::set<GameScene> maps_;
    std::set<PuzleItemName> lost_;
    bool wasOver_ = false;
    /// The last input was Escape, pressed while the extra life was offered.
    bool escapedOnOffer_ = false;
    /// The last input was Escape, pressed while the extra life's video played.
    bool escapedVideo_ = false;
    std::optional<double> videoGoneAt_;
};

/// Where the run stands, in a few words.
std::string Standing() {
    if (Scenes::Current().buildIndex <= BuildIndex::menu) return "the menu";
    std::vector<std::string> words{Whereabouts(), NameOf(GameManager::instance->selectedGameMode)};
    if (GameManager::instance->gameover) words.push_back("game over");
    if (BeingCaught()) words.push_back("being caught");
    if (OfferShows()) words.push_back("the extra-life offer");
    if (SelectMapWindowController::instance && SelectMapWindowController::instance->window->active())
        words.push_back("the route map open");
    if (Time::Scale() == 0) words.push_back("paused");
    if (const Ref<PlayerController> body = PlayerController::instance) {
        if (body->onCar) words.push_back("in the kart");
        if (body->isHidden) words.push_back("hidden");
        if (body->carryingItem && body->currentItem) words.push_back("carrying " + NameOf(body->currentItem->itemName));
    }
    if (!InControl()) words.push_back("without the controls");
    int done = 0;
    for (const PuzleName puzzle : AllEnumerators<PuzleName>()) done += puzzle != PuzleName::NONE && Completed(puzzle);
    words.push_back(fmt::format("{} puzzles done", done));
    return fmt::format("{}", fmt::join(words, ", "));
}

}  // namespace

void Soak(Flight& flight, const SoakSettings& settings, SoakReport& report) {
    if (settings.mode) flight.mode = *settings.mode;
    if (settings.thenWin) PrepareToWin(flight);
    flight.game.Start();
    flight.ReachMenu();
    Fidgeter fidgeter(flight, settings, report);
    while (Time::RealNow() < settings.minutes * 60) fidgeter.DoSomething();
    if (!settings.thenWin) return;
    // A run in another mode is quit as soon as the pause button shows.
    for (int more = 0; more < 100 && settings.mode && Scenes::Current().buildIndex > BuildIndex::menu &&
                       GameManager::instance->selectedGameMode != *settings.mode;
         ++more) {
        fidgeter.DoSomething();
    }

    report.handedOver = Standing();
    flight.player.session.Say("the win route takes over at " + report.handedOver);
    const int runs = flight.runsStarted;
    try {
        FinishRun(flight);
    } catch (const Stuck&) {
        report.freshRuns = flight.runsStarted - runs;
        throw;
    }
    report.freshRuns = flight.runsStarted - runs;
}

}  // namespace Pilot
