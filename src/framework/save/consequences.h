/*
 * Connects save-data events to small components. Each abstract hook subscribes to one event of its
 * service in OnCreate and forwards it to a pure virtual method that a subclass fills in.
 * ModuleConsequence adds the serializer and a Covers test, and ForOneModule narrows that test to
 * one module name. Together they form the chain: initialising triggers a load, a load deserialises
 * and may save, and a save first serialises.
 */
#pragma once

#include "framework/save/parameter_assets.h"
#include "framework/save/save_services.h"
#include "framework/utils/hook.h"

/// Components that each do one thing when a save-data service announces a step.
namespace Zavrolen::Data::Local {

// The pattern for all the hooks below: the subscription is made in OnCreate with this object as
// its owner, and the virtual call reaches the most derived override. A subclass that overrides
// OnCreate without calling the base would never be told of the event, and one that overrides
// Describe has to call the base's too.
class OnInitializeConsequence : public Utils::Hook<ILocalDataInitializer> {
    virtual void DoOnInitializeLocalData() = 0;
    void OnCreate() override {
        service->OnInitializeEvent.Subscribe(this, [this] { DoOnInitializeLocalData(); });
    }
};

class OnAfterInitializeConsequence : public Utils::Hook<ILocalDataInitializer> {
    virtual void DoOnAfterInitializeEvent() = 0;
    void OnCreate() override {
        service->OnAfterInitializeEvent.Subscribe(this, [this] { DoOnAfterInitializeEvent(); });
    }
};

class OnBeforeLoadLocalDataConsequence : public Utils::Hook<ILocalDataLoader> {
    virtual void DoOnBeforeLoadConsequence() = 0;
    void OnCreate() override {
        service->OnBeforeLoadEvent.Subscribe(this, [this] { DoOnBeforeLoadConsequence(); });
    }
};

class OnLoadLocalDataConsequence : public Utils::Hook<ILocalDataLoader> {
    virtual void DoOnLoadConsequence() = 0;
    void OnCreate() override {
        service->OnLoadEvent.Subscribe(this, [this] { DoOnLoadConsequence(); });
    }
};

class OnAfterLoadLocalDataConsequence : public Utils::Hook<ILocalDataLoader> {
    virtual void DoOnAfterLoadConsequence() = 0;
    void OnCreate() override {
        service->OnAfterLoadEvent.Subscribe(this, [this] { DoOnAfterLoadConsequence(); });
    }
};

class OnBeforeSaveLocalDataConsequence : public Utils::Hook<ILocalDataSaver> {
    virtual void DoOnBeforeSaveConsequence() = 0;
    void OnCreate() override {
        service->OnBeforeSaveEvent.Subscribe(this, [this] { DoOnBeforeSaveConsequence(); });
    }
};

class OnSaveLocalDataConsequence : public Utils::Hook<ILocalDataSaver> {
    virtual void DoOnSaveConsequence() = 0;
    void OnCreate() override {
        service->OnSaveEvent.Subscribe(this, [this] { DoOnSaveConsequence(); });
    }
};

class OnEraseConsequence : public Utils::Hook<ILocalDataEraser> {
    virtual void DoOnEraseData() = 0;
    void OnCreate() override {
        service->OnErase.Subscribe(this, [this] { DoOnEraseData(); });
    }
};

// Links the two services: once the initializer announces that it is done, the loader is started.
class LoadLocalDataOnAfterInitialize : public OnAfterInitializeConsequence {
public:
    void Describe(Fields& fields) override;

private:
    void DoOnAfterInitializeEvent() override { localDataLoader_->LoadLocalData(); }

    Ref<ILocalDataLoader> localDataLoader_;
};

/// A consequence that works on the modules with the serializer.
template <class Base>
class ModuleConsequence : public WithModules<Base> {
public:
    void Describe(Fields& fields) override {
        WithModules<Base>::Describe(fields);
        fields.Inject(localDataSerializer);
    }

protected:
    // Asked for each module before it is serialised or deserialised. The default takes them all.
    virtual bool Covers(const LocalSaveData&) const { return true; }

