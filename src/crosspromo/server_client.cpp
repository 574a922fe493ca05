/*
 * Carries out the conversations with the server: registration, campaign fetch, impressions, clicks
 * and rewards. Each routine builds its request with Protocol, waits for the response, parses the
 * body where it needs one, and reports through a callback, an event or a stored member. Most go
 * through NetworkRequestHandler, which repeats failed requests with growing waits, while the
 * campaign fetch is sent once. Registration stores the bearer token in TokenManager, and the
 * placement of the latest impression is kept for the clicks that follow.
 */
#include "crosspromo/server_client.h"

#include "engine/device/device.h"
#include "engine/scene/scenes.h"
#include "engine/storage/stored_settings.h"

namespace ZCrosspromo {
namespace {

// Gives a campaign only if it has an image address; a failed request, an unreadable body and a
// missing campaign all give nothing.
std::optional<Campaign> ReadCampaign(const WebResponse& response) {
    if (!response.ok()) {
        Log::Error("[CampaignService] Error al obtener campañas: {}", response.error);
        return std::nullopt;
    }
    SafeLog::Info("[CampaignService] JSON recibido: {}", response.body);
    // An unreadable body becomes an empty reply here, so it is reported below like a reply without
    // a campaign.
    std::optional<Campaign> campaign =
        ParseReply<CampaignsResponse>(response.body).value_or(CampaignsResponse{}).campaign;
    if (!campaign) {
        Log::Error("[CampaignService] No se recibió ninguna campaña válida");
        return std::nullopt;
    }
    if (campaign->image_url.empty()) {
        Log::Error("[CampaignService] URL de medio inválida");
        return std::nullopt;
    }
    SafeLog::Info("[CampaignService] - URL final construida: {}", campaign->image_url);
    // Set here so that users of the campaign need not handle a missing type.
    if (campaign->media_type.empty()) campaign->media_type = "image";
    return campaign;
}

}  // namespace

// Made on first use. It persists because the routines it runs have to outlive the scene in which
// they were started.
RoutineRunner& RoutineRunner::Instance() {
    if (!instance_) {
        instance_ = &Scenes::Create("RoutineRunner").Add<RoutineRunner>();
        instance_->object().Persist();
    }
    return *instance_;
}

// The wait doubles from 1.5 seconds up to 8: 1.5, 3, 6, 8, 8 and so on. With the usual 3 sends
// that is at most 4.5 seconds of waiting. Whatever is not ok counts as a failure and is sent
// again, so a request may reach the server more than once.
Task<WebResponse> NetworkRequestHandler::SendRequest(WebRequest request, int maxRetries) {
    // What the caller gets when maxRetries is below 1 and the loop never runs.
    WebResponse response{.error = "The request was not sent"};
    float wait = INITIAL_WAIT_TIME;
    for (int attempt = 1; attempt <= maxRetries; ++attempt) {
        response = co_await Web::Send(request);
        // Leaves before the wait, so the last failure is returned without delay.
        if (response.ok() || attempt == maxRetries) break;
        Log::Warning("Intento {} fallido. Reintentando en {} segundos...", attempt, wait);
        co_await WaitSeconds(wait);
        wait = std::min(2 * wait, MAX_WAIT_TIME);
    }
    co_return response;
}

Routine PlayerAuthService::RegisterPlayer(std::string deviceId, std::string adId, std::string platform,
                                          std::string gameIdentifier, std::function<void(bool)> callback) {
    if (deviceId.empty()) Log::Error("[PlayerAuthService] deviceId es nulo o vacío");
    // The callback still gets its answer when nothing is sent. A missing server is not logged, a
    // missing device id is.
    if (deviceId.empty() || !Protocol::ServerIsSet()) {
        callback(false);
        co_return;
    }
    const WebRequest request = Protocol::Register(deviceId, adId, platform, gameIdentifier);
    Log::Info("[PlayerAuthService] JSON enviado: {}", request.body);
    Log::Info("[PlayerAuthService] Registrando jugador en: {}", request.url);
    callback(Accept(co_await _networkHandler.SendRequest(request)));
}

// Decides whether the registration counts, and saves the credentials if so. Only player_id is
// required: {"player_id": "p1"} is accepted, but IsAuthenticated stays false because the token is
// empty.
bool PlayerAuthService::Accept(const WebResponse& response) {
    if (response.result == WebResponse::Result::ConnectionError) {
        Log::Error("[PlayerAuthService] Error de conexión.");
        return false;
    }
    if (!response.ok()) {
        Log::Error("[PlayerAuthService] Error al registrar el jugador: {}", response.error);
        return false;
    }
    std::string problem;
    const auto reply = ParseReply<RegisterResponse>(response.body, &problem);
    // An empty body has no parse problem worth logging; it goes on and is refused below for lack
    // of a player_id.
    if (!reply && !response.body.empty()) {
        SafeLog::Error("[PlayerAuthService] Error procesando respuesta: {}", problem);
        return false;
    }
    const bool valid = reply && !reply->player_id.empty();
    // Saved before the reply is logged, so that the new token is already the one to be masked.
    if (valid) SaveAuthData(reply->token, reply->player_id);
    // Written anew from what was understood, because the body may hold the token in places that we do not know.
    SafeLog::Info("[PlayerAuthService] Respuesta del servidor: {}",
                  reply ? ToJson({{"player_id", reply->player_id}, {"token", "***"}}) : "");
    if (!valid) Log::Error("[PlayerAuthService] Respuesta del backend inválida o falta player_id.");
    return valid;
}

void PlayerAuthService::SaveAuthData(std::string token, std::string id) {
    authToken = std::move(token);
    playerID = std::move(id);
    // Reads the member, because the parameter has been moved from by now.
    TokenManager::StoreToken(authToken);
}

// Without a server the current campaign is left alone. Otherwise it stays readable until the
// response arrives and is then replaced, by nothing if the fetch failed.
Routine CampaignService::FetchCampaigns(std::string gameIdentifier) {
    if (!Protocol::ServerIsSet()) co_return;
    Log::Info("[CampaignService] Modo PROD, solo campañas públicas");
    currentCampaign = ReadCampaign(co_await Web::Send(Protocol::FetchCampaign(gameIdentifier)));
}

Routine TrackingService::TrackImpression(Campaign campaign, std::string placementName) {
    // Set before the request, so that a click reports this placement even while the impression is
    // under way or after it has failed.
    currentPlacement = placementName;
    const WebResponse response = co_await _networkHandler.SendRequest(Protocol::Impression(campaign.id, placementName));
    if (!response.ok()) {
        Log::Error("Error tracking impression: {}", response.error);
        co_return;
    }
    OnImpressionTracked.Raise(campaign, currentPlacement);
    SafeLog::Info("Impression tracked for campaign: {}", campaign.id);
}

// Reports the click and then hands over an address: the store's from the reply, or else the
// campaign's own. The placement sent is that of the latest TrackImpression, and empty if there was
// none. Without a device id the routine ends before sending, and the callback does not run.
Routine TrackingService::TrackClick(Campaign campaign, std::function<void(const std::string&)> onRedirectUrlReceived) {
    const std::string deviceId = Device::UniqueIdentifier();
    const std::string adId = _advertisementIdProvider.GetAdvertisementId().id;
    if (deviceId.empty()) {
        Log::Error("TrackClick: Device ID is null or empty");
        co_return;
    }
    const WebResponse response =
        co_await _networkHandler.SendRequest(Protocol::Click(campaign.id, deviceId, adId, currentPlacement));
    if (!response.ok()) {
        Log::Error("Error tracking click: {}", response.error);
        // A failed report does not keep the player from the promoted game: the campaign's own
        // address is used. No event is raised and no token is stored.
        onRedirectUrlReceived(campaign.redirect_url);
        co_return;
    }

    SafeLog::Info("Response: {}", response.body);
    const auto reply = ParseReply<ClickResponse>(response.body);
    if (!reply) co_return;
    SafeLog::Info(
        "Click tracked for campaign: Json response URL= {}, CampaignName:{}, CampaignID={}, PackageName={}, Tracking "
        "Token= {}",
        reply->store_url, campaign.name, campaign.id, campaign.package_name, reply->tracking_token);
    OnImpressionClicked.Raise(campaign, reply->tracking_token, currentPlacement);
    if (reply->store_url.empty()) {
        SafeLog::Info("Redirecting to custom URL: {}", campaign.redirect_url);
        onRedirectUrlReceived(campaign.redirect_url);
        co_return;
    }
    SafeLog::Info("Redirecting to store: {}", reply->store_url);
    // Only a redirect to the store keeps the token, replacing that of an earlier click. It is
    // saved before the callback, since opening the address may take the player out of the game.
    StoredSettings::SetString(TRACKING_TOKEN_KEY, reply->tracking_token);
    StoredSettings::Save();
    onRedirectUrlReceived(reply->store_url);
}

// An empty list means that the server has no rewards waiting, while nothing means that it was not
// asked or gave no usable answer. Unless the routine is cancelled, the callback runs once in
// either case.
Routine TrackingService::CheckPendingRewards(
    std::function<void(const std::optional<std::vector<Reward>>&)> onRewardsReceived) {
    std::optional<std::vector<Reward>> rewards;
    if (Protocol::ServerIsSet()) {
        const WebResponse response = co_await _networkHandler.SendRequest(Protocol::PendingRewards());
        // Starts as the request's error and is overwritten by ParseReply if the request succeeded
        // but its body is unreadable, so one log line serves both failures.
        std::string problem = response.error;
        if (const auto reply = response.ok() ? ParseReply<RewardsResponse>(response.body, &problem) : std::nullopt) {
            rewards = reply->rewards;
        } else {
            SafeLog::Error("Error checking pending rewards: {}", problem);
        }
    }
    onRewardsReceived(rewards);
}

// Success is judged by the response's status alone; the body is not read.
Routine TrackingService::MarkRewardAsClaimedRoutine(std::string trackingToken, std::function<void(bool)> onComplete) {
    const WebResponse response = co_await _networkHandler.SendRequest(Protocol::ClaimReward(trackingToken));
    if (!response.ok()) Log::Error("Error marking reward as claimed: {}", response.error);
    onComplete(response.ok());
}

}  // namespace ZCrosspromo
