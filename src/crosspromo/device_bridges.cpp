/*
 * Fetches the advertising identifier and the install referrer from the platform's services, and
 * answers the tracking permission question without asking anyone. Platform errors are caught here
 * and become a log line and an empty result. The identifier comes from the stored settings when
 * they hold it. The referrer arrives through a listener that the service and the waiting routine
 * share, and the routine polls it until an answer or the time limit.
 */
#include "crosspromo/device_bridges.h"

#include "crosspromo/protocol.h"
#include "engine/storage/stored_settings.h"
#include "sdk/attribution_services.h"

namespace ZCrosspromo {
namespace {

constexpr float referrerLimitSeconds = 5;

/// The service's thread writes the result, then the flag; the main thread reads them the other way round. The
/// service shares it, so an answer that comes too late still has somewhere to go.
class InstallReferrerStateListener : public Sdk::IInstallReferrerListener {
public:
    explicit InstallReferrerStateListener(const Sdk::IInstallReferrerClient& client) : client_(client) {}

    void OnSetupFinished(int responseCode) override {
        try {
            if (responseCode == 0) {
                result_ = client_.GetInstallReferrer();
            } else {
                Log::Error("Failed to get referrer, response code: {}", responseCode);
            }
        } catch (const Sdk::PlatformError& error) {
            Log::Error("Error getting referrer details: {}", error.what());
        }
        // Set on every path, including a bad response code or a caught error, so a failure ends
        // the wait early. The release pairs with the acquire in connected(), which makes the text
        // in result_ visible to a thread that sees true.
        connected_.store(true, std::memory_order_release);
    }

    // The flag stays as it is, so a disconnection alone does not end the wait.
    void OnServiceDisconnected() override { Log::Info("Install referrer service disconnected"); }

    bool connected() const { return connected_.load(std::memory_order_acquire); }
    // Testing the flag first keeps the main thread from reading the text while the service may
    // still be writing it.
    std::string result() const { return connected() ? result_ : std::string(); }

private:
    const Sdk::IInstallReferrerClient& client_;
    std::string result_;
    std::atomic<bool> connected_ = false;
};

// Turns a PlatformError into a logged false. Exceptions of other types pass through to the caller.
bool Attempt(std::string_view failure, const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const Sdk::PlatformError& error) {
        Log::Error("{}: {}", failure, error.what());
        return false;
    }
}

}  // namespace

AdvertisementId AdvertisementIdProvider::GetAdvertisementId(bool) {
    const AdvertisementId stored{StoredSettings::GetString(STORED_AD_ID_KEY),
                                 StoredSettings::GetString(STORED_AD_ID_TYPE_KEY)};
    // Both parts must be present; a half-stored pair is ignored and the platform is asked again.
    if (!stored.id.empty() && !stored.idType.empty()) {
        SafeLog::Info("AdvertisementIdProvider: Usando ad_id almacenado en Android: {}", stored.id);
        return stored;
    }

    Sdk::AdvertisingIdInfo info;
    const auto ask = [&] { info = Sdk::AdvertisingIdClient().GetInfo(); };
    // Neither this return nor the next one stores anything, so a later call asks afresh.
    if (!Attempt("AdvertisementIdProvider: Excepción al obtener GAID", ask)) return {};
    if (info.limitAdTracking || info.id.empty()) {
        Log::Warning(
            "AdvertisementIdProvider: Limit Ad Tracking está habilitado o ad_id está vacío, no se puede obtener GAID.");
        return {};
    }

    const AdvertisementId found{info.id, "GAID"};
    SafeLog::Info("AdvertisementIdProvider: GAID obtenido correctamente: {}", found.id);
    StoredSettings::SetString(STORED_AD_ID_KEY, found.id);
    StoredSettings::SetString(STORED_AD_ID_TYPE_KEY, found.idType);
    StoredSettings::Save();
    SafeLog::Info("AdvertisementIdProvider: Nuevo ad_id de Android almacenado: {} de tipo {}", found.id, found.idType);
    return found;
}

Routine InstallReferrerManager::GetInstallReferrerInfo(std::function<void(const std::string&)> onReferrerReceived) {
    Sdk::IInstallReferrerClient* client = nullptr;
    std::shared_ptr<InstallReferrerStateListener> listener;
    const auto connect = [&] {
        listener = std::make_shared<InstallReferrerStateListener>(*client);
        client->StartConnection(listener);
    };
    // The order matters: if creating the client fails, the || skips connect, which would
    // dereference a null pointer.
    if (!Attempt("Error creating referrer client", [&] { client = &Sdk::InstallReferrerClient(); }) ||
        !Attempt("Error connecting to referrer service", connect)) {
        onReferrerReceived({});
        co_return;
    }

    const double limit = Time::Now() + referrerLimitSeconds;
    // The time limit covers a service that never answers: a wait begun at 12.0 gives up at 17.0,
    // and result() is then empty.
    co_await WaitUntil([&] { return listener->connected() || Time::Now() >= limit; });
    onReferrerReceived(listener->result());
    // Comes after the callback, so an error while disconnecting is logged but cannot cost the
    // caller its answer.
    Attempt("Error ending referrer connection", [&] { client->EndConnection(); });
}

Routine ATTManager::RequestTrackingPermission(std::function<void(int status)> callback) {
    constexpr int authorized = 3;
    callback(authorized);
    co_await NextFrame();
}

}  // namespace ZCrosspromo
