/*
 * Connects the cloud's events with the local save. When the storage is ready and local data have
 * changed, a save is started; its before-save event lets one hook rebuild the dictionary from the
 * local parameters and another add a remote bool, and then the saver sends it. In the other
 * direction, a new cloud version is written into the local parameters. Erasing goes through the
 * cloud first and the local data second, and a successful cloud erase also turns off the saver's
 * save on exit.
 */
#include "cloud/storage/save_glue.h"

#include "engine/device/device.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/controls.h"
#include "framework/save/data_saver_listener.h"

namespace Zavrolen::Data::Cloud {

using Utils::LoggerColor;

void EraseLocalAndCloudData::Describe(Fields& fields) {
    fields("button", button_);
    fields.Inject(cloudEraser_);
    fields.Inject(localDataEraser_);
    fields.Inject(storageManager_);
}

void EraseLocalAndCloudData::OnCreate() {
    // The button is optional; without one, Erase has to be called from code.
    if (button_) button_->clicked.Subscribe(this, &EraseLocalAndCloudData::Erase);
}

Task<> EraseLocalAndCloudData::Erase() {
    // The data name is the same ID under which CloudSaverBase stores its record. The hooks on a
    // successful erase have been called by the time this returns, hence before the local data go.
    const bool erased = co_await cloudEraser_->EraseData(storageManager_->ID());
    localDataEraser_->EraseLocalData();
    // The result only chooses the message, since the local erase above does not depend on it.
    if (erased) {
        Log::Info("ALL DATA ERASED SUCCESSFULLY!!");
    } else {
        Log::Error("The local data was erased, but the cloud's could not be.");
    }
}

void SaveLoadDataIntermediaryService::Describe(Fields& fields) {
    fields.Inject(cloudCallbacks_);
    fields.Inject(cloudSaver_);
    fields.Inject(saveService_);
    fields.Inject(zLogger_);
}

void SaveLoadDataIntermediaryService::Initialize() {
    // Until Initialize has been called, the ready event leads to no save.
    cloudCallbacks_->OnReadyToSaveEvent.Subscribe(this, &SaveLoadDataIntermediaryService::OnCloudSave);
}

Task<> SaveLoadDataIntermediaryService::OnCloudSave() {
    constexpr char title[] = "SAVE LOAD INTERMEDIARY";
    zLogger_->LogWithTitle(title, "OnCloudSave", LoggerColor::GREEN);
    // Spares the cloud a transfer when nothing has changed since the last successful one.
    if (!saveService_->IsDirty) co_return;
    zLogger_->LogWithTitle(title, "OnCloudSave - Is Dirty", LoggerColor::GREEN);
    // The flag is cleared on success alone. After a failed save the data stay dirty, and the next
    // ready event tries again.
    if (co_await cloudSaver_->SaveData()) saveService_->IsDirty = false;
}

class RefreshLocalDataOnBeforeSaveCloudData : public OnBeforeSaveCloudData {
public:
    void Describe(Fields& fields) override {
        // The base call injects cloudSaver, which OnCreate subscribes to and BeforeSaveCloudData
        // writes to.
        OnBeforeSaveCloudData::Describe(fields);
        fields.Inject(merger_);
    }

private:
    void BeforeSaveCloudData() override {
        // Runs inside SaveData(), just before the dictionary is copied, so the save carries the
        // values the merger has at that moment.
        cloudSaver->LastDataToBeSaved = merger_->UpdateLocalDataParametersAndGetDictionary();
    }

    Ref<Local::ILocalDataMerger> merger_;
};

// Gives the bool version of the template a name of its own, by which it can be registered.
class AddBoolParameterToCloudDataOnBeforeSaveCloudData : public AddParameterToCloudDataOnBeforeSaveCloudData<bool> {};

/// Holds the place of a last save, which waits for a saver to exist: signing out saves nothing.
class SaveCloudDataBeforeCloudSignOut : public OnBeforeCloudSignOut {
    void BeforeSignOut() override {}
};

class DisableCloudSaverOnEraseCloudDataConsequence : public OnEraseCloudDataConsequence {
public:
    void Describe(Fields& fields) override {
        OnEraseCloudDataConsequence::Describe(fields);
        fields.Inject(cloudSaver_);
    }

private:
    // Hangs on the success event, so a failed erase leaves the flag as it was.
    void DoOnEraseCloudData() override { cloudSaver_->SaveDataOnExit = false; }

    Ref<ICloudSaver> cloudSaver_;
};

/// Keeps the version of the cloud save, and of the game that wrote it, in the local save data.
class CloudServiceSaveDataListener : public Local::DataSaverListener, public ICloudMergeable {
public:
    void Describe(Fields& fields) override {
        DataSaverListener::Describe(fields);
        // Both are dereferenced without a check below, so neither may be left out.
        fields.Required("saveVersion", saveVersion_);
        fields.Required("gameVersion", gameVersion_);
        fields.Inject(cloudCallbacks_);
    }

    // Nothing to do after a load: the two versions arrive through OnVersionSavedChange instead.
    void Refresh() override {}

private:
    void OnCreate() override {
        // This override hides the base's OnCreate, so the base's own set-up has to be called here.
        DataSaverListener::OnCreate();
        cloudCallbacks_->OnVersionSavedChange.Subscribe(this, &CloudServiceSaveDataListener::OnVersionChange);
    }

    void Initialized() override {
        zLogger->LogWithTitle(logTitle, "Initialized Main DataSaver Listener", LoggerColor::BLUE);
        Bind(*saveVersion_, 0, Group());
        Bind(*gameVersion_, Application::Version(), Group());
    }

    // Both parameters change together: the save's version comes from the event, and the game's
    // from the application that is running now.
    void OnVersionChange(int version) {
        saveVersion_->SetValue(version, false);
        gameVersion_->SetValue(Application::Version(), false);
    }

    Asset<Local::LocalDataParameterIntAsset> saveVersion_;
    Asset<Local::LocalDataParameterStringAsset> gameVersion_;
    Ref<ICloudStorageCallbacks> cloudCallbacks_;
};

// Some of these classes are defined in this source alone, so this call is what makes them known to
// the registry.
void RegisterStorageTypes(TypeRegistry& types) {
    types
        .Add<CloudStorageManagerBase, BackendCloudEraser, EraseLocalAndCloudData, RefreshLocalDataOnBeforeSaveCloudData,
             AddBoolParameterToCloudDataOnBeforeSaveCloudData, SaveCloudDataBeforeCloudSignOut,
             DisableCloudSaverOnEraseCloudDataConsequence, CloudServiceSaveDataListener>();
}

}  // namespace Zavrolen::Data::Cloud
