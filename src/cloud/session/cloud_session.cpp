/*
 * Starts the cloud SDK, signs the user in anonymously and signs out again on exit. StartUp checks
 * the SDK first, then has the authenticator sign in, and raises one event for success or failure.
 * The base classes keep the order of steps and the events, while the Backend classes supply the
 * SDK calls. Components built on OnCloudInitialized do their work once CloudInitialized is called,
 * and the rest serve sign-out and a developer's login.
 */
#include "cloud/session/cloud_session.h"

#include "cloud/storage/cloud_storage.h"
#include "engine/scene/scenes.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/controls.h"
#include "engine/ui/text.h"
#include "framework/utils/identifier.h"
#include "sdk/cloud_backend.h"

namespace Zavrolen::Data::Cloud {

using Sdk::CloudBackend;
using Utils::LoggerColor;

Task<bool> CloudAuthenticatorBase::Authenticate() {
    const bool signedIn = co_await AuthenticateSDK();
    // A failed attempt does not undo an earlier sign-in: only SignOut clears the flag. The event
    // raised next reports this attempt alone.
    authenticated_ |= signedIn;
    (signedIn ? OnSignInSuccessEvent : OnSignInFailureEvent).Raise();
    co_return signedIn;
}

// Does nothing, and raises nothing, when no one is signed in. The first event comes while the user
// is still signed in, so its listeners can finish work that needs the account; the flag falls only
// after the SDK has been called.
Task<> CloudAuthenticatorBase::SignOut() {
    if (!Authenticated()) co_return;
    OnBeforeSignOutEvent.Raise();
    co_await SignOutSDK();
    authenticated_ = false;
    OnSignOutSuccessEvent.Raise();
}

void CloudInitializerBase::Describe(Fields& fields) {
    fields.Inject(cloudAuthenticator_);
    fields.Inject(zLogger);
}

void CloudInitializerBase::OnCreate() {
    Utils::Identifier::Initialize();
}

Task<> CloudInitializerBase::StartUp() {
    constexpr float startDelaySeconds = 0.2f;
    co_await WaitRealSeconds(startDelaySeconds);
    // Sign-in is tried only when the SDK is usable. The event is then chosen by the
    // authenticator's state, so an unusable SDK and a failed sign-in both end as a failure, unless
    // a sign-in already stands.
    if (co_await InitializeSDK()) co_await cloudAuthenticator_->Authenticate();
    (cloudAuthenticator_->Authenticated() ? OnInitializeCloudSuccessEvent : OnInitializeCloudFailedEvent).Raise();
}

class BackendCloudInitializer : public CloudInitializerBase {
public:
    void Describe(Fields& fields) override {
        CloudInitializerBase::Describe(fields);
        fields("logLevel", logLevel_);
    }

private:
    // Returning false here keeps StartUp from trying to sign in. The log level is set in either
    // case, after the dependency check.
    Task<bool> InitializeSDK() override {
        zLogger->LogWithTitle(logTitle, "Backend check dependencies", LoggerColor::BLUE);
        const Sdk::DependencyStatus status = co_await CloudBackend().CheckAndFixDependencies();
        const bool available = status == Sdk::DependencyStatus::Available;
        if (available) {
            zLogger->LogWithTitle(logTitle, "Backend ready to use", LoggerColor::GREEN);
        } else {
            Log::Error("Could not resolve all Backend dependencies: {0}", NameOf(status));
        }
        CloudBackend().SetLogLevel(logLevel_);
        co_return available;
    }

