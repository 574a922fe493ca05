/*
 * Drives the hint window in a running game and reads back what it shows, unlocks and stores. The
 * tests open it with button events, choose an entry on the controller, and earn unlocks by
 * clicking a section's video button and letting the advertisement run out. Unlocks pass from the
 * controller's entries into the stored "hints_data" string, which a relaunch reads again. Other
 * tests start a run and check how the player's place, carried items and map steer the entry, radar
 * and alert.
 */
#include "ads/ads_contracts.h"
#include "engine/audio/music.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "game/game_test.h"
#include "game/hints/hint_entries.h"
#include "game/hints/hint_sections.h"
#include "game/hints/hints_window_controller.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/player/player_controller.h"
#include "game/ui/game_ui_manager.h"
#include "game/world/puzles_manager.h"

namespace Game {
namespace {

using testing::HasSubstr;
using enum PuzleItemName;

class Hints : public GameTest {
protected:
    Hints() { UseStandInMaps(); }

    static HintsWindowController& hints() { return *HintsWindowController::instance; }
    static GameUIManager& hud() { return *GameUIManager::instance; }
    static HintSection& Section(std::string_view name) { return Named(name).Require<HintSection>(); }
    static PuzleItemBehaviour& Item(PuzleItemName name) {
        return *InteractableItemsManager::instance->GetPuzleItem(name);
    }

    // The item list has to be showing before an entry is chosen, so the tab event goes between
    // opening and selecting. The half second lets the window show the entry before a test clicks
    // or reads it.
    void OpenAt(PuzleItemName item) {
        Send("hints_clickopen");
        Send("hints_select_items");
        hints().OnSelectedPuzleItem(item);
        RunFor(0.5f);
    }

