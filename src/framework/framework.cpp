/*
 * Binds the framework's shared services into the container and hands the type registry the classes
 * of the framework. The two installers map implementations to interfaces. RegisterFrameworkTypes
 * adds both installers along with the framework's components, then calls the interaction and save
 * code so that each adds its own list.
 */
#include "framework/framework.h"

#include "engine/scene/type_registry.h"
#include "framework/events/z_event_listeners.h"
#include "framework/interaction/z_interactable.h"
#include "framework/save/save_types.h"
#include "framework/utils/connectivity.h"
#include "framework/utils/debug_switch.h"
#include "framework/utils/factory.h"
#include "framework/utils/logger.h"
#include "framework/utils/module_installer.h"
#include "framework/utils/singleton.h"
#include "framework/utils/tasks.h"
#include "framework/utils/time_adapter.h"

namespace Zavrolen {

using namespace Utils;
using namespace ZEvents;

class GameModuleUtils : public ModuleInstaller {
public:
    void Describe(Fields& fields) override {
        Serve<ZLogger, IZLogger>(fields, "zavrolenLogger");
        Serve<NetworkConnectivityChecker, IConnectivityChecker>(fields, "connectivityChecker");
        Serve<TimeAdapter, ITimeAdapter>(fields, "timeAdapter");
    }

    void InstallBindings(Container& container) override {
        // The two bindings below come on top of what the base installs; without this call, the
        // base's share would be missing.
        ModuleInstaller::InstallBindings(container);
        container.BindLazy<FactoryDI, IZavrolenFactory>();
        container.BindLazy<MainCancellationTokenProvider, ICancellationTokenProvider>();
    }
};

class ZEventsInstaller : public Installer {
public:
    void InstallBindings(Container& container) override { container.BindLazy<ZEventProvider, IZEventProvider>(); }
};

// Both installers are defined in this source file and have no header, so this call is what makes
// them known elsewhere.
void RegisterFrameworkTypes(TypeRegistry& types) {
    types.Add<GameModuleUtils, ZLogger, TimeAdapter, PersistAcrossScenesBehaviour, NetworkConnectivityChecker,
              ConnectivityChecker, DebugSwitch>();
    types.Add<ZEventsInstaller, LogMessageOnAchieveZEvent, LogMessageOnFailZEvent, LogMessageOnAchieveZTypedEvent,
              SceneAchieveEvents>();
    Interaction::RegisterInteractionTypes(types);
    Data::Local::RegisterSaveTypes(types);
}

}  // namespace Zavrolen
