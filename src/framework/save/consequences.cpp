/*
 * Holds the work done when the save services announce a load or a save. After a load the covered
 * modules are deserialised; before a save they are serialised, if need be after a first load. The
 * parameter modifiers write a new value each time a save is announced.
 */
#include "framework/save/consequences.h"

#include "engine/device/device.h"
#include "framework/save/cripto_save_load.h"

namespace Zavrolen::Data::Local {

void LoadLocalDataOnAfterInitialize::Describe(Fields& fields) {
    OnAfterInitializeConsequence::Describe(fields);
    fields.Inject(localDataLoader_);
}

void SaveAllLocalDataOnLoad::Describe(Fields& fields) {
    ModuleConsequence::Describe(fields);
    fields.Inject(saveLocalDataService_);
}

void SaveAllLocalDataOnLoad::DoOnLoadConsequence() {
    for (const auto& module : localDataModuleManager->SaveDatas) {
        if (Covers(*module)) localDataSerializer->DeserializeData(module->serializedData);
    }
    // Encrypted() stays false throughout a run in which Initialize had to make a key, so every
    // load in that run ends with a save.
    if (!Encrypt::CriptoSaveLoad::Encrypted()) saveLocalDataService_->SaveLocalData();
}

void SerializeModulesBeforeSave::DoOnBeforeSaveConsequence() {
    for (const auto& module : localDataModuleManager->SaveDatas) {
        if (Covers(*module)) localDataSerializer->SerializeData(module->storedData, module->serializedData);
    }
}

void LoadAllLocalDataBeforeSave::Describe(Fields& fields) {
    SerializeModulesBeforeSave::Describe(fields);
    fields.Inject(initializerLocalDataService_);
    fields.Inject(loadLocalDataService_);
    fields.Inject(zLogger_);
}

void LoadAllLocalDataBeforeSave::DoOnBeforeSaveConsequence() {
    // A save can be asked for from within a load, as SaveAllLocalDataOnLoad does. The IsLoading
    // test keeps such a save from starting another load.
    if (!initializerLocalDataService_->Initialized() && !loadLocalDataService_->IsLoading()) {
        zLogger_->LogWithTitle(logTitle, "Initialize data");
        loadLocalDataService_->LoadLocalData();
    }
    // Comes last so that the modules are serialised with what the load brought in.
    SerializeModulesBeforeSave::DoOnBeforeSaveConsequence();
}

void AddToLocalDataParameterModifierOnSave::ModifyParameter() {
    const int value = localDataParameter->GetValue();
    // Counts up by one, 4 to 5, but stays at 2147483647, where adding one would overflow a signed
    // int. SetValue is called in both cases.
    localDataParameter->SetValue(value == std::numeric_limits<int>::max() ? value : value + 1, notify);
}

void SetGameVersionLocalDataParameterModifierOnSave::ModifyParameter() {
    localDataParameter->SetValue(Application::Version(), notify);
}

void DisableLocalDataSaverOnErase::Describe(Fields& fields) {
    OnEraseConsequence::Describe(fields);
    fields.Required("localDataSaver", localDataSaver_);
}

}  // namespace Zavrolen::Data::Local
