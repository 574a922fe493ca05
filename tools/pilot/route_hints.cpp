/*
 * Earns hints by watching videos in the menu, tracks an item by radar during a run, then starts
 * the game again to see which unlocks were kept. Choose brings up an entry, and Section, Unlocked
 * and Unlock then work on whichever entry the window shows, so a Choose or a followed link has to
 * come first. The later steps lean on what the earlier ones unlocked or left locked, so their
 * order matters.
 */
#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "game/hints/hint_entries.h"
#include "game/hints/hint_sections.h"
#include "game/hints/hints_window_controller.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/ui/game_ui_manager.h"
#include "pilot/chain.h"
#include "pilot/routes.h"

namespace Pilot {
namespace {

constexpr PuzleName puzzle = PuzleName::CUT_WIRE;
constexpr PuzleItemName itsTool = PuzleItemName::ALICATES;
// Just its linked puzzle is unlocked in the menu. Its map location stays locked to the end, so
// that the last checks can tell a kept unlock from one too many.
constexpr PuzleItemName quarry = PuzleItemName::TIRACHINAS;

HintsWindowController& Hints() {
    return *HintsWindowController::instance;
}

template <class Kind>
HintSection& Section() {
    return *Hints().window->GetBelow<Kind>(Search::All);
}

// Judged by what the window shows for the entry now chosen, not by the saved data.
template <class Kind>
bool Unlocked() {
    return Section<Kind>().informationText->object().active();
}

/// Drags the list until the row shows, and presses it.
void Choose(Player& player, std::string_view tab, const HintListEntry& row) {
    player.hands.Press(tab);
    player.session.Wait(0.5f);
    const Rect list = Ui::ScreenRect(row.object().GetAbove<ScrollList>()->object());
    // With a list 600 high centred at 300 and a row centred at 900, rise is -600 cut to -200, a
    // third of the list, so the drag stays within it. Each round measures the row anew, and after
    // 20 drags without a pressable row the route fails.
    for (int drags = 0; !Ui::CanPress(*row.button); ++drags) {
        Expect(drags < 20, row.object().name + " to come into view");
        const float reach = list.size().y / 3;
        const float rise = glm::clamp(list.center().y - Ui::ScreenRect(row.object()).center().y, -reach, reach);
        player.hands.Drag(list.center(), list.center() + Vec2(0, rise));
        player.session.Wait(1.5f);
    }
    player.hands.Press(*row.button);
    player.session.Wait(0.5f);
}

void Choose(Player& player, PuzleName name) {
    Choose(player, "hints_select_puzles", *Hints().GetPuzleInstanceByData(Hints().GetHintPuzleByName(name)));
}

void Choose(Player& player, PuzleItemName name) {
    Choose(player, "hints_select_items", *Hints().GetItemInstanceByData(Hints().GetHintPuzleItemByName(name)));
}

// Returns while the video still holds the game's time, so the caller has to wait for the unlock or
// close the video.
void StartVideo(Player& player, const HintSection& section) {
    const Button& video = section.videoButton->Require<Button>();
    player.session.Until("a loaded video", [&] { return video.IsInteractable(); });
    player.hands.Press(video.object());
    player.session.Until("the video", Time::IsHeld);
}

// Insists on a locked start, so it works once for each kind and entry.
template <class Kind>
void Unlock(Player& player) {
    const std::string name = TypeName(typeid(Kind));
    player.session.Say("unlock " + name);
    Expect(!Unlocked<Kind>(), name + " to start locked");
    StartVideo(player, Section<Kind>());
    player.session.Until(name + " to unlock", Unlocked<Kind>);
    player.session.Wait(1.5f);
}

// Has to run before the description is unlocked, or its last check would fail. The six seconds
// leave time for an unlock that should not come to show itself.
void CloseAVideoEarly(Player& player) {
    StartVideo(player, Section<Hint_Puzle_Description>());
    player.session.Wait(1.5f);
    player.session.Shot("video");
    player.hands.Press(*Scenes::FindObject("HouseCard/Close"));
    player.session.Wait(6);
    Expect(!Unlocked<Hint_Puzle_Description>(), "nothing for a video that was closed early");
}

void UnlockInTheMenu(Player& player) {
    player.hands.Press("hints_clickopen");
    Choose(player, puzzle);
    player.session.Shot("locked");
    CloseAVideoEarly(player);
    Unlock<Hint_Puzle_Description>(player);
    Unlock<Hint_Puzle_MapLocation>(player);
    Unlock<Hint_Puzle_LinkedItem>(player);
    player.session.Shot("puzzle");

    // The link itself moves the window on to the tool, so no Choose is needed before the item's
    // sections are used.
    player.hands.Press(*Section<Hint_Puzle_LinkedItem>().linkedButton);
    Expect(Hints().lastSelectedItemData->puzleItemName == itsTool, "the link to lead to the puzzle's tool");
    Expect(Unlocked<Hint_PuzleItem_LinkedPuzle>(), "the link's other end to be unlocked with it");
    Unlock<Hint_PuzleItem_MapLocation>(player);
    player.session.Shot("item");

    Choose(player, quarry);
    Unlock<Hint_PuzleItem_LinkedPuzle>(player);
    player.hands.Press("hints_clickclose");
}

// May run again after a capture, so it unlocks the radar and switches it on just where an earlier
// try has not. Unlock would fail on a radar that is unlocked already.
void FollowTheRadar(Player& player) {
    player.AwaitControl();
    player.hands.LetGo();
    player.hands.Do(Action::hints);
    Choose(player, quarry);
    if (!Hints().lastSelectedItemData->locationBoosterUnlocked) Unlock<Hint_PuzleItem_Radar>(player);
    if (!Hints().IsRadarOn(quarry)) player.hands.Press(*Section<Hint_PuzleItem_Radar>().linkedButton);
    player.session.Shot("radar switched on");
    player.hands.Press("hints_clickclose");
    player.Wait(0.5f);
    player.session.Shot("radar");

    const GameUIManager& hud = *GameUIManager::instance;
    // std::stof reads the number at the start of the text and drops what follows, so "12 m" would
    // give 12.
    const float atFirst = std::stof(hud.radarDistanceText->text());
    player.Approach(Item(quarry));
    player.Wait(0.5f);
    const float atLast = std::stof(hud.radarDistanceText->text());
    Expect(hud.radarUI->active() && atLast < 2 && atLast < atFirst, "the radar to count down to the item");
    player.Take(quarry);
    Expect(!hud.radarUI->active() && hud.alertIcon->active(), "the alert in place of the radar");
    player.Wait(0.5f);
    player.session.Shot("alert");
}

}  // namespace

void PlayHintsRoute(Flight& flight) {
    Player& player = flight.player;
    flight.game.Start();
    flight.ReachMenu();
    UnlockInTheMenu(player);

    // The tutorial keeps the hints button back until the first journey; the slingshot is at the sawmill by then.
    flight.StartRun();
    flight.Persevere([&] {
        if (GameManager::CurrentScene() == GameScene::BARRIO) PlayLinks(player, HomeLinks());
        player.Travel(GameScene::ALMACEN);
        FollowTheRadar(player);
    });

    // After a fresh start the checks below speak for what was stored, not for what was still in
    // memory.
    flight.game.Start();
    flight.ReachMenu();
    player.hands.Press("hints_clickopen");
    Choose(player, puzzle);
    Expect(
        Unlocked<Hint_Puzle_Description>() && Unlocked<Hint_Puzle_MapLocation>() && Unlocked<Hint_Puzle_LinkedItem>(),
        "the puzzle's unlocks to be kept");
    Choose(player, itsTool);
    Expect(Unlocked<Hint_PuzleItem_MapLocation>() && Unlocked<Hint_PuzleItem_LinkedPuzle>(), "the item's to be kept");
    Choose(player, quarry);
    Expect(Unlocked<Hint_PuzleItem_LinkedPuzle>() && !Unlocked<Hint_PuzleItem_MapLocation>(), "no more than those");
    Expect(!Hints().lastSelectedItemData->locationBoosterUnlocked, "the radar to have lasted for one run");
}

}  // namespace Pilot
