/*
 * Runs saves, sign-ups and erasures as coroutines that hand their data to a virtual SDK step,
 * await its result, raise a success or failure event and return the same bool. The saver and the
 * storage manager work on each other: the saver asks the manager for the ID to store under, and
 * the manager listens for the saver's sign-up to set the local save version to 0. The manager also
 * turns initialized when the cloud reports its start.
 */
#include "cloud/storage/cloud_storage.h"

#include "engine/device/device.h"
#include "framework/utils/identifier.h"

namespace Zavrolen::Data::Cloud {

using Utils::LoggerColor;

bool CloudDataPackage::HasKey(const std::string& key) const {
    return std::ranges::count(contentDictionary, key, &DataDictionary::value_type::first) > 0;
}

void CloudStorageManagerBase::Describe(Fields& fields) {
    fields("localSaveVersionParameter", localSaveVersionParameter_);
    fields.Inject(cloudSaver_);
    fields.Inject(cloudInitializer_);
}

void CloudStorageManagerBase::OnStart() {
    // The start event is not repeated, so this subscription has to stand before the cloud has
    // finished starting; otherwise isInitialized_ stays false.
    cloudInitializer_->OnInitializeCloudSuccessEvent.Subscribe(this, [this] { isInitialized_ = true; });
    cloudSaver_->OnSignUpSuccessEvent.Subscribe(this, [this] { MergeVersion(0); });
}

std::string CloudStorageManagerBase::SaveVersionParameter_Name() const {
    return localSaveVersionParameter_ ? localSaveVersionParameter_->ParameterName() : "";
}

const std::string& CloudStorageManagerBase::ID() const {
    return Utils::Identifier::unique();
}

int CloudStorageManagerBase::SaveVersion() const {
    return localSaveVersionParameter_ ? localSaveVersionParameter_->Content() : 0;
}

void CloudStorageManagerBase::MergeVersion(int version) {
    // Without a parameter the version is dropped, and SaveVersion() goes on returning 0.
    if (localSaveVersionParameter_) localSaveVersionParameter_->SetValue(version, false);
}

void CloudSaverBase::Describe(Fields& fields) {
    fields("legacySignUp", legacySignUp_);
    fields.Inject(cloudStorageManager_);
    fields.Inject(zLogger);
}

Task<bool> CloudSaverBase::SaveData() {
    // Has to be raised before the call below copies LastDataToBeSaved, so that what the
    // subscribers write there is part of this save.
    OnCloudBeforeSaveEvent.Raise();
    co_return co_await SaveData(LastDataToBeSaved);
}

Task<bool> CloudSaverBase::SaveData(DataDictionary dictionary) {
    // Keeps a copy before the dictionary is moved away, so the data stay at hand after a failed
    // save too. A direct call of this overload does not raise the before-save event.
    LastDataToBeSaved = dictionary;
    co_return Announce(co_await SaveDataSDK(std::move(dictionary), cloudStorageManager_->ID()));
}

Task<bool> CloudSaverBase::SignUp() {
    // The legacy record is just "registered". The newer one holds "registered", "versionSave" 0
    // and "gameVersion", all wrapped in one "Config" entry.
    DataDictionary record{{"registered", true}};
    if (!legacySignUp_) {
        Put(record, "versionSave", 0);
        Put(record, "gameVersion", Application::Version());
        record = DataDictionary{{"Config", record}};
    }
    zLogger->LogWithTitle(logTitle, "Signed up", LoggerColor::BLUE);
    const bool saved = co_await SaveDataSDK(std::move(record), cloudStorageManager_->ID());
    (saved ? OnSignUpSuccessEvent : OnSignUpFailureEvent).Raise();
    // A sign-up is a save as well: its own event comes first, then the general save event with the
    // same outcome.
    co_return Announce(saved);
}

bool CloudSaverBase::Announce(bool saved) {
    (saved ? OnCloudSaveSuccessEvent : OnCloudSaveFailureEvent).Raise();
    return saved;
}

Task<bool> CloudEraserBase::EraseData(std::string dataName) {
    const bool erased = co_await EraseDataSDK(std::move(dataName));
    (erased ? OnCloudDataEraseSuccessEvent : OnCloudDataEraseFailureEvent).Raise();
    co_return erased;
}

Task<bool> BackendCloudEraser::EraseDataSDK(std::string) {
    // Reporting success makes EraseData raise its success event, so the hooks on an erase still
    // run.
    zLogger->LogWithTitle(logTitle, "Storage - Erase Data", LoggerColor::BLUE);
    co_return true;
}

}  // namespace Zavrolen::Data::Cloud
