#include "framework/save/data_saver_listener.h"

#include "framework/save/parameter_components.h"

namespace Zavrolen::Data::Local {

void DescribeParameterType(Fields& fields, std::string_view needed) {
    std::string type;
    fields("type", type);
    fields.Expect(type == needed, "type", fmt::format("a save parameter of type {}", needed));
}

void LocalDataParameterParentAsset::Describe(Fields& fields) {
    DescribeParameterType(fields, "group");
    fields.Required("parentName", parentName_);
}

void DataSaverListener::Describe(Fields& fields) {
    WithModules::Describe(fields);
    fields("parent", parent);
    fields("delayMs", delayMs_);
    fields.Inject(localDataSaver);
    fields.Inject(localDataLoader);
    fields.Inject(zLogger);
}

void DataSaverListener::OnCreate() {
    loaded_ = localDataLoader->OnAfterLoadEvent.Subscribe(this, &DataSaverListener::OnInitialize);
}

Task<> DataSaverListener::OnInitialize() {
    localDataLoader->OnAfterLoadEvent.Unsubscribe(loaded_);
    if (delayMs_ > 0) co_await WaitRealSeconds(static_cast<float>(delayMs_) / 1000);
    if (parent) {
        Log::Info("Inicializar el DataSaverListener, parent {} {}", parent->ParentName(), GroupState());
        parent->SetData(localDataModuleManager->GetParentData(parent->ParentName(), nullptr));
    }
    zLogger->LogWithTitle(logTitle, "On Initialize DataSaverListener!");
    Initialized();
}

std::string DataSaverListener::GroupState() const {
    return fmt::format("initialized = {}, Fulllabel = {}", Group() ? "True" : "False",
                       Group() ? Group()->FullLabel() : "");
}

void DataSaverListener::OnSave() {
    zLogger->LogWithTitle(logTitle, "Save data from " + object().name);
}

void TestDataSaverListener::Initialized() {
    chaptersParent = localDataModuleManager->GetParentData("Chapters", Group());
    chapterParent = localDataModuleManager->GetParentData(fmt::format("Chapter_{0}", 0), chaptersParent.get());
    levelsParent = localDataModuleManager->GetParentData("Levels", chapterParent.get());
}

void ParameterDataParentSaverListener::Describe(Fields& fields) {
    DataSaverListener::Describe(fields);
    fields.Required("parameterAsset", parameterAsset_);
    fields.Expect(parent != nullptr, "parent", "the group that this one is nested in");
}

void ParameterDataParentSaverListener::Initialized() {
    Log::Info("Inicializar el DataSaverListener del parámetro {}, parent is {} {}", parameterAsset_->ParentName(),
              parent->ParentName(), GroupState());
    parameterAsset_->SetData(localDataModuleManager->GetParentData(parameterAsset_->ParentName(), Group()));
}

}  // namespace Zavrolen::Data::Local
