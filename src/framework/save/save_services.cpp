/*
 * Runs the fixed sequences of initializing, loading, saving, merging and erasing, each a base
 * method that raises its events around a step supplied by a derived class. The single-module
 * services carry out that step for every module in the manager's SaveDatas, calling the reader,
 * writer or remover with the module's name. Merging instead walks a dictionary and converts each
 * value to the type its entry already has. The order of events and steps is part of the contract,
 * since listeners act on the state they find at that moment.
 */
#include "framework/save/save_services.h"

#include <strings.h>

#include <charconv>

namespace Zavrolen::Data::Local {
namespace {

[[noreturn]] void ThrowMismatch(const std::string& key) {
    throw std::invalid_argument(fmt::format("The value to merge into <{}> is of another kind", key));
}

// Accepts only text that is wholly a value. "TRUE" gives true but "1" is no bool; "12" gives 12,
// while "12abc" stops short of the end and " 12" fails at once, because from_chars skips no
// leading space.
template <class T>
std::optional<T> FromText(const std::string& text) {
    if constexpr (std::same_as<T, bool>) {
        if (strcasecmp(text.c_str(), "true") == 0) return true;
        if (strcasecmp(text.c_str(), "false") == 0) return false;
    } else {
        T value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size()) return value;
    }
    return std::nullopt;
}

/// Nothing when the value does not fit.
template <class T, class From>
std::optional<T> Convert(const From& value) {
    if constexpr (std::same_as<T, From>) {
        return value;
    } else if constexpr (std::same_as<From, DataDictionary>) {
        return std::nullopt;
    } else if constexpr (std::same_as<From, std::string>) {
        return FromText<T>(value);
    } else if constexpr (std::same_as<T, std::string> && std::same_as<From, bool>) {
        // FromText ignores case, so this text converts back to the same bool.
        return value ? "True" : "False";
    } else if constexpr (std::same_as<T, std::string>) {
        return fmt::to_string(value);
    } else if constexpr (std::same_as<T, bool> || std::same_as<T, float>) {
        return static_cast<T>(value);
    } else {
        // Rounds before the range check, so a fraction never blocks a conversion: 2.5 becomes 2
        // under the default rounding mode, which takes halves to the even neighbour. For an int
        // target 3000000000 is above the maximum and gives nothing. NaN fails both comparisons and
        // gives nothing too.
        const long double whole = std::nearbyint(static_cast<long double>(value));
        const bool fits = whole >= std::numeric_limits<T>::min() && whole <= std::numeric_limits<T>::max();
        return fits ? std::optional(static_cast<T>(whole)) : std::nullopt;
    }
}

// Recurses into groups, so a nested dictionary must mirror the nesting of the entries. A plain
// value for a group, or a dictionary for a plain entry, throws. The throw undoes nothing: entries
// visited before it have already been merged.
void MergeData(const std::string& key, const DataValue& value, const LocalDataMap& container) {
    const std::shared_ptr<LocalDataBase> entry = container.Find(key);
    if (const auto* group = dynamic_cast<LocalDataParent*>(entry.get())) {
        const auto* nested = std::get_if<DataDictionary>(&value);
        if (!nested) ThrowMismatch(key);
        for (const auto& [childKey, child] : *nested) MergeData(childKey, child, group->localDatas);
        return;
    }
    VisitValue(entry, [&]<class T>(const std::shared_ptr<LocalData<T>>& target) {
        const std::optional<T> converted = std::visit([](const auto& held) { return Convert<T>(held); }, value);
        if (!converted) ThrowMismatch(key);
        target->Merge(*converted, true);
    });
}

}  // namespace

void LocalDataInitializerBase::Initialization() {
    OnInitializeEvent.Raise();
    // Set between the event and the step: handlers of OnInitializeEvent still see Initialized() as
    // false, while Initialize and the handlers of OnAfterInitializeEvent see it as true.
    m_initialized = true;
    Initialize();
    OnAfterInitializeEvent.Raise();
}

void InitializeLocalDataOnStart::OnStart() {
    Log::Info("(1) Initialize Local Data!");
    localDataInitializer_->Initialization();
}

