#pragma once

#include "framework/save/parameter_assets.h"
#include "framework/save/save_services.h"

namespace Zavrolen::Data::Local {

class ILocalDataSaverListener {
public:
    virtual ~ILocalDataSaverListener() = default;
};

/// The base of every component that registers saved values. It must exist before the load, and starts once.
class DataSaverListener : public WithModules<Component>, public ILocalDataSaverListener {
public:
    void Describe(Fields& fields) override;
    void SetParentAsset(Asset<LocalDataParameterParentAsset> asset) { parent = std::move(asset); }
    void OnSave();

protected:
    /// The data has loaded: ask for the values and bind the assets.
    virtual void Initialized() = 0;
    void OnCreate() override;

    /// The group that this listener's values live in; null for the root.
    LocalDataParent* Group() const { return parent ? parent->Data() : nullptr; }
    /// "initialized = True, Fulllabel = ...", of that group.
    std::string GroupState() const;

    template <class T>
    void Bind(LocalDataParameterAsset<T>& asset, std::type_identity_t<T> defaultValue, LocalDataParent* group) {
        asset.SetData(localDataModuleManager->GetData<T>(asset.ParameterName(), std::move(defaultValue), group));
    }

    Asset<LocalDataParameterParentAsset> parent;
    Ref<ILocalDataSaver> localDataSaver;
    Ref<ILocalDataLoader> localDataLoader;
    Ref<Utils::IZLogger> zLogger;

private:
    Task<> OnInitialize();

    int delayMs_ = 0;
    Subscription loaded_ = Subscription::None;
};

/// A sample of nested groups.
class TestDataSaverListener : public DataSaverListener {
public:
    std::shared_ptr<LocalDataParent> chaptersParent;
    std::shared_ptr<LocalDataParent> chapterParent;
    std::shared_ptr<LocalDataParent> levelsParent;

private:
    void Initialized() override;
};

}  // namespace Zavrolen::Data::Local
