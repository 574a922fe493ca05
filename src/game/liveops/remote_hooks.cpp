/*
 * Passes fetched remote parameters on to the game's managers and adds the game mode to telemetry
 * events. A parameter can arrive before the manager it is meant for exists, and the hooks deal
 * with that in two ways. The game mode and the direct-to-play setting wait for their manager
 * through ApplyOnceCreated, while the ad settings are applied only if theirs is already there.
 * RegisterRemoteHooks makes all of these classes known to the type registry.
 */
#include "game/liveops/remote_hooks.h"

#include "cloud/analytics/back_ends.h"
#include "cloud/remote_config/remote_config.h"
#include "engine/scene/type_registry.h"
#include "game/ads/ads_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/transition_manager.h"

namespace Game {
namespace {

using IntHook = Zavrolen::Data::Cloud::RemoteConfig::DoOnFetchIntParameterOnCloudRemoteConfig;
using BoolHook = Zavrolen::Data::Cloud::RemoteConfig::DoOnFetchBoolParameterOnCloudRemoteConfig;

// How long ApplyOnceCreated sleeps between looks. A manager that already exists gets its value
// without any wait; one created 0.5 seconds later gets it at about 0.6.
constexpr float pollSeconds = 0.2f;

/// Hands a value to a manager as soon as that exists. The wait ends with the hook.
template <class Manager, class T>
Task<> ApplyOnceCreated(Object& /*hook*/, void (Manager::*apply)(T), T value) {
    while (!Manager::instance) co_await WaitRealSeconds(pollSeconds);
    (*Manager::instance.*apply)(value);
}

}  // namespace

// The mode is handed over by value, since the waiting task can outlast this call. T is deduced
// from both the method and the value, so the manager's method must take exactly the type passed
// here.
class SetDefaultGameModeOnFetchIntParameterOnCloudRemoteConfig : public IntHook {
    void DOOnFetchIntParameter(int mode) override {
        ApplyOnceCreated(*this, &GameManager::DefaultGameModeInitialize, mode);
    }
};

class SetDirectToPlayOnFetchBoolParameterOnCloudRemoteConfig : public BoolHook {
    void DOOnFetchBoolParameter(bool direct) override {
        ApplyOnceCreated(*this, &TransitionManager::SetDirectToPlayFirstSession, direct);
    }
};

// Does not wait: with no TransitionManager at the moment of the call, the value is dropped and the
// manager keeps its own delay.
class SetAdsAOADelayOnFetchIntParameterOnCloudRemoteConfig : public IntHook {
    void DOOnFetchIntParameter(int seconds) override {
        if (TransitionManager::instance) TransitionManager::instance->SetMaxAOADelay(seconds);
    }
};

class SetGhostModeIVRateOnFetchIntParameterOnCloudRemoteConfig : public IntHook {
    void DOOnFetchIntParameter(int seconds) override {
        if (AdsManager::instance) AdsManager::instance->SetGhostModeIVAdsRate(seconds);
    }
};

class SetGhostModeRVRateOnFetchIntParameterOnCloudRemoteConfig : public IntHook {
    void DOOnFetchIntParameter(int seconds) override {
        if (AdsManager::instance) AdsManager::instance->SetGhostModeRVAdsRate(seconds);
    }
};

// Like the two rate hooks above, it needs AdsManager to exist when the value arrives.
class SetGhostModeTypeOnFetchIntParameterOnCloudRemoteConfig : public IntHook {
    void DOOnFetchIntParameter(int type) override {
        if (AdsManager::instance) AdsManager::instance->SetGhostModeType(type);
    }
};

// Events sent before GameManager exists go out without the GameMode parameter. The mode is read
// anew for each event, so it follows a change of selectedGameMode.
class TelemetryCloudAnalyticsCustomizeEventsLegacy
    : public Zavrolen::Data::Cloud::Analytics::TelemetryCloudAnalyticsCustomizeEvents {
    void OnCustomizeEvents(Sdk::TelemetryEvent& event) override {
        if (GameManager::instance) event.SetParameter("GameMode", NameOf(GameManager::instance->selectedGameMode));
    }
};

// These classes are named nowhere else in the registration, so a new hook has to be added to this
// list as well.
void RegisterRemoteHooks(TypeRegistry& types) {
    types.Add<SetDefaultGameModeOnFetchIntParameterOnCloudRemoteConfig,
              SetDirectToPlayOnFetchBoolParameterOnCloudRemoteConfig,
              SetAdsAOADelayOnFetchIntParameterOnCloudRemoteConfig,
              SetGhostModeIVRateOnFetchIntParameterOnCloudRemoteConfig,
              SetGhostModeRVRateOnFetchIntParameterOnCloudRemoteConfig,
              SetGhostModeTypeOnFetchIntParameterOnCloudRemoteConfig, TelemetryCloudAnalyticsCustomizeEventsLegacy>();
}

}  // namespace Game
