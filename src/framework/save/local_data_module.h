#pragma once

#include "framework/save/local_data.h"

namespace Zavrolen::Data::Local {

/// Declares saved values. Each lookup gives the entry of that label in the first module, making it if need be, or
/// null when an entry of another kind holds the label.
class ILocalDataModuleManager {
public:
    virtual ~ILocalDataModuleManager() = default;

    virtual std::shared_ptr<LocalDataBase> GetData(const std::string& label, LocalDataParent* parent) = 0;
    virtual std::shared_ptr<LocalDataParent> GetParentData(const std::string& label, LocalDataParent* parent) = 0;

    /// A new value starts from what is stored under its full label, or else from the default.
    template <class T>
    std::shared_ptr<LocalData<T>> GetData(const std::string& label, T defaultValue, LocalDataParent* parent) {
        auto made = std::make_shared<LocalData<T>>(label, std::move(defaultValue), parent);
        const auto stored = CurrentSaveData().serializedData.storedDataFromDeserialization.Find(made->FullLabel());
        if (const auto* value = dynamic_cast<LocalData<T>*>(stored.get())) made->Initialize(value->Content());
        return std::dynamic_pointer_cast<LocalData<T>>(FindOrAdd(made, parent));
    }

    LocalSaveData& CurrentSaveData() const { return *SaveDatas.at(0); }

    std::vector<std::shared_ptr<LocalSaveData>> SaveDatas;

protected:
    virtual std::shared_ptr<LocalDataBase> FindOrAdd(std::shared_ptr<LocalDataBase> entry, LocalDataParent* parent) = 0;
};

/// Names one module, on or below the module manager's object.
class LocalSaveDataContainer : public Component {
public:
    void Describe(Fields& fields) override { fields.Required("localSaveData", *localSaveData); }

    const std::shared_ptr<LocalSaveData> localSaveData = std::make_shared<LocalSaveData>();
};

class LocalDataModule : public Component, public ILocalDataModuleManager {
public:
    using ILocalDataModuleManager::GetData;

    std::shared_ptr<LocalDataBase> GetData(const std::string& label, LocalDataParent* parent) override;
    std::shared_ptr<LocalDataParent> GetParentData(const std::string& label, LocalDataParent* parent) override;
    void RegisterData(const std::shared_ptr<LocalDataBase>& entry);

private:
    void OnCreate() override;
    std::shared_ptr<LocalDataBase> FindOrAdd(std::shared_ptr<LocalDataBase> entry, LocalDataParent* parent) override;
};

class ILocalDataSerializer {
public:
    virtual ~ILocalDataSerializer() = default;

    /// Flattens the live tree into the lists, followed by the stored values that nobody has asked for.
    virtual void SerializeData(const LocalDataMap& storedData, LocalSaveDataSerialized& serializedData) = 0;
    /// Indexes the lists by full label.
    virtual void DeserializeData(LocalSaveDataSerialized& serializedData) = 0;

    Event<> OnBeforeSerialize;
    Event<> OnSerialize;
    Event<> OnBeforeDeserialize;
    Event<> OnDeserialize;
};

class LocalDataSerializer : public Component, public ILocalDataSerializer {
public:
    void SerializeData(const LocalDataMap& storedData, LocalSaveDataSerialized& serializedData) override;
    void DeserializeData(LocalSaveDataSerialized& serializedData) override;
};

}  // namespace Zavrolen::Data::Local