    // Seven seconds outlast the advertisement, so the reward has arrived on return. A test that
    // wants no reward clicks HouseCard/Close instead.
    void Watch(std::string_view section) {
        Click(*Section(section).videoButton);
        RunFor(7);
    }
};

TEST_F(Hints, OneVideoUnlocksBothEndsOfALinkForGood) {
    BootToMenu();
    OpenAt(ALICATES);
    // In the menu the window leaves time running; within a run it stops it, as the radar test
    // checks.
    EXPECT_EQ(Time::Scale(), 1);
    Click(*Section("ItemPlace").videoButton);
    Click(Named("HouseCard/Close"));
    RunFor(2);
    EXPECT_FALSE(Section("ItemPlace").informationText->object().active());

    // Watching ItemUse sets "linked" on item 3 and, at the other end, on puzzle 5, whose own
    // "info" and "location" stay 0. The ItemPlace video accounts for "location":1 on the item.
    Watch("ItemPlace");
    Watch("ItemUse");
    EXPECT_EQ(container().Resolve<IAdsRVDisplayer>().LastDisplayedPlacement(), "HINT_UNLOCKITEM_LINKEDPUZLE");
    EXPECT_THAT(StoredSettings::GetString("hints_data"),
                testing::AllOf(testing::StartsWith(R"({"puzles":[{"id":0,"info":0,)"),
                               HasSubstr(R"({"id":5,"info":0,"linked":1,"location":0})"),
                               HasSubstr(R"({"id":3,"linked":1,"location":1})")));

    Relaunch();
    BootToMenu();
    OpenAt(ALICATES);
    EXPECT_TRUE(Named("Item_ALICATES/Star").active());
    EXPECT_THAT(Section("ItemPlace").informationText->text(), HasSubstr("Sawmill"));
    Click(*Section("ItemUse").linkedButton);
    EXPECT_EQ(hints().lastSelectedPuzleData->puzleName, PuzleName::CUT_WIRE);
    EXPECT_TRUE(Section("PuzzleItem").linkedButton->active());
    EXPECT_TRUE(Section("PuzzleAnswer").videoButton->active());
}

TEST_F(Hints, AVideoRewardsTheSectionAndEntryThatAskedWhateverIsSelectedMeanwhile) {
    BootToMenu();
    OpenAt(ALICATES);
    const Button& placeVideo = Section("ItemPlace").videoButton->Require<Button>();
    EXPECT_TRUE(placeVideo.interactable);
    Click(*Section("ItemPlace").videoButton);
    RunFor(0.1f);
    // The selection moves to ROPE while the video that ALICATES asked for still plays; the reward
    // must reach ALICATES and bring its entry back.
    hints().OnSelectedPuzleItem(ROPE);
    // The advertisement is spent: no button offers another until the next has loaded.
    EXPECT_FALSE(placeVideo.interactable);
    RunFor(7);
    EXPECT_EQ(hints().lastSelectedItemData->puzleItemName, ALICATES);
    EXPECT_TRUE(hints().GetHintPuzleItemByName(ALICATES)->locationUnlocked);
    EXPECT_FALSE(hints().GetHintPuzleItemByName(ROPE)->locationUnlocked);

    Send("hints_select_puzles");
    hints().OnSelectedPuzle(PuzleName::CUT_WIRE);
    Watch("PuzzleAnswer");
    EXPECT_TRUE(hints().GetHintPuzleByName(PuzleName::CUT_WIRE)->infoUnlocked);
    EXPECT_TRUE(Section("PuzzleAnswer").informationText->object().active());
}

TEST_F(Hints, DamagedStoredUnlocksKeepWhatCanBeRead) {
    const std::pair<const char*, bool> cases[] = {
        {"{\"puzles\":[", false},
        {"[3]", false},
        {R"({"puzles":{"id":5},"items":[7,null,{"id":"3"},{"id":444},{"id":15,"linked":"yes","location":1}]})", true}};
    // Each case is written after the relaunch and before the boot that loads it. In the third,
    // "puzles" has the wrong type and the first four items are skipped; item 15 keeps
    // "location":1, giving true, while "yes" doesn't count as an unlock, giving false.
    for (const auto& [stored, located] : cases) {
        Relaunch();
        StoredSettings::SetString("hints_data", stored);
        BootToMenu();
        const HintPuzleItemData& card = *hints().GetHintPuzleItemByName(TARJETA_IDENTIFICACION_1);
        EXPECT_EQ(card.locationUnlocked, located) << stored;
        EXPECT_FALSE(card.linkedPuzleUnlocked) << stored;
    }
}

TEST_F(Hints, TheCardsRadarLeadsToTheCardThatOpensTheDoors) {
    StartRun(GameScene::CAFETERIA);
    // Worker 4 makes card 5 the one that opens the doors, yet the hint sits under card 1, whose
    // entry serves the other cards too. Placed 7 units along z from the player, card 5 must read
    // "7.0m".
    PuzlesManager::instance->idTrabajador = 4;
    PuzleItemBehaviour& card = Item(TARJETA_IDENTIFICACION_5);
    InteractableItemsManager::instance->GetPuzleItemData(card.itemName)->sceneLocation = {.scene =
                                                                                              GameScene::CAFETERIA};
    card.transform().SetPosition(PlayerController::instance->transform().position() + Vec3(0, 0, 7));
    OpenAt(TARJETA_IDENTIFICACION_1);
    EXPECT_TRUE(Time::Scale() == 0 && Music::IsPaused());
    Watch("ItemRadar");
    Click(*Section("ItemRadar").linkedButton);
    Send("hints_clickclose");
    RunFor(1);
    EXPECT_EQ(hud().radarDistanceText->text(), "7.0m");

    // Taking card 1 doesn't end the search, even after the window has been opened and closed
    // again; taking card 5 does.
    Item(TARJETA_IDENTIFICACION_1).OnTakeItem();
    Send("hints_clickopen");
    Send("hints_clickclose");
    EXPECT_TRUE(hud().radarUI->active());
    card.OnTakeItem();
    EXPECT_FALSE(hud().radarUI->active());
    OpenAt(TARJETA_IDENTIFICACION_1);
    EXPECT_TRUE(Section("ItemRadar").warningText->object().active());
}

TEST_F(Hints, TheMapSectionFollowsAnItemThatTheRunHasPutElsewhere) {
    StartRun();
    hints().OnUnlockLocationOfItem(TIRACHINAS);
    const auto shownMap = [&] {
        OpenAt(TIRACHINAS);
        Send("hints_clickclose");
        return Section("ItemPlace").informationText->text();
    };
    EXPECT_THAT(shownMap(), HasSubstr("<b>Home"));
    TravelTo(GameScene::PARQUE);
    EXPECT_THAT(shownMap(), HasSubstr("<b>Sawmill"));
}

TEST_F(Hints, TheAlertAndTheWindowPointAtWhatThePlayerIsBusyWith) {
    StandIn(GameScene::BARRIO,
            "- {at: [8, 0, 0], layer: Volume, BoxCollider: {size: 2, trigger: true}, HintPuzleTrigger: {puzleName: "
            "PLACE_MAP}}");
    StartRun();
    const auto goTo = [&](float x) {
        PlayerController::instance->PlaceAt({x, 0, 0});
        RunFor(0.3f);
    };
    // selectedHintType tells which of the two last-selected pointers belongs to the entry now
    // shown.
    const auto opensAt = [&] {
        Send("hints_clickopen");
        Send("hints_clickclose");
        return GameManager::instance->selectedHintType == HintType::ITEM
                   ? NameOf(hints().lastSelectedItemData->puzleItemName)
                   : NameOf(hints().lastSelectedPuzleData->puzleName);
    };
    // The trigger box is 2 wide around x = 8, so it spans 7 to 9: 8 is inside and 0 is outside.
    goTo(8);
    EXPECT_TRUE(hud().alertIcon->active());
    goTo(0);
    EXPECT_FALSE(hud().alertIcon->active());

    Item(TIRACHINAS).OnTakeItem();
    EXPECT_EQ(opensAt(), "TIRACHINAS");
    // The puzzle at hand outranks the carried item; away from it, the item alone keeps the alert
    // on until it is dropped.
    goTo(8);
    EXPECT_EQ(opensAt(), "PLACE_MAP");
    goTo(0);
    EXPECT_TRUE(hud().alertIcon->active());
    Send("drop_clickbutton");
    EXPECT_FALSE(hud().alertIcon->active());

    PuzlesManager::instance->idTrabajador = 2;
    Item(TARJETA_IDENTIFICACION_1).OnTakeItem();
    EXPECT_NE(opensAt(), "TARJETA_IDENTIFICACION_1") << "another worker's card is of no use";
    Item(TARJETA_IDENTIFICACION_3).OnTakeItem();
    EXPECT_EQ(opensAt(), "TARJETA_IDENTIFICACION_1");
}

TEST_F(Hints, EveryEntryFitsItsSectionsInEveryLanguage) {
    BootToMenu();
    Send("hints_clickopen");
    const auto expectFit = [&] {
        Step();
        for (const auto& text : hints().window->GetAllBelow<Text>()) {
            EXPECT_TRUE(text->Fits()) << text->text();
            // An underscore would mean a raw key was shown instead of its translation, and {0} a
            // slot left unfilled.
            EXPECT_THAT(text->text(), testing::Not(testing::ContainsRegex("_|\\{0\\}")));
        }
    };
    for (const Language language : AllEnumerators<Language>()) {
        Localization::SetLanguage(language);
        Send("hints_select_items");
        for (HintPuzleItemData& item : hints().hintPuzleItems) {
            // Unlocking through the controller's own entries puts the information texts on show
            // without a video for each.
            item.locationUnlocked = item.linkedPuzleUnlocked = true;
            hints().OnSelectedPuzleItem(item.puzleItemName);
            expectFit();
        }
        Send("hints_select_puzles");
        for (HintPuzleData& puzle : hints().hintPuzles) {
            puzle.infoUnlocked = puzle.locationUnlocked = puzle.linkedItemUnlocked = true;
            hints().OnSelectedPuzle(puzle.puzleName);
            expectFit();
        }
    }
}

}  // namespace
}  // namespace Game