    Ref<ILocalDataSerializer> localDataSerializer;
};

/// Narrows a consequence to the module that its `localSaveData` names.
template <class Consequence>
class ForOneModule : public Consequence {
public:
    void Describe(Fields& fields) override {
        Consequence::Describe(fields);
        fields.Required("localSaveData", localSaveData_);
    }

private:
    bool Covers(const LocalSaveData& module) const override {
        // Only the names are compared, not the data. If no module has the name, nothing is
        // serialised or deserialised.
        return module.saveDataModuleName == localSaveData_.saveDataModuleName;
    }

    LocalSaveData localSaveData_;
};

/// Indexes what was read; with a key made in this run, it then saves at once.
class SaveAllLocalDataOnLoad : public ModuleConsequence<OnLoadLocalDataConsequence> {
public:
    void Describe(Fields& fields) override;

private:
    void DoOnLoadConsequence() override;

    Ref<ILocalDataSaver> saveLocalDataService_;
};

// The method is protected here, though private in the hook, so that LoadAllLocalDataBeforeSave can
// call it after its own step.
class SerializeModulesBeforeSave : public ModuleConsequence<OnBeforeSaveLocalDataConsequence> {
protected:
    void DoOnBeforeSaveConsequence() override;
};

/// Serialises; before the initializer has run it loads first, so that an early save loses nothing.
class LoadAllLocalDataBeforeSave : public SerializeModulesBeforeSave {
public:
    void Describe(Fields& fields) override;

private:
    void DoOnBeforeSaveConsequence() override;

    Ref<ILocalDataInitializer> initializerLocalDataService_;
    Ref<ILocalDataLoader> loadLocalDataService_;
    Ref<Utils::IZLogger> zLogger_;
};

// Deserialises the named module only, but SaveLocalData, when it follows, is called without naming
// a module.
class SaveLocalDataOnLoad : public ForOneModule<SaveAllLocalDataOnLoad> {};
// An early save still goes through LoadLocalData as a whole; just the serialising that follows is
// limited to the named module.
class SerializeLocalDataBeforeSave : public ForOneModule<LoadAllLocalDataBeforeSave> {};
class SerializeDataOnBeforeSave : public ForOneModule<SerializeModulesBeforeSave> {};

// Subclasses compute and set the value in ModifyParameter and pass notify on to SetValue. The type
// of the asset fixes what they may set: the counter uses int, the version text std::string.
template <class T>
class LocalDataParameterModifierOnSave : public OnSaveLocalDataConsequence {
public:
    void Describe(Fields& fields) override {
        OnSaveLocalDataConsequence::Describe(fields);
        fields.Required("localDataParameter", localDataParameter);
        fields("notify", notify);
    }

protected:
    virtual void ModifyParameter() = 0;

    Asset<LocalDataParameterAsset<T>> localDataParameter;
    bool notify = false;

private:
    // Runs at OnSaveEvent, whereas the serialising consequences above listen to OnBeforeSaveEvent.
    void DoOnSaveConsequence() override { ModifyParameter(); }
};

class AddToLocalDataParameterModifierOnSave : public LocalDataParameterModifierOnSave<int> {
    void ModifyParameter() override;
};

class SetGameVersionLocalDataParameterModifierOnSave : public LocalDataParameterModifierOnSave<std::string> {
    void ModifyParameter() override;
};

// Switches the saver off when an erase is announced. Nothing in this class switches it on again.
class DisableLocalDataSaverOnErase : public OnEraseConsequence {
public:
    void Describe(Fields& fields) override;

private:
    void DoOnEraseData() override { localDataSaver_->SetServiceState(false); }

    Ref<LocalDataSaverBase> localDataSaver_;
};

}  // namespace Zavrolen::Data::Local
