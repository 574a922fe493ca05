/*
 * Ties the save system to the engine: installers offer the storage and save services under their
 * interfaces, and RegisterSaveTypes adds the component types to the registry. The larger installer
 * builds on the file-only one, so one set of field names covers both. Each served field pairs a
 * component base with the interface that other components have injected.
 */
#include "framework/save/save_types.h"

#include "engine/scene/type_registry.h"
#include "framework/save/consequences.h"
#include "framework/save/cripto_save_load.h"
#include "framework/save/parameter_components.h"
#include "framework/utils/module_installer.h"

namespace Zavrolen::Data::Local {

using namespace IO;

// The three back ends are picked separately and have to fit together. LocalDataWriterJson writes
// files ending in .json while LocalDataReaderBinary looks for .zavrolen, so that pair would never
// find its own saves.
class GameModuleFileSave : public Utils::ModuleInstaller {
public:
    void Describe(Fields& fields) override {
        Serve<LocalDataReaderBase, ILocalDataIOReader>(fields, "dataReader");
        Serve<LocalDataWriterBase, ILocalDataIOWriter>(fields, "dataWriter");
        Serve<LocalDataRemoverBase, ILocalDataIORemover>(fields, "dataRemover");
    }
};

class GameModuleFileSaveLocalData : public GameModuleFileSave {
public:
    void Describe(Fields& fields) override {
        // Keeps the reader, writer and remover, which the services served below have injected.
        GameModuleFileSave::Describe(fields);
        Serve<LocalDataModule, ILocalDataModuleManager>(fields, "dataModule");
        Serve<LocalDataSerializer, ILocalDataSerializer>(fields, "dataSerializer");
        Serve<LocalDataInitializerBase, ILocalDataInitializer>(fields, "initializeLocalService");
        Serve<LocalDataEraserBase, ILocalDataEraser>(fields, "eraserLocalService");
        Serve<LocalDataLoaderBase, ILocalDataLoader>(fields, "loadLocalService");
        Serve<LocalDataSaverBase, ILocalDataSaver>(fields, "saveLocalService");
        Serve<LocalDataMergerBase, ILocalDataMerger>(fields, "mergerLocalService");
    }
};

// Lists concrete classes only. A new component needs its line here as well; an abstract base such
// as LocalDataLoaderBase cannot be created and is left out.
void RegisterSaveTypes(TypeRegistry& types) {
    types.Add<GameModuleFileSave, GameModuleFileSaveLocalData, LocalDataModule, LocalSaveDataContainer,
              LocalDataSerializer, Encrypt::InitializeCryptoSaveLoadOnAwake>();
    types.Add<LocalDataWriterJson, LocalDataReaderJSON, LegacyLocalDataReaderJSON, LocalDataRemoverJSON,
              LocalDataWriterBinary, LocalDataReaderBinary, LocalDataWriterPrefs, LocalDataReaderPrefs,
              LocalDataWriterDummy, LocalDataReaderDummy, LocalDataRemoverDummy>();
    types.Add<DummyLocalDataInitializer, InitializeLocalDataOnStart, SingleModuleLocalDataLoader,
              SingleModuleLocalDataSaver, SingleModuleLocalDataMerger, SingleModuleLocalDataEraser>();
    types.Add<LoadLocalDataOnAfterInitialize, SaveAllLocalDataOnLoad, SaveLocalDataOnLoad, LoadAllLocalDataBeforeSave,
              SerializeLocalDataBeforeSave, SerializeDataOnBeforeSave, AddToLocalDataParameterModifierOnSave,
              SetGameVersionLocalDataParameterModifierOnSave, DisableLocalDataSaverOnErase>();
    // The templates appear through their named classes, such as IntParameterDataSaverListener for
    // int, so a further value type needs both a class and an entry.
    types.Add<TestDataSaverListener, IntParameterDataSaverListener, BoolParameterDataSaverListener,
              FloatParameterDataSaverListener, StringParameterDataSaverListener, ParameterDataParentSaverListener,
              DOSaveLocalDataOnLocalDataFloatParameterChanged, ParameterDataFloatAssetSetter,
              ParameterDataFloatMergeable, LocalGenericIntData, LocalGenericFloatData, LocalGenericLongData,
              LocalGenericStringData>();
}

}  // namespace Zavrolen::Data::Local
