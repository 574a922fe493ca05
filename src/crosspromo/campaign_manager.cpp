/*
 * Registers the player once the ads have finished starting, then fetches a campaign and preloads
 * its interstitial, so that ShowInterstitial can put it on screen at once. Loads run in a single
 * routine, and a request made meanwhile is only noted in loadWanted_. Progress and failures are
 * told through events, and a show that finds nothing ready asks for the next load.
 */
#include "crosspromo/campaign_manager.h"

#include "ads/ads_contracts.h"
#include "crosspromo/deeplink_manager.h"
#include "engine/device/device.h"

namespace ZCrosspromo {

void CampaignManager::Describe(Fields& fields) {
    fields.Inject(adsInitializer);
    fields.Required("interstitialTemplate", interstitialTemplate);
    fields.Required("campaignCanvas", campaignCanvas);
    fields.Required("gameIdentifier", gameIdentifier);
    fields("newPlayer", newPlayer);
}

void CampaignManager::OnCreate() {
    Instance = this;
    _interstitialService =
        std::make_unique<ZCrosspromo::InterstitialService>(std::make_unique<MediaService>(), interstitialTemplate,
                                                           *campaignCanvas, _networkHandler, _advertisementIdProvider);
    adsInitializer->OnInitializeSuccessEvent.Subscribe(this, &CampaignManager::Initialize);
    // A failed start of the ads leads to the same step, so campaigns do not depend on it.
    adsInitializer->OnInitializeFailedEvent.Subscribe(this, &CampaignManager::Initialize);
    // The service has to be built before this line, as the subscription is made on it.
    _interstitialService->OnInterstitialClosed.Subscribe(this, &CampaignManager::OnInterstitialClosed);
    CheckZavID();
}

IDeepLinkManager& CampaignManager::DeepLinkManager() {
    return DeeplinkManager::Instance();
}

void CampaignManager::CheckZavID() {
    const AdvertisementId found = _advertisementIdProvider.GetAdvertisementId();
    ZavID = found.id;
    ZavIDType = found.idType;
    // The ID and its type are stored before the event, so subscribers can read the fields as well;
    // gotZavID turns true only after they have been called.
    OnGetZavID.Raise(found.idType, found.id);
    gotZavID = true;
}

void CampaignManager::Initialize() {
    StartRoutine(
        RegisterAndLoadCampaign(Device::UniqueIdentifier(), _advertisementIdProvider.GetAdvertisementId(newPlayer).id));
}

// The strings come by value, because the routine outlives the call in Initialize that made them.
Routine CampaignManager::RegisterAndLoadCampaign(std::string deviceId, std::string adId) {
    SafeLog::Info("Registrando Device ID: {} and Ad ID: {}", deviceId, adId);
    bool registered = false;
    // The callback writes to a local of this routine, which stays alive while the registration is
    // awaited. If it is never called, registered stays false and the error is raised.
    co_await _playerAuthService.RegisterPlayer(deviceId, adId, "android", gameIdentifier,
                                               [&](bool ok) { registered = ok; });
    if (registered) {
        LoadInterstitial();
    } else {
        OnErrorMessage.Raise("Error al registrar el jugador.");
    }
}

void CampaignManager::ShowInterstitial(const std::string& placementName) {
    // The menu asks again 500 ms after a return from a map, when the first one is usually still on screen.
    if (_interstitialService->IsShowing()) {
        return Log::Info("An interstitial is on screen already; {} is passed over", placementName);
    }
    // Both are needed: the campaign that was preloaded last and a service that is ready to show
    // it.
    if (currentCampaign && _interstitialService->InterstitialReady()) {
        _interstitialService->ShowInterstitial(*currentCampaign, placementName);
        OnLogMessage.Raise("Intersticial mostrado.");
    } else {
        OnErrorMessage.Raise("No hay campaña válida o intersticial listo para mostrar.");
        // This request shows nothing later by itself; the load only prepares for the next call.
        LoadInterstitial();
    }
}

void CampaignManager::LoadInterstitial() {
    // Its close starts a load in any case.
    if (_interstitialService->IsShowing()) return;
    OnLogMessage.Raise("Cargando intersticial...");
    // Set before the check, so a load that is already running sees the request and may go round
    // again instead of a second routine starting beside it.
    loadWanted_ = true;
    if (!load_.IsRunning()) load_ = StartRoutine(LoadWhileWanted());
}

Routine CampaignManager::LoadWhileWanted() {
    // The running load may have set out before the registration ended, and be refused for that.
    do {
        // Cleared before the load, so that only requests made during it count. If that load fails,
        // one such request brings another round; if it succeeds, the ready interstitial ends the
        // loop.
        loadWanted_ = false;
        co_await LoadCampaign();
    } while (loadWanted_ && !_interstitialService->InterstitialReady());
}

Routine CampaignManager::LoadCampaign() {
    co_await _campaignService.FetchCampaigns(gameIdentifier);
    const std::optional<Campaign> campaign = _campaignService.GetCurrentCampaign();
    // Ends here without touching currentCampaign, so one preloaded earlier is kept.
    if (!campaign) co_return OnErrorMessage.Raise("No se encontró ninguna campaña nueva.");
    campaignAvailable = true;
    // Says only that a campaign exists; whether it can be shown is told by OnInterstitialReady
    // after the preload.
    OnCampaignAvailable.Raise();

    co_await _interstitialService->PreloadInterstitial(*campaign);
    // A failed preload empties the field, so ShowInterstitial is never given a campaign whose
    // media did not load.
    currentCampaign = _interstitialService->IsInterstitialPreloaded() ? campaign : std::nullopt;
    if (currentCampaign) {
        OnInterstitialReady.Raise();
    } else {
        OnErrorMessage.Raise("Error al precargar el intersticial.");
    }
}

}  // namespace ZCrosspromo
