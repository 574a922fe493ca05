/*
 * Stores the unlock flags of the hint catalogues as one JSON text in the stored settings and
 * merges them back. The unlock handlers set a flag on the entry in memory and then rewrite the
 * whole text. Loading finds entries by their numeric id, so the order of the records does not
 * matter, and it can turn flags on but not off.
 */
#include <nlohmann/json.hpp>

#include "engine/storage/stored_settings.h"
#include "game/hints/hints_window_controller.h"

namespace Game {
namespace {

using Json = nlohmann::ordered_json;

/// The player can edit the file, so whatever is not of the expected kind reads as absent.
std::optional<int> IntAt(const Json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_number_integer()) return std::nullopt;
    // Read as 64 bits first, so that 5000000000 fails the range check and reads as absent instead
    // of being cut down to some other number.
    const auto value = found->get<std::int64_t>();
    return std::in_range<int>(value) ? std::optional(static_cast<int>(value)) : std::nullopt;
}

Json ListAt(const Json& saved, const char* key) {
    const auto found = saved.find(key);
    return found != saved.end() && found->is_array() ? *found : Json::array();
}

// Only a stored 1 has an effect. A flag that is already true stays true when the record says 0 or
// lacks the key.
void ReadFlag(const Json& record, const char* key, bool& flag) {
    flag = flag || IntAt(record, key) == 1;
}

}  // namespace

void HintsWindowController::SaveHintsToDisk() const {
    Json saved{{"puzles", Json::array()}, {"items", Json::array()}};
    for (const HintPuzleData& puzle : hintPuzles) {
        // Flags are written as 0 or 1 because IntAt accepts integers only; a JSON true would read
        // back as absent.
        saved["puzles"].push_back({{"id", static_cast<int>(puzle.puzleName)},
                                   {"info", int{puzle.infoUnlocked}},
                                   {"linked", int{puzle.linkedItemUnlocked}},
                                   {"location", int{puzle.locationUnlocked}}});
    }
    for (const HintPuzleItemData& item : hintPuzleItems) {
        saved["items"].push_back({{"id", static_cast<int>(item.puzleItemName)},
                                  {"linked", int{item.linkedPuzleUnlocked}},
                                  {"location", int{item.locationUnlocked}}});
    }
    StoredSettings::SetString(hintsSaveKey, saved.dump());
}

void HintsWindowController::LoadHintsFromDisk() {
    if (!StoredSettings::HasKey(hintsSaveKey)) return;
    // With exceptions turned off, text that does not parse gives a discarded value. ListAt finds
    // neither list in it, so both loops do nothing and the flags stay as they were.
    const Json saved = Json::parse(StoredSettings::GetString(hintsSaveKey), nullptr, false);

    for (const Json& record : ListAt(saved, "items")) {
        const auto id = IntAt(record, "id");
        // An id that matches no entry gives null, and the record is skipped.
        HintPuzleItemData* item = id ? GetHintPuzleItemByName(static_cast<PuzleItemName>(*id)) : nullptr;
        if (!item) continue;
        ReadFlag(record, "linked", item->linkedPuzleUnlocked);
        ReadFlag(record, "location", item->locationUnlocked);
    }
    for (const Json& record : ListAt(saved, "puzles")) {
        const auto id = IntAt(record, "id");
        if (!id) continue;
        Log::Info("Try get puzzle with ID={}", *id);
        HintPuzleData* puzle = GetHintPuzleByName(static_cast<PuzleName>(*id));
        if (!puzle) continue;
        ReadFlag(record, "info", puzle->infoUnlocked);
        ReadFlag(record, "linked", puzle->linkedItemUnlocked);
        ReadFlag(record, "location", puzle->locationUnlocked);
    }
    Log::Info("Hints Loaded from disk");
}

void HintsWindowController::OnUnlockLocationOfItem(PuzleItemName name) {
    if (auto* item = GetHintPuzleItemByName(name)) item->locationUnlocked = true;
    SaveHintsToDisk();
}

void HintsWindowController::OnUnlockPuzleItemLinkedPuzle(PuzleItemName name) {
    if (auto* item = GetHintPuzleItemByName(name)) item->linkedPuzleUnlocked = true;
    SaveHintsToDisk();
}

void HintsWindowController::OnUnlockPuzleLocation(PuzleName name) {
    if (auto* puzle = GetHintPuzleByName(name)) puzle->locationUnlocked = true;
    SaveHintsToDisk();
}

void HintsWindowController::OnUnlockPuzleDescription(PuzleName name) {
    if (auto* puzle = GetHintPuzleByName(name)) puzle->infoUnlocked = true;
    SaveHintsToDisk();
}

void HintsWindowController::OnUnlockPuzleLinkedPuzleItem(PuzleName name) {
    if (auto* puzle = GetHintPuzleByName(name)) puzle->linkedItemUnlocked = true;
    SaveHintsToDisk();
}

}  // namespace Game
