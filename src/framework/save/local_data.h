#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "framework/framework.h"

namespace Zavrolen::Data {

struct DataValue;
/// Values by label, nested as their groups are: what travels to and from the cloud.
using DataDictionary = std::vector<std::pair<std::string, DataValue>>;

struct DataValue : std::variant<int, bool, std::int64_t, std::string, float, DataDictionary> {
    using variant::variant;
};

/// Replaces the entry of that key, or adds one.
void Put(DataDictionary& dictionary, const std::string& key, DataValue value);

}  // namespace Zavrolen::Data

namespace Zavrolen::Data::Cloud {

class ICloudMergeable {
public:
    virtual ~ICloudMergeable() = default;
    /// Data from the cloud has arrived: read the saved values again.
    virtual void Refresh() = 0;
};

}  // namespace Zavrolen::Data::Cloud

namespace Zavrolen::Data::Local {

class LocalDataParent;

enum class MergeType { Local, Server, Greater };

/// An entry of a module's tree. On its own it holds no value and is never written.
class LocalDataBase {
public:
    explicit LocalDataBase(std::string label, const LocalDataParent* parent = nullptr);
    virtual ~LocalDataBase() = default;

    std::string GetFullLabel() const { return prefix + label; }
    const std::string& FullLabel() { return m_fullLabel = GetFullLabel(); }
    virtual void PrepareSerialization() { FullLabel(); }
    virtual void UpdateReference(DataDictionary&) const {}

    std::string label;
    std::string prefix;
    /// The key under which a stored value is found again.
    std::string m_fullLabel;
};

/// Entries by key, in the order in which they were added.
class LocalDataMap {
public:
    using Entry = std::pair<std::string, std::shared_ptr<LocalDataBase>>;

    std::shared_ptr<LocalDataBase> Find(const std::string& key) const;
    /// False when the key is taken.
    bool Add(const std::string& key, std::shared_ptr<LocalDataBase> data);

    std::size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t> positions_;
};

template <class T>
class ILocalData {
public:
    virtual ~ILocalData() = default;
    virtual void SetValue(T value, bool notify) = 0;
    virtual void Initialize(T defaultValue) = 0;
};

/// A saved int, bool, std::int64_t, std::string or float.
template <class T>
class LocalData final : public LocalDataBase, public ILocalData<T> {
public:
    LocalData(std::string label, T defaultValue, const LocalDataParent* parent = nullptr)
        : LocalDataBase(std::move(label), parent), m_storedValue(std::move(defaultValue)) {}

    const T& Content() const { return m_storedValue; }
    void Initialize(T defaultValue) override { m_storedValue = std::move(defaultValue); }
    void UpdateReference(DataDictionary& childData) const override { Put(childData, label, m_storedValue); }

    void SetValue(T value, bool notify) override {
        m_storedValue = std::move(value);
        if (notify) OnChangeValue.Raise();
    }

    void Merge(T value, bool canMerge) {
        if (mergeType == MergeType::Server || (mergeType == MergeType::Greater && canMerge))
            Initialize(std::move(value));
        OnMergeValue.Raise();
    }

    Event<> OnChangeValue;
    Event<> OnMergeValue;
    MergeType mergeType = MergeType::Greater;

private:
    T m_storedValue;
};

/// A group. It is written only as part of its values' full labels.
class LocalDataParent final : public LocalDataBase {
public:
    explicit LocalDataParent(std::string label, const LocalDataParent* parent = nullptr);

    /// Throws when the label is taken.
    void Register(std::shared_ptr<LocalDataBase> entry);
    void UpdateReference(DataDictionary& childData) const override;

    LocalDataMap localDatas;
};

template <class T>
using LocalDataList = std::vector<std::shared_ptr<LocalData<T>>>;

/// Calls back with the entry as the LocalData<T> that it is; false when it holds no value.
template <class Callback>
bool VisitValue(const std::shared_ptr<LocalDataBase>& entry, Callback&& callback) {
    const auto as = [&]<class T>(std::type_identity<T>) {
        const auto value = std::dynamic_pointer_cast<LocalData<T>>(entry);
        if (value) callback(value);
        return value != nullptr;
    };
    using std::type_identity;
    return as(type_identity<int>()) || as(type_identity<bool>()) || as(type_identity<std::int64_t>()) ||
           as(type_identity<std::string>()) || as(type_identity<float>());
}

/// The written form of a module.
class LocalSaveDataSerialized {
public:
    /// Calls back with each list's name in the file, and the list.
    template <class Self, class Callback>
    static void ForEachList(Self& self, Callback&& callback) {
        callback("serializedStoredIntData", self.serializedStoredIntData);
        callback("serializedStoredBoolData", self.serializedStoredBoolData);
        callback("serializedStoredLongData", self.serializedStoredLongData);
        callback("serializedStoredStringData", self.serializedStoredStringData);
        callback("serializedStoredFloatData", self.serializedStoredFloatData);
    }

    /// Empties the lists, but not the map.
    void Initialize();
    /// Ignores what is not a value.
    void AddSerializedData(const std::shared_ptr<LocalDataBase>& entry);
    /// Rebuilds the map from the lists. Of two entries with one full label the first wins.
    void LoadStoredSerializedData();
    bool ContainsSerializedData(const std::string& fullLabel) const;

    /// What was read from storage, by full label. No live value is among them.
    LocalDataMap storedDataFromDeserialization;

    LocalDataList<int> serializedStoredIntData;
    LocalDataList<bool> serializedStoredBoolData;
    LocalDataList<std::int64_t> serializedStoredLongData;
    LocalDataList<std::string> serializedStoredStringData;
    LocalDataList<float> serializedStoredFloatData;
};

struct LocalSaveDataStructureBase {
    /// The root level of the live tree.
    LocalDataMap storedData;
};

/// A module: what a back-end keeps as one file or one stored setting.
struct LocalSaveData : LocalSaveDataStructureBase {
    void Describe(Fields& fields);
    bool HasSerializedData(const std::string& fullLabel) const {
        return serializedData.ContainsSerializedData(fullLabel);
    }

    std::string saveDataModuleName;
    LocalSaveDataSerialized serializedData;
};

}  // namespace Zavrolen::Data::Local
