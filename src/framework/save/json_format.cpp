#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <utility>

#include "framework/save/save_formats.h"

namespace Zavrolen::Data::Local {
namespace {

using Json = nlohmann::json;

constexpr char nameMember[] = "saveDataModuleName";
constexpr char listsMember[] = "serializedData";
constexpr char valueMember[] = "m_storedValue";

/// Null when it is absent.
const Json& Member(const Json& object, const char* name) {
    static const Json absent;
    if (!object.is_object()) throw SaveFormatError(fmt::format("expected an object around \"{}\"", name));
    const auto found = object.find(name);
    return found == object.end() ? absent : *found;
}

template <class T>
bool Holds(const Json& value) {
    if constexpr (std::same_as<T, bool>) {
        return value.is_boolean();
    } else if constexpr (std::same_as<T, std::string>) {
        return value.is_string();
    } else if constexpr (std::same_as<T, float>) {
        return value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
    } else if (value.is_number_unsigned()) {
        return std::in_range<T>(value.get<std::uint64_t>());
    } else {
        return value.is_number_integer() && std::in_range<T>(value.get<std::int64_t>());
    }
}

template <class T>
T ValueOf(const Json& object, const char* name) {
    const Json& value = Member(object, name);
    if (value.is_null()) return {};
    if (!Holds<T>(value)) throw SaveFormatError(fmt::format("\"{}\" holds the wrong kind of value", name));
    return value.get<T>();
}

/// The five lists, which have one form in both layouts. A value of the previous version becomes a root value whose
/// label is its whole key.
LocalSaveDataSerialized ReadLists(const Json& object, JsonLayout layout) {
    LocalSaveDataSerialized lists;
    LocalSaveDataSerialized::ForEachList(lists, [&]<class T>(const char* name, LocalDataList<T>& list) {
        const Json& items = Member(object, name);
        if (!items.is_null() && !items.is_array()) throw SaveFormatError(fmt::format("\"{}\" is not a list", name));
        for (const Json& item : items) {
            // No save writes it, and taken for the default it would be written over by the next save.
            if (Member(item, valueMember).is_null() && item.contains(valueMember)) {
                throw SaveFormatError(fmt::format("\"{}\" is null", valueMember));
            }
            auto value =
                std::make_shared<LocalData<T>>(ValueOf<std::string>(item, "label"), ValueOf<T>(item, valueMember));
            value->prefix = ValueOf<std::string>(item, "prefix");
            value->m_fullLabel = ValueOf<std::string>(item, "m_fullLabel");
            // The previous version's key is its prefix and label; without a prefix, its full label, as in the current
            // layout.
            const bool previous = layout == JsonLayout::PreviousVersion;
            if (value->m_fullLabel.empty() || (previous && !Member(item, "prefix").is_null())) value->FullLabel();
            if (previous) {
                value->label = value->m_fullLabel;
                value->prefix.clear();
            }
            list.push_back(std::move(value));
        }
    });
    return lists;
}

bool HasLists(const Json& object) {
    bool found = false;
    const LocalSaveDataSerialized names;
    LocalSaveDataSerialized::ForEachList(names, [&](const char* name, const auto&) { found |= object.contains(name); });
    return found;
}

Json Parse(std::string_view text) {
    // The parser keeps the last of two members of one name, and so would silently drop the first list or record.
    std::vector<std::set<std::string>> membersSoFar;
    std::optional<std::string> twice;
    const Json::parser_callback_t noMemberTwice = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) membersSoFar.emplace_back();
        if (event == Json::parse_event_t::object_end) membersSoFar.pop_back();
        if (event == Json::parse_event_t::key && !membersSoFar.back().insert(parsed.get<std::string>()).second) {
            twice = twice.value_or(parsed.get<std::string>());
        }
        return true;
    };
    Json parsed = Json::parse(text, noMemberTwice, false);
    // The parser's own message would quote the text, which after a wrong key is noise.
    if (!parsed.is_object()) throw SaveFormatError("the text is not a JSON object");
    if (twice) throw SaveFormatError(fmt::format("\"{}\" is given twice in one object", *twice));
    return parsed;
}

}  // namespace

std::string ToJson(const LocalSaveData& module, bool indented) {
    using Ordered = nlohmann::ordered_json;
    Ordered lists;
    LocalSaveDataSerialized::ForEachList(module.serializedData, [&](const char* name, const auto& list) {
        Ordered& items = lists[name] = Ordered::array();
        for (const auto& value : list) {
            Ordered item;
            item["label"] = value->label;
            item["prefix"] = value->prefix;
            item["m_fullLabel"] = value->m_fullLabel;
            item[valueMember] = value->Content();
            items.push_back(std::move(item));
        }
    });
    Ordered root;
    root[nameMember] = module.saveDataModuleName;
    root[listsMember] = std::move(lists);
    return root.dump(indented ? 4 : -1, ' ', false, Ordered::error_handler_t::replace);
}

std::shared_ptr<LocalSaveData> FromJson(std::string_view json) {
    const Json root = Parse(json);
    // Taken for an empty module, such a text would be written over.
    if (!root.contains(listsMember)) throw SaveFormatError(fmt::format("there is no \"{}\"", listsMember));
    auto module = std::make_shared<LocalSaveData>();
    module->saveDataModuleName = ValueOf<std::string>(root, nameMember);
    module->serializedData = ReadLists(Member(root, listsMember), JsonLayout::Current);
    return module;
}

JsonLayout LayoutOf(std::string_view json) {
    const Json root = Json::parse(json, nullptr, false);
    const bool current = root.contains(listsMember);
    if (current == HasLists(root)) return JsonLayout::Unclear;
    return current ? JsonLayout::Current : JsonLayout::PreviousVersion;
}

std::string LegacyDataFixer::FixData(std::string_view jsonString) const {
    const Json root = Parse(jsonString);
    if (!HasLists(root)) throw SaveFormatError("there is no list of values");

    LocalSaveData module;
    module.saveDataModuleName = "Data";
    module.serializedData = ReadLists(root, JsonLayout::PreviousVersion);
    return ToJson(module, false);
}

}  // namespace Zavrolen::Data::Local
