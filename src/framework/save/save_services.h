/*
 * Declares the save services in three layers: an interface with the events others subscribe to, a
 * component base that fixes the order of events and work, and a single-module class that does the
 * work. Callers use the interface's public method, which reaches the protected step through a
 * virtual call. WithModules slips the module manager in between base and final class, so the
 * services share the same kind of access to the modules. A new variant overrides the step and
 * inherits the event order.
 */
#pragma once

#include "framework/save/local_data_module.h"
#include "framework/save/storage_back_ends.h"
#include "framework/utils/logger.h"

/// The services that take the save data through its life. Each runs to its end within the call.
namespace Zavrolen::Data::Local {

inline constexpr char logTitle[] = "LOCAL SAVE";

class ILocalDataInitializer {
public:
    virtual ~ILocalDataInitializer() = default;
    virtual bool Initialized() const = 0;
    virtual void Initialization() = 0;

    Event<> OnInitializeEvent;
    Event<> OnAfterInitializeEvent;
};

class ILocalDataLoader {
public:
    virtual ~ILocalDataLoader() = default;
    virtual void LoadLocalData() = 0;
    // True from before OnBeforeLoadEvent until LoadLocalData returns or throws, so a handler of
    // any load event sees true.
    virtual bool IsLoading() const = 0;

    Event<> OnBeforeLoadEvent;
    Event<> OnLoadEvent;
    Event<> OnAfterLoadEvent;
};

class ILocalDataSaver {
public:
    virtual ~ILocalDataSaver() = default;
    virtual void SaveLocalData() = 0;

    /// Whether the last save differed from the one before.
    bool IsDirty = false;
    Event<> OnBeforeSaveEvent;
    /// After the values have been gathered and before they are written, so a change made here is saved.
    Event<> OnSaveEvent;
};

class ILocalDataMerger {
public:
    virtual ~ILocalDataMerger() = default;
    /// Keys that match nothing are ignored; a value that cannot be converted throws.
    virtual void MergeLocalData(const DataDictionary& data) = 0;
    // In SingleModuleLocalDataMerger this gathers the current module only, whereas MergeLocalData
    // goes through all of them.
    virtual DataDictionary UpdateLocalDataParametersAndGetDictionary() = 0;

    Event<> OnBeforeMergeEvent;
    Event<> OnMergeEvent;
};

class ILocalDataEraser {
public:
    virtual ~ILocalDataEraser() = default;
    /// Removes storage only: the values stay in memory. The result is always false.
    virtual bool EraseLocalData() = 0;

    Event<> OnErase;
};

class LocalDataInitializerBase : public Component, public ILocalDataInitializer {
public:
    // Turns true before Initialize() runs, so it does not mean that the initialization has
    // finished; OnAfterInitializeEvent marks that point.
    bool Initialized() const override { return m_initialized; }
    void Initialization() override;

protected:
    virtual void Initialize() = 0;

private:
    bool m_initialized = false;
};

// Lets the event sequence run where there is nothing to prepare: both events are still raised and
// Initialized() still becomes true.
class DummyLocalDataInitializer : public LocalDataInitializerBase {
    void Initialize() override {}
};

class InitializeLocalDataOnStart : public Component {
public:
    // Required, because OnStart calls through the reference without a check.
    void Describe(Fields& fields) override { fields.Required("localDataInitializer", localDataInitializer_); }

private:
    void OnStart() override;

    Ref<LocalDataInitializerBase> localDataInitializer_;
};

class LocalDataLoaderBase : public Component, public ILocalDataLoader {
public:
    void Describe(Fields& fields) override;
    void LoadLocalData() override;
    bool IsLoading() const override { return loading_; }

protected:
    virtual void Load() = 0;

    Ref<Utils::IZLogger> zLogger;
    Ref<IO::ILocalDataIOReader> dataIOReader;

private:
    bool loading_ = false;
};

class LocalDataSaverBase : public Component, public ILocalDataSaver {
public:
    void Describe(Fields& fields) override;
    void SaveLocalData() override;
    /// Whether being disabled may save.
    void SetServiceState(bool state) { canSave_ = state; }

protected:
    virtual void Save() = 0;
    // Receives what the writer reports through OnIsDirty. An override that does not call this one
    // leaves IsDirty untouched.
    virtual void DoOnDirty(bool isDirty) { IsDirty = isDirty; }
    void OnCreate() override;
    void OnDisable() override;

    Ref<Utils::IZLogger> zLogger;
    Ref<IO::ILocalDataIOWriter> localDataWriter;

private:
    // Must be true together with canSave_ for OnDisable to save. Neither flag affects a direct
    // call of SaveLocalData.
    bool forceSaveOnDisable_ = true;
    // Starts as false, so being disabled saves nothing until SetServiceState(true) has been
    // called.
    bool canSave_ = false;
};

class LocalDataMergerBase : public Component, public ILocalDataMerger {
public:
    void Describe(Fields& fields) override { fields.Inject(zLogger); }
    void MergeLocalData(const DataDictionary& data) override;

protected:
    virtual void Merge(const DataDictionary& data) = 0;
    // Each live entry of the module writes itself into the dictionary through UpdateReference;
    // values held only in the deserialized data are not included.
    DataDictionary DictionaryOf(const LocalSaveData& module);

    Ref<Utils::IZLogger> zLogger;
};

class LocalDataEraserBase : public Component, public ILocalDataEraser {
public:
    void Describe(Fields& fields) override { fields.Inject(dataManager); }
    bool EraseLocalData() override;

protected:
    virtual void Erase() = 0;

    Ref<IO::ILocalDataIORemover> dataManager;
};

/// Adds the module manager to a component's injections.
template <class Base>
class WithModules : public Base {
public:
    // The base comes first and must be called, or its logger and storage back end would not be
    // injected.
    void Describe(Fields& fields) override {
        Base::Describe(fields);
        fields.Inject(localDataModuleManager);
    }

protected:
    Ref<ILocalDataModuleManager> localDataModuleManager;
};

class SingleModuleLocalDataLoader : public WithModules<LocalDataLoaderBase> {
    void Load() override;

    // On the first load the module that was read is taken over whole. On later ones it receives
    // the old module's storedData, because that map holds the entries the listeners registered.
    bool loadedBefore_ = false;
};

class SingleModuleLocalDataSaver : public WithModules<LocalDataSaverBase> {
    void Save() override;
};

class SingleModuleLocalDataMerger : public WithModules<LocalDataMergerBase> {
public:
    DataDictionary UpdateLocalDataParametersAndGetDictionary() override;

private:
    void Merge(const DataDictionary& data) override;
};

class SingleModuleLocalDataEraser : public WithModules<LocalDataEraserBase> {
    void Erase() override;
};

}  // namespace Zavrolen::Data::Local
