#include "framework/save/local_data_module.h"

#include <set>

namespace Zavrolen::Data::Local {
namespace {

/// For groups and bare entries, a parent without a label stands for the root.
LocalDataParent* Named(LocalDataParent* parent) {
    return parent && !parent->label.empty() ? parent : nullptr;
}

void Flatten(const LocalDataMap& level, LocalSaveDataSerialized& serializedData, std::set<std::string>& written) {
    for (const auto& [label, entry] : level) {
        if (const auto* group = dynamic_cast<LocalDataParent*>(entry.get())) {
            Flatten(group->localDatas, serializedData, written);
            continue;
        }
        entry->PrepareSerialization();
        VisitValue(entry, [&](const auto& value) {
            serializedData.AddSerializedData(value);
            written.insert(value->m_fullLabel);
        });
    }
}

}  // namespace

void LocalDataModule::OnCreate() {
    SaveDatas.clear();
    for (const auto& container : object().GetAllBelow<LocalSaveDataContainer>()) {
        SaveDatas.push_back(container->localSaveData);
    }
    Log::Info("Local Data Module initialized");
}

std::shared_ptr<LocalDataBase> LocalDataModule::GetData(const std::string& label, LocalDataParent* parent) {
    return FindOrAdd(std::make_shared<LocalDataBase>(label, Named(parent)), Named(parent));
}

std::shared_ptr<LocalDataParent> LocalDataModule::GetParentData(const std::string& label, LocalDataParent* parent) {
    const auto found = FindOrAdd(std::make_shared<LocalDataParent>(label, Named(parent)), Named(parent));
    return std::dynamic_pointer_cast<LocalDataParent>(found);
}

std::shared_ptr<LocalDataBase> LocalDataModule::FindOrAdd(std::shared_ptr<LocalDataBase> entry,
                                                          LocalDataParent* parent) {
    if (auto existing = (parent ? parent->localDatas : CurrentSaveData().storedData).Find(entry->label))
        return existing;
    if (parent) {
        parent->Register(entry);
    } else {
        RegisterData(entry);
    }
    return entry;
}

void LocalDataModule::RegisterData(const std::shared_ptr<LocalDataBase>& entry) {
    LocalDataMap& root = CurrentSaveData().storedData;
    if (root.Find(entry->label)) {
        Log::Error("Label <{}> is already in use", entry->label);
        return;
    }
    Log::Info("Registrar dato {0}, prefix = {1} / {2}", entry->FullLabel(), entry->prefix, root.size());
    root.Add(entry->label, entry);
}

void LocalDataSerializer::SerializeData(const LocalDataMap& storedData, LocalSaveDataSerialized& serializedData) {
    Log::Info("serialize data before save");
    OnBeforeSerialize.Raise();
    serializedData.Initialize();

    std::set<std::string> written;
    Flatten(storedData, serializedData, written);
    // What nobody has asked for in this run is still the player's.
    for (const auto& [fullLabel, stored] : serializedData.storedDataFromDeserialization) {
        if (!written.contains(fullLabel)) serializedData.AddSerializedData(stored);
    }
    OnSerialize.Raise();
}

void LocalDataSerializer::DeserializeData(LocalSaveDataSerialized& serializedData) {
    Log::Info("deserialize data start on Load");
    OnBeforeDeserialize.Raise();
    serializedData.LoadStoredSerializedData();
    OnDeserialize.Raise();
}

}  // namespace Zavrolen::Data::Local
