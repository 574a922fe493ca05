#include "framework/save/local_data.h"

namespace Zavrolen::Data {

void Put(DataDictionary& dictionary, const std::string& key, DataValue value) {
    const auto found = std::ranges::find(dictionary, key, &DataDictionary::value_type::first);
    if (found == dictionary.end()) {
        dictionary.emplace_back(key, std::move(value));
    } else {
        found->second = std::move(value);
    }
}

}  // namespace Zavrolen::Data

namespace Zavrolen::Data::Local {

LocalDataBase::LocalDataBase(std::string label, const LocalDataParent* parent)
    : label(std::move(label)), prefix(parent ? parent->GetFullLabel() + "_" : ""), m_fullLabel(GetFullLabel()) {}

std::shared_ptr<LocalDataBase> LocalDataMap::Find(const std::string& key) const {
    const auto found = positions_.find(key);
    return found == positions_.end() ? nullptr : entries_[found->second].second;
}

bool LocalDataMap::Add(const std::string& key, std::shared_ptr<LocalDataBase> data) {
    if (!positions_.emplace(key, entries_.size()).second) return false;
    entries_.emplace_back(key, std::move(data));
    return true;
}

LocalDataParent::LocalDataParent(std::string label, const LocalDataParent* parent) : LocalDataBase(std::move(label)) {
    // Without the "_" that a value gets: saved files carry labels built this way.
    if (parent) prefix = parent->GetFullLabel();
    FullLabel();
}

void LocalDataParent::Register(std::shared_ptr<LocalDataBase> entry) {
    if (!localDatas.Add(entry->label, entry)) {
        throw std::invalid_argument(fmt::format("The group <{}> already holds <{}>", label, entry->label));
    }
}

void LocalDataParent::UpdateReference(DataDictionary& childData) const {
    DataDictionary nested;
    for (const auto& [key, entry] : localDatas) entry->UpdateReference(nested);
    Put(childData, label, std::move(nested));
}

void LocalSaveDataSerialized::Initialize() {
    ForEachList(*this, [](const char*, auto& list) { list.clear(); });
}

void LocalSaveDataSerialized::AddSerializedData(const std::shared_ptr<LocalDataBase>& entry) {
    ForEachList(*this, [&]<class T>(const char*, LocalDataList<T>& list) {
        if (auto value = std::dynamic_pointer_cast<LocalData<T>>(entry)) list.push_back(std::move(value));
    });
}

void LocalSaveDataSerialized::LoadStoredSerializedData() {
    storedDataFromDeserialization = {};
    ForEachList(*this, [this](const char*, const auto& list) {
        for (const auto& value : list) {
            if (storedDataFromDeserialization.Add(value->m_fullLabel, value)) continue;
            Log::Warning("The save data holds <{}> more than once; the first is used.", value->m_fullLabel);
        }
    });
}

bool LocalSaveDataSerialized::ContainsSerializedData(const std::string& fullLabel) const {
    return storedDataFromDeserialization.Find(fullLabel) != nullptr;
}

void LocalSaveData::Describe(Fields& fields) {
    fields.Required("saveDataModuleName", saveDataModuleName);
    fields.Expect(saveDataModuleName.find_first_of("/.") == std::string::npos, "saveDataModuleName",
                  "a plain name, without a folder or an extension");
}

}  // namespace Zavrolen::Data::Local
