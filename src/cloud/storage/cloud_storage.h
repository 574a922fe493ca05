/*
 * Splits cloud storage into interfaces, which carry the events, and abstract bases, which put a
 * public coroutine in front of a protected SDK step. A derived class supplies the transfer alone;
 * the base awaits it and raises the events, so callers and hooks see the same order whatever the
 * back-end. LastDataToBeSaved is the state that the saver shares with its before-save hooks. The
 * loader is a template because its receive event carries the caller's own data type.
 */
#pragma once

#include "cloud/session/cloud_session.h"
#include "framework/save/parameter_assets.h"

/// The layer for saves in the cloud. The game has no saver or loader, so it ships idle.
namespace Zavrolen::Data::Cloud {

class ICloudStorageManager {
public:
    virtual ~ICloudStorageManager() = default;

    /// Empty without a parameter.
    virtual std::string SaveVersionParameter_Name() const = 0;
    /// Names the device's record; it needs no cloud.
    virtual const std::string& ID() const = 0;
    virtual int SaveVersion() const = 0;
    // False until the cloud's success event has come, and still false after a failed start.
    virtual bool IsInitialized() const = 0;
    virtual void MergeVersion(int version) = 0;
};

class ICloudStorageCallbacks {
public:
    virtual ~ICloudStorageCallbacks() = default;

    // Carries the new version of the save, which CloudServiceSaveDataListener writes into the
    // local data.
    Event<int> OnVersionSavedChange;
    // The signal on which SaveLoadDataIntermediaryService sends local data, provided that they
    // have changed.
    Event<> OnReadyToSaveEvent;
};

class ICloudSaver {
public:
    virtual ~ICloudSaver() = default;

    /// Saves LastDataToBeSaved, once the before-save hooks have filled it.
    virtual Task<bool> SaveData() = 0;
    // Replaces LastDataToBeSaved with the given dictionary and skips the before-save hooks.
    virtual Task<bool> SaveData(DataDictionary dictionary) = 0;
    // Writes the first record under the device's ID and leaves LastDataToBeSaved untouched.
    virtual Task<bool> SignUp() = 0;

    Event<> OnSignUpSuccessEvent;
    Event<> OnSignUpFailureEvent;
    // Raised by the SaveData without arguments, before it reads LastDataToBeSaved.
    Event<> OnCloudBeforeSaveEvent;
    Event<> OnCloudSaveSuccessEvent;
    Event<> OnCloudSaveFailureEvent;
    // Written by the before-save hooks and read right after them. It keeps its content after a
    // save, so a hook that only adds entries adds them to the last save's.
    DataDictionary LastDataToBeSaved;
    // Turned off after a successful erase by DisableCloudSaverOnEraseCloudDataConsequence.
    bool SaveDataOnExit = true;
};

template <class T>
class ICloudLoader {
public:
    virtual ~ICloudLoader() = default;

    virtual const DataDictionary& ContentDictionary() const = 0;
    virtual Task<bool> LoadData(std::string dataName) = 0;

    Event<const T&> OnReceiveDataEvent;
    // Raised after a failed load as well, with false, so a subscriber has to look at the value.
    Event<bool> OnUserDataLoaded;
};

class ICloudEraser {
public:
    virtual ~ICloudEraser() = default;
    virtual Task<bool> EraseData(std::string dataName) = 0;

    Event<> OnCloudDataEraseSuccessEvent;
    Event<> OnCloudDataEraseFailureEvent;
};

class ICloudDataPackage {
public:
    virtual ~ICloudDataPackage() = default;

    virtual int Version() const = 0;
    virtual const DataDictionary& ContentDictionary() const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
};

class CloudDataPackage : public ICloudDataPackage {
public:
    int Version() const override { return version; }
    const DataDictionary& ContentDictionary() const override { return contentDictionary; }
    bool HasKey(const std::string& key) const override;
    // The place for a derived class to fill version and contentDictionary, which start as 0 and
    // empty.
    virtual void InitializeData() = 0;

    int version = 0;

protected:
    DataDictionary contentDictionary;
};

class CloudStorageManagerBase : public Component, public ICloudStorageManager, public ICloudStorageCallbacks {
public:
    void Describe(Fields& fields) override;

    std::string SaveVersionParameter_Name() const override;
    const std::string& ID() const override;
    // Tells whether there is an ID, not whether a save is stored: nothing is looked up in the
    // cloud.
    bool UserDataExists() const { return !ID().empty(); }
    int SaveVersion() const override;
    bool IsInitialized() const override { return isInitialized_; }
    void MergeVersion(int version) override;

private:
    void OnStart() override;

    bool isInitialized_ = false;
    Ref<ICloudSaver> cloudSaver_;
    Ref<ICloudInitializer> cloudInitializer_;
    // Optional. Without it the name is empty, the version is 0 and merging does nothing.
    Asset<Local::LocalDataParameterIntAsset> localSaveVersionParameter_;
};

class CloudSaverBase : public Component, public ICloudSaver {
public:
    void Describe(Fields& fields) override;

    Task<bool> SaveData() override;
    Task<bool> SaveData(DataDictionary dictionary) override;
    Task<bool> SignUp() override;

protected:
    // Both arguments come by value, so that a coroutine which suspends here keeps its own copies
    // after the caller's are gone.
    virtual Task<bool> SaveDataSDK(DataDictionary data, std::string user) = 0;

    Ref<Utils::IZLogger> zLogger;

private:
    // Raises the save event that fits the result and hands the result back, so a caller can report
    // and return in one step.
    bool Announce(bool saved);

    Ref<ICloudStorageManager> cloudStorageManager_;
    // Chooses the flat sign-up record instead of the one wrapped in "Config".
    bool legacySignUp_ = false;
};

template <class T>
class CloudLoaderBase : public Component, public ICloudLoader<T> {
public:
    const DataDictionary& ContentDictionary() const override { return contentDictionary; }

    Task<bool> LoadData(std::string dataName) override {
        const bool loaded = co_await LoadDataSDK(std::move(dataName));
        // The base class depends on T, so its event is found only through this->.
        this->OnUserDataLoaded.Raise(loaded);
        co_return loaded;
    }

protected:
    virtual Task<bool> LoadDataSDK(std::string dataName) = 0;

    // LoadData itself does not touch it, so filling it is up to LoadDataSDK.
    DataDictionary contentDictionary;
};

class CloudEraserBase : public Component, public ICloudEraser {
public:
    void Describe(Fields& fields) override { fields.Inject(zLogger); }
    Task<bool> EraseData(std::string dataName) override;

protected:
    virtual Task<bool> EraseDataSDK(std::string dataName) = 0;

    Ref<Utils::IZLogger> zLogger;
};

/// The back-end holds no saves, so there is nothing for it to erase.
class BackendCloudEraser : public CloudEraserBase {
    Task<bool> EraseDataSDK(std::string dataName) override;
};

}  // namespace Zavrolen::Data::Cloud
