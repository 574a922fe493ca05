#include "cloud/cloud_types.h"

#include "cloud/analytics/analytics_manager.h"
#include "engine/injection/container.h"
#include "engine/scene/type_registry.h"

namespace Zavrolen::Data::Cloud {

using namespace Analytics;

class AnalyticsInstaller : public Installer {
public:
    void Describe(Fields& fields) override { fields("analyticsManagerTemplate", analyticsManagerTemplate_); }

    void InstallBindings(Container& container) override {
        container.BindFromTemplate<AnalyticsManager, AnalyticsManager>(analyticsManagerTemplate_,
                                                                       "analyticsManagerTemplate");
    }

private:
    ObjectTemplate analyticsManagerTemplate_;
};

void RegisterCloudTypes(TypeRegistry& types) {
    types.Add<AnalyticsInstaller, AnalyticsManager>();
}

}  // namespace Zavrolen::Data::Cloud
