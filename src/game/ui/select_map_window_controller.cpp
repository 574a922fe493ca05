/*
 * Runs the route map: it marks the place where the van stands and turns a click on another place
 * into a journey there. The list mapDataItems ties a GameScene to its item and its two icons, and
 * lookups search it by scene or by item. An item goes back to the window through its instance to
 * fetch an icon, so the window has to be created before an item is marked. ClickedMapItem judges a
 * click, hands the chosen scene to GamePlayController and tells its caller whether the window
 * closed.
 */
#include "game/ui/select_map_window_controller.h"

#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/player/player_controller.h"
#include "game/ui/messages_manager.h"

namespace Game {
namespace {

constexpr float needKeyToastSeconds = 10;

}  // namespace

void MapSelectionItemBehaviour::Describe(Fields& fields) {
    fields.Required("button", button);
    fields.Required("locationName", locationName);
    fields.Required("icon", icon);
}

// Switching the button off is what keeps the current place from being chosen. The item needs a
// record in mapDataItems, since the icon lookup throws without one.
void MapSelectionItemBehaviour::Mark(bool selected) {
    const SelectMapWindowController& window = *SelectMapWindowController::instance;
    button->SetActive(!selected);
    icon->sprite = selected ? window.GetSelectedSprite(*this) : window.GetNotSelectedSprite(*this);
    icon->shadow.enabled = selected;
    locationName->object().parent()->Require<UiImage>().SetEnabled(selected);
    locationName->color = selected ? Color::black : Color::white;
}

void MapData::Describe(Fields& fields) {
    fields.Required("nameKey", nameKey);
    fields("descriptionKey", descriptionKey);
    fields.Required("scene", scene);
    fields("item", item);
    fields("selectedIcon", selectedIcon);
    fields("notSelectedIcon", notSelectedIcon);
}

void SelectMapWindowController::Describe(Fields& fields) {
    WindowController::Describe(fields);
    fields("mapDataItems", mapDataItems);
    fields.Required("lifesCountText", lifesCountText);
}

void SelectMapWindowController::OnCreate() {
    // Has to come first: it sets instance, which UnSelect reads through Mark in the loop below.
    WindowController::OnCreate();
    if (mapDataItems.empty()) Log::Error("No hay items en la lista de mapas...");
    for (const MapData& map : mapDataItems) {
        if (map.item) {
            map.item->UnSelect();
        } else {
            Log::Error("Hay algun mapa sin referencia del item");
        }
    }
}

void SelectMapWindowController::ShowWindow() {
    WindowController::ShowWindow();
    lifesCountText->SetText(std::to_string(GameManager::instance->currentLifes()));
    for (const MapData& map : mapDataItems) {
        // The marks are worked out again at each opening, so they follow a change of scene.
        if (map.scene == GameManager::CurrentScene()) {
            map.item->OnSelect();
        } else {
            map.item->UnSelect();
        }
    }
}

// A null object, or one without a MapSelectionItemBehaviour, is logged and closes the window, so
// it also gives true.
bool SelectMapWindowController::ClickedMapItem(SceneObject* clicked) {
    const auto* item = clicked ? clicked->Get<MapSelectionItemBehaviour>() : nullptr;
    if (!item) {
        Log::Error("{}", clicked ? "El item no es un botón de map item" : "El item es null");
        CloseWindow();
        return true;
    }

    // BARRIO is the one place with a condition. Without LLAVES_REPUESTO a toast is asked for, for
    // 10 seconds, and the map stays open. With it the game is completed first, and then the
    // selection goes on as for other places.
    if (RecordOf(*item).scene == GameScene::BARRIO) {
        if (!PlayerCarries(PuzleItemName::LLAVES_REPUESTO)) {
            MessagesManager::instance->ShowLocalizedMessage("message_needcagekey", needKeyToastSeconds);
            return false;
        }
        GameManager::instance->OnCompleteGame();
    }
    OnSelectItem(*item);
    CloseWindow();
    return true;
}

void SelectMapWindowController::OnSelectItem(const MapSelectionItemBehaviour& item) {
    OnSelectItem(RecordOf(item));
}

void SelectMapWindowController::OnSelectItem(const MapData& map) {
    GamePlayController::instance->OnNewLocationSelected(map.scene);
}

const MapData* SelectMapWindowController::GetMapData(int buildIndex) const {
    return GetMapData(GameManager::GetScene(buildIndex));
}

// Gives the first record with that scene, or null if there is none. The pointer leads into
// mapDataItems, so it must not be kept over a change to that list.
const MapData* SelectMapWindowController::GetMapData(GameScene scene) const {
    const auto found = std::ranges::find(mapDataItems, scene, &MapData::scene);
    return found == mapDataItems.end() ? nullptr : &*found;
}

// Matches the component by address, not by scene. An item outside the list is a setup error and
// throws, where GetMapData would give null.
const MapData& SelectMapWindowController::RecordOf(const MapSelectionItemBehaviour& item) const {
    const auto found = std::ranges::find_if(mapDataItems, [&](const MapData& map) { return map.item == &item; });
    if (found == mapDataItems.end()) throw std::logic_error(item.DebugName() + " is not in the list of maps");
    return *found;
}

Sprite SelectMapWindowController::GetSelectedSprite(const MapSelectionItemBehaviour& item) const {
    return RecordOf(item).selectedIcon;
}

Sprite SelectMapWindowController::GetNotSelectedSprite(const MapSelectionItemBehaviour& item) const {
    return RecordOf(item).notSelectedIcon;
}

}  // namespace Game
