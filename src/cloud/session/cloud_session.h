#pragma once

#include "framework/utils/hook.h"
#include "framework/utils/logger.h"

namespace Zavrolen::Data::Cloud {

inline constexpr char logTitle[] = "CLOUD";

class ICloudAuthenticator {
public:
    virtual ~ICloudAuthenticator() = default;

    virtual bool Authenticated() const = 0;
    /// "undefined" while nobody is signed in.
    virtual std::string ID() const = 0;
    virtual Task<bool> Authenticate() = 0;
    virtual Task<> SignOut() = 0;

    Event<> OnSignInSuccessEvent;
    Event<> OnSignInFailureEvent;
    Event<> OnBeforeSignOutEvent;
    Event<> OnSignOutSuccessEvent;
};

/// The cloud is tried once in a run, and one of the two events tells how that went. Neither is ever repeated.
class ICloudInitializer {
public:
    virtual ~ICloudInitializer() = default;

    Event<> OnInitializeCloudSuccessEvent;
    Event<> OnInitializeCloudFailedEvent;
    bool UpdateCloudOnExit = true;
};

class CloudAuthenticatorBase : public Component, public ICloudAuthenticator {
public:
    void Describe(Fields& fields) override { fields.Inject(zLogger); }

    bool Authenticated() const override { return authenticated_; }
    Task<bool> Authenticate() override;
    Task<> SignOut() override;

protected:
    virtual Task<bool> AuthenticateSDK() = 0;
    virtual Task<> SignOutSDK() = 0;

    Ref<Utils::IZLogger> zLogger;

private:
    bool authenticated_ = false;
};

class CloudInitializerBase : public Component, public ICloudInitializer {
public:
    void Describe(Fields& fields) override;

protected:
    virtual Task<bool> InitializeSDK() = 0;
    void OnCreate() override;
    void OnStart() override { StartUp(); }

    Ref<Utils::IZLogger> zLogger;

private:
    Task<> StartUp();

    Ref<ICloudAuthenticator> cloudAuthenticator_;
};

/// The base of whatever runs once the cloud has started. One that is created later never runs.
class OnCloudInitialized : public Utils::Hook<ICloudInitializer> {
    virtual void CloudInitialized() = 0;
    void OnCreate() override {
        service->OnInitializeCloudSuccessEvent.Subscribe(this, [this] { CloudInitialized(); });
    }
};

class DOOnExitApp : public Component {
public:
    virtual Task<> DOExitApp() = 0;
};

void RegisterSessionTypes(TypeRegistry& types);

}  // namespace Zavrolen::Data::Cloud