    Sdk::CloudLogLevel logLevel_ = Sdk::CloudLogLevel::Warning;
};

class BackendCloudAuthenticator : public CloudAuthenticatorBase {
public:
    const std::optional<std::string>& UserData() const { return CloudBackend().CurrentUser(); }
    // Callers get the text "undefined" when there is no user, so the ID is not empty and must not
    // be used to test for a sign-in.
    std::string ID() const override { return UserData().value_or("undefined"); }
    // Both the flag and a current user in the SDK are needed, so a user that the SDK has dropped
    // counts as signed out even while the flag is set.
    bool Authenticated() const override { return CloudAuthenticatorBase::Authenticated() && UserData(); }

private:
    // Only a completed sign-in gives true. Cancellation and errors are logged here, because the
    // caller receives no more than a bool.
    Task<bool> AuthenticateSDK() override {
        using enum Sdk::SignInResult::Outcome;
        const Sdk::SignInResult result = co_await CloudBackend().SignInAnonymously();
        if (result.outcome == Cancelled) Log::Error("The anonymous sign-in was cancelled.");
        if (result.outcome == Failed) {
            Log::Error("The anonymous sign-in met an error: {}", result.error);
            for (const std::string& inner : result.innerErrors) Log::Error("Inner exception: {}", inner);
        }
        co_return result.outcome == Completed;
    }

    Task<> SignOutSDK() override {
        zLogger->LogWithTitle(logTitle, "Trying to log out", LoggerColor::BLUE);
        if (!CloudBackend().HasApp()) {
            co_return zLogger->LogWithTitle(logTitle, "Backend app es NULL. Return", LoggerColor::RED);
        }
        // The user is signed out while the app still exists; disposing of it comes last.
        CloudBackend().SignOut();
        CloudBackend().DisposeApp();
        zLogger->LogWithTitle(logTitle, "Disposed", LoggerColor::BLUE);
    }
};

class BackendCrashService : public OnCloudInitialized {
    void CloudInitialized() override {
        CloudBackend().SetCrashCollectionEnabled(true);
        CloudBackend().SetUncaughtExceptionsFatal(true);
    }
};

// Shows the ID at two moments, since either may come first: on enabling, for a text that appears
// after the cloud is ready, and on initialization, for one already on screen.
class SetCloudIDOnTextOnCloudInitialized : public OnCloudInitialized {
public:
    void Describe(Fields& fields) override {
        OnCloudInitialized::Describe(fields);
        fields.Required("idText", idText_);
        fields.Inject(cloudManager_);
    }

private:
    void OnEnable() override { SetText(); }
    void CloudInitialized() override { SetText(); }

    void SetText() {
        if (idText_) idText_->SetText(cloudManager_->ID());
    }

    Ref<ICloudStorageManager> cloudManager_;
    Ref<Text> idText_;
};

class CloudSignoutOnExitApp : public DOOnExitApp {
public:
    void Describe(Fields& fields) override { fields.Inject(cloudAuthenticator_); }
    // The task is handed back instead of being dropped, so the caller can wait for the sign-out to
    // finish before exiting.
    Task<> DOExitApp() override { return cloudAuthenticator_->SignOut(); }

private:
    Ref<ICloudAuthenticator> cloudAuthenticator_;
};

/// A developer's login, which leads to a test scene. The first one persists; a later one destroys itself.
class CloudToolInitializer : public Component {
public:
    void Describe(Fields& fields) override {
        fields.Required("input", input_);
        fields.Required("loginButton", loginButton_);
        fields("scene", scene_);
    }

    const std::string& ID() const { return id_; }

private:
    void OnCreate() override {
        // A later copy leaves before it persists or subscribes, so the first one's ID and button
        // stay in charge.
        if (instance_) return object().Destroy();
        instance_ = this;
        object().Persist();
        loginButton_->clicked.Subscribe(this, &CloudToolInitializer::OnClickLogin);
    }

    void OnClickLogin() {
        // The ID is stored before the scene changes, because the text field may go with the old
        // scene. This object persists, so ID() can still be read in the next one.
        id_ = input_->text();
        Scenes::Load(scene_);
    }

    static inline Ref<CloudToolInitializer> instance_;
    Ref<TextField> input_;
    Ref<Button> loginButton_;
    std::string scene_ = "ZavrolenEngineExamples/Scenes/CloudTesting/CloudTesting";
    std::string id_;
};

// The concrete session classes are visible only in this source file, so they have to be registered
// from here.
void RegisterSessionTypes(TypeRegistry& types) {
    types.Add<BackendCloudInitializer, BackendCloudAuthenticator, BackendCrashService,
              SetCloudIDOnTextOnCloudInitialized, CloudSignoutOnExitApp, CloudToolInitializer>();
}

}  // namespace Zavrolen::Data::Cloud