void LocalDataLoaderBase::Describe(Fields& fields) {
    fields.Inject(zLogger);
    fields.Inject(dataIOReader);
}

void LocalDataLoaderBase::LoadLocalData() {
    // The assignment sets loading_ and yields the reference that the guard keeps. Its destructor
    // clears the flag even when a reader or a handler throws, so IsLoading() covers the whole
    // call, events included.
    struct Loading {
        bool& flag;
        ~Loading() { flag = false; }
    } const loading{loading_ = true};

    zLogger->LogWithTitle(logTitle, "Load data");
    OnBeforeLoadEvent.Raise();
    Load();
    OnLoadEvent.Raise();
    OnAfterLoadEvent.Raise();
}

void SingleModuleLocalDataLoader::Load() {
    for (std::shared_ptr<LocalSaveData>& module : localDataModuleManager->SaveDatas) {
        std::shared_ptr<LocalSaveData> read = dataIOReader->Load(module->saveDataModuleName);
        // Nothing readable is stored under this name, so the module in memory stays as it is.
        if (!read) continue;
        // Listeners register only once. Left in the old module, their values would never be saved again.
        if (loadedBefore_) read->storedData = module->storedData;
        module = std::move(read);
    }
    // Set even when nothing was read, since it marks that a load has been run and not that one
    // succeeded.
    loadedBefore_ = true;
}

void LocalDataSaverBase::Describe(Fields& fields) {
    fields("forceSaveOnDisable", forceSaveOnDisable_);
    fields.Inject(zLogger);
    fields.Inject(localDataWriter);
}

void LocalDataSaverBase::OnCreate() {
    localDataWriter->OnIsDirty.Subscribe(this, &LocalDataSaverBase::DoOnDirty);
}

void LocalDataSaverBase::OnDisable() {
    // Unsubscribes before the closing save, so that save no longer updates IsDirty through
    // DoOnDirty.
    if (localDataWriter) localDataWriter->OnIsDirty.Unsubscribe(this);
    if (canSave_ && forceSaveOnDisable_) SaveLocalData();
}

void LocalDataSaverBase::SaveLocalData() {
    zLogger->LogWithTitle(logTitle, "Save data");
    OnBeforeSaveEvent.Raise();
    OnSaveEvent.Raise();
    Save();
}

void SingleModuleLocalDataSaver::Save() {
    for (const auto& module : localDataModuleManager->SaveDatas)
        localDataWriter->Save(*module, module->saveDataModuleName);
}

void LocalDataMergerBase::MergeLocalData(const DataDictionary& data) {
    zLogger->LogWithTitle(logTitle, "Load data");
    OnBeforeMergeEvent.Raise();
    OnMergeEvent.Raise();
    Merge(data);
}

DataDictionary LocalDataMergerBase::DictionaryOf(const LocalSaveData& module) {
    zLogger->LogWithTitle("CLOUD", "Refresh persistent data parameters", Utils::LoggerColor::GREEN);
    DataDictionary dictionary;
    for (const auto& [label, entry] : module.storedData) entry->UpdateReference(dictionary);
    return dictionary;
}

DataDictionary SingleModuleLocalDataMerger::UpdateLocalDataParametersAndGetDictionary() {
    return DictionaryOf(localDataModuleManager->CurrentSaveData());
}

void SingleModuleLocalDataMerger::Merge(const DataDictionary& data) {
    for (const auto& module : localDataModuleManager->SaveDatas) {
        for (const auto& [key, value] : data) {
            // Decided for each module and each top-level key. A key with a live entry is merged
            // there; otherwise the value goes to the data kept from deserialization. The same
            // dictionary is offered to every module, so a key present in two of them is merged
            // into both.
            const bool live = module->storedData.Find(key) != nullptr;
            MergeData(key, value, live ? module->storedData : module->serializedData.storedDataFromDeserialization);
        }
    }
}

bool LocalDataEraserBase::EraseLocalData() {
    OnErase.Raise();
    Erase();
    return false;
}

void SingleModuleLocalDataEraser::Erase() {
    for (const auto& module : localDataModuleManager->SaveDatas) dataManager->Erase(module->saveDataModuleName);
}

}  // namespace Zavrolen::Data::Local
