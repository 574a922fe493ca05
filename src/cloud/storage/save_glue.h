/*
 * Turns the events of the cloud services into virtual methods. Each hook base subscribes in
 * OnCreate and calls one pure virtual method whenever its event is raised, so a derived class
 * writes only the reaction. Hooks on the saver get it injected through CloudSaverHook, the others
 * take their service from Utils::Hook. A derived class that overrides Describe or OnCreate has to
 * call the base's, or the service or the subscription is missing.
 */
#pragma once

#include "cloud/remote_config/remote_config.h"
#include "cloud/storage/cloud_storage.h"
#include "framework/save/save_services.h"

namespace Engine {
class Button;
}

/// What connects the cloud's saver, loader and eraser to the local save data.
namespace Zavrolen::Data::Cloud {

/// The base of the hooks on the cloud saver's events.
class CloudSaverHook : public Component {
public:
    void Describe(Fields& fields) override { fields.Inject(cloudSaver); }

protected:
    // Open to derived classes because the before-save hooks write into its LastDataToBeSaved.
    Ref<ICloudSaver> cloudSaver;
};

class OnCloudSignedUpSuccess : public CloudSaverHook {
    virtual void CloudSignUpSuccess() = 0;
    void OnCreate() override {
        // The lambda calls the method through the object, so the derived override runs even though
        // the base made the subscription.
        cloudSaver->OnSignUpSuccessEvent.Subscribe(this, [this] { CloudSignUpSuccess(); });
    }
};

// A failed sign-up raises this event first and the general save failure right after it.
class OnCloudSignedUpFailure : public CloudSaverHook {
    virtual void CloudSignUpFailure() = 0;
    void OnCreate() override {
        cloudSaver->OnSignUpFailureEvent.Subscribe(this, [this] { CloudSignUpFailure(); });
    }
};

// Runs for a SaveData without arguments. Sign-ups and saves of a given dictionary pass it by.
class OnBeforeSaveCloudData : public CloudSaverHook {
    virtual void BeforeSaveCloudData() = 0;
    void OnCreate() override {
        cloudSaver->OnCloudBeforeSaveEvent.Subscribe(this, [this] { BeforeSaveCloudData(); });
    }
};

// Runs after a successful sign-up too, because SignUp announces its result as a save.
class OnSaveCloudData : public CloudSaverHook {
    virtual void DOOnSaveCloudData() = 0;
    void OnCreate() override {
        cloudSaver->OnCloudSaveSuccessEvent.Subscribe(this, [this] { DOOnSaveCloudData(); });
    }
};

class OnBeforeCloudSignOut : public Utils::Hook<ICloudAuthenticator> {
    // Returns nothing that could be awaited, so work that outlasts the call does not hold up the
    // sign-out.
    virtual void BeforeSignOut() = 0;
    void OnCreate() override {
        service->OnBeforeSignOutEvent.Subscribe(this, [this] { BeforeSignOut(); });
    }
};

class OnEraseCloudDataConsequence : public Utils::Hook<ICloudEraser> {
    // Called from within EraseData, before the code that awaits the erase goes on.
    virtual void DoOnEraseCloudData() = 0;
    void OnCreate() override {
        service->OnCloudDataEraseSuccessEvent.Subscribe(this, [this] { DoOnEraseCloudData(); });
    }
};

template <class T>
class OnReceiveCloudData : public Utils::Hook<ICloudLoader<T>> {
    // Takes the data by value although the event hands over a reference, so a reaction that
    // suspends keeps its own copy.
    virtual Task<> OnReceiveData(T data) = 0;
    void OnCreate() override { this->service->OnReceiveDataEvent.Subscribe(this, &OnReceiveCloudData::OnReceiveData); }
};

/// Adds a remote value to every cloud save. It has to come after the refresh, which replaces the whole dictionary.
template <class T>
class AddParameterToCloudDataOnBeforeSaveCloudData : public OnBeforeSaveCloudData {
public:
    void Describe(Fields& fields) override {
        OnBeforeSaveCloudData::Describe(fields);
        fields.Required("parameterName", parameterName_);
        fields.Inject(cloudRemoteConfigLoader_);
    }

private:
    void BeforeSaveCloudData() override {
        T value{};
        // One name serves as the remote key and as the key in the save. If the remote
        // configuration has no such value, no entry is written, rather than a false or zero one.
        if (cloudRemoteConfigLoader_->TryLoadValue(parameterName_, value))
            Put(cloudSaver->LastDataToBeSaved, parameterName_, value);
    }

    Ref<RemoteConfig::ICloudRemoteConfigLoader> cloudRemoteConfigLoader_;
    std::string parameterName_;
};

/// Refreshes the ICloudMergeable on its own object after a successful load.
template <class T>
class RefreshMergeableOnCloudDataLoaded : public Utils::Hook<ICloudLoader<T>> {
public:
    void Describe(Fields& fields) override {
        Utils::Hook<ICloudLoader<T>>::Describe(fields);
        fields("refreshDataOnRetrieveFromCloud", refreshDataOnRetrieveFromCloud_);
    }

private:
    void OnCreate() override {
        // Looked up once, at creation; a mergeable added to the object later is not found. The
        // word template is needed because the type of this depends on T.
        const Ref<ICloudMergeable> mergeable = this->object().template Get<ICloudMergeable>();
        // The switch is read here only, so changing it later neither adds nor removes the
        // subscription.
        if (!mergeable || !refreshDataOnRetrieveFromCloud_) return;
        // The lambda holds its own copy of the reference, as the local one ends with OnCreate.
        this->service->OnUserDataLoaded.Subscribe(this, [mergeable](bool loaded) {
            if (loaded) mergeable->Refresh();
        });
    }

    bool refreshDataOnRetrieveFromCloud_ = true;
};

class EraseLocalAndCloudData : public Component {
public:
    void Describe(Fields& fields) override;
    /// The local data goes even when the cloud's would not.
    Task<> Erase();

private:
    void OnCreate() override;

    // May be left empty, unlike the three services below, which Erase uses without a check.
    Ref<Button> button_;
    Ref<ICloudEraser> cloudEraser_;
    Ref<Local::ILocalDataEraser> localDataEraser_;
    Ref<ICloudStorageManager> storageManager_;
};

class ISaveLoadDataIntermediaryService {
public:
    virtual ~ISaveLoadDataIntermediaryService() = default;
    virtual void Initialize() = 0;
};

/// Sends changed local data to the cloud whenever the storage says that it is ready.
class SaveLoadDataIntermediaryService : public Object, public ISaveLoadDataIntermediaryService {
public:
    void Describe(Fields& fields);
    // Makes the one subscription through which OnCloudSave is reached.
    void Initialize() override;

private:
    Task<> OnCloudSave();

    Ref<ICloudStorageCallbacks> cloudCallbacks_;
    Ref<ICloudSaver> cloudSaver_;
    // Holds the IsDirty flag, which decides whether a save is sent and is cleared once one has
    // succeeded.
    Ref<Local::ILocalDataSaver> saveService_;
    Ref<Utils::IZLogger> zLogger_;
};

void RegisterStorageTypes(TypeRegistry& types);

}  // namespace Zavrolen::Data::Cloud
