/*
 * Binds the cloud services to their interfaces and registers the cloud component types. Each
 * installer's Describe pairs a content field with a base class and the interfaces it is served
 * under, so content picks the concrete component. RegisterCloudTypes adds the installers and
 * analytics types itself and leaves the rest to the registration functions of each area, whose
 * concrete classes live in their own source files.
 */
#include "cloud/cloud_types.h"

#include "cloud/analytics/analytics_debugger.h"
#include "cloud/analytics/back_ends.h"
#include "cloud/storage/save_glue.h"
#include "engine/scene/type_registry.h"
#include "framework/utils/module_installer.h"

namespace Zavrolen::Data::Cloud {

using namespace Analytics;
using namespace RemoteConfig;

// The manager is served under its own class, while both back-ends are served under the one
// interface ICloudAnalytics.
class AnalyticsInstaller : public Utils::ModuleInstaller {
public:
    void Describe(Fields& fields) override {
        Serve<AnalyticsManager, AnalyticsManager>(fields, "analyticsManagerTemplate");
        Serve<BackendCloudAnalytics, ICloudAnalytics>(fields, "bkAnalyticsTemplate");
        Serve<TelemetryCloudAnalytics, ICloudAnalytics>(fields, "tlmAnalyticsTemplate");
    }
};

/// Sign-in and remote configuration, without saves in the cloud.
class Backend_GameModuleCloud_Basic : public Utils::ModuleInstaller {
public:
    void Describe(Fields& fields) override {
        Serve<CloudAuthenticatorBase, ICloudAuthenticator>(fields, "authenticator");
        Serve<CloudInitializerBase, ICloudInitializer>(fields, "initializer");
        Serve<CloudRemoteConfigInitializerBase, ICloudRemoteConfigInitializer>(fields, "cloudRemoteConfigInitializer");
        Serve<CloudRemoteConfigLoaderBase, ICloudRemoteConfigLoader>(fields, "cloudRemoteConfigLoader");
    }
};

// Offers what the basic installer does, plus storage, saving and erasing.
class Backend_GameModuleCloud : public Utils::ModuleInstaller {
public:
    void Describe(Fields& fields) override {
        Serve<CloudAuthenticatorBase, ICloudAuthenticator>(fields, "authenticator");
        Serve<CloudInitializerBase, ICloudInitializer>(fields, "initializer");
        // One component answers to both storage interfaces, so those who call it and those who
        // listen to it meet the same object.
        Serve<CloudStorageManagerBase, ICloudStorageManager, ICloudStorageCallbacks>(fields, "storageManager");
        Serve<CloudSaverBase, ICloudSaver>(fields, "saver");
        Serve<CloudEraserBase, ICloudEraser>(fields, "eraser");
        // Content has to use this key as spelt, with a small c in "config"; the basic installer's
        // key has a capital.
        Serve<CloudRemoteConfigInitializerBase, ICloudRemoteConfigInitializer>(fields, "cloudRemoteconfigInitializer");
        Serve<CloudRemoteConfigLoaderBase, ICloudRemoteConfigLoader>(fields, "cloudRemoteConfigLoader");
    }
};

void RegisterCloudTypes(TypeRegistry& types) {
    types.Add<AnalyticsInstaller, Backend_GameModuleCloud_Basic, Backend_GameModuleCloud>();
    types.Add<AnalyticsManager, BackendCloudAnalytics, TelemetryCloudAnalytics, AnalyticsDebugger>();
    RegisterAnalyticsComponents(types);
    RegisterSessionTypes(types);
    RegisterRemoteConfigTypes(types);
    RegisterStorageTypes(types);
}

}  // namespace Zavrolen::Data::Cloud
