#include "framework/framework.h"

#include "engine/injection/container.h"
#include "engine/scene/type_registry.h"
#include "framework/events/z_event_listeners.h"
#include "framework/utils/factory.h"
#include "framework/utils/logger.h"
#include "framework/utils/singleton.h"
#include "framework/utils/tasks.h"
#include "framework/utils/time_adapter.h"

namespace Zavrolen {

using namespace Utils;
using namespace ZEvents;

class GameModuleUtils : public Installer {
public:
    void Describe(Fields& fields) override {
        fields("zavrolenLogger", zavrolenLogger_);
        fields("timeAdapter", timeAdapter_);
    }

    void InstallBindings(Container& container) override {
        container.BindFromTemplate<ZLogger, IZLogger>(zavrolenLogger_, "zavrolenLogger");
        container.BindLazy<FactoryDI, IZavrolenFactory>();
        container.BindLazy<MainCancellationTokenProvider, ICancellationTokenProvider>();
        container.BindFromTemplate<TimeAdapter, ITimeAdapter>(timeAdapter_, "timeAdapter");
    }

private:
    ObjectTemplate zavrolenLogger_;
    ObjectTemplate timeAdapter_;
};

class ZEventsInstaller : public Installer {
public:
    void InstallBindings(Container& container) override { container.BindLazy<ZEventProvider, IZEventProvider>(); }
};

void RegisterFrameworkTypes(TypeRegistry& types) {
    types.Add<GameModuleUtils, ZLogger, TimeAdapter, PersistAcrossScenesBehaviour>();
    types.Add<ZEventsInstaller, LogMessageOnAchieveZEvent, LogMessageOnFailZEvent, LogMessageOnAchieveZTypedEvent,
              SceneAchieveEvents>();
}

}  // namespace Zavrolen
