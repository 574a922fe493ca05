/*
 * Turns an install referrer or a deep link into a request to the server and, once accepted, into
 * an event for listeners. A tracking token leads to verification; a referrer without one leads to
 * attribution, provided its source is on the list. Both routes end in Announce, which builds the
 * track, raises the event and may start a reward check. On the first launch the referrer is tried
 * before the start link, and linkHandled_ records whether a link has come in the meantime.
 * DeeplinkHandler takes a shorter path of its own that ends in a log line.
 */
#include "crosspromo/deeplink_manager.h"

#include "crosspromo/reward_manager.h"
#include "engine/device/device.h"
#include "engine/device/links.h"
#include "engine/scene/scenes.h"
#include "engine/storage/stored_settings.h"

namespace ZCrosspromo {
namespace {

// The sources that SendAttributionDataToBackend lets through. The comparison is exact, so a
// difference in case is enough to be turned away.
constexpr std::string_view campaignSources[] = {
    crossPromotionSource, "playstore-ads",    "playstore-facebook", "appstore-paid",     "apple_search_ads",
    "appstore-organic",   "appstore-unknown", "playstore-organic",  "playstore-unknown",
};

/// A reply that cannot be read counts as a refusal, with the reason as its message.
InstallVerifyResponse ReadVerdict(const std::string& body) {
    InstallVerifyResponse unreadable;
    // ParseReply has run before value_or reads its argument, so a reason written through the
    // pointer is part of the value returned.
    return ParseReply<InstallVerifyResponse>(body, &unreadable.message).value_or(unreadable);
}

}  // namespace

DeeplinkManager& DeeplinkManager::Instance() {
    // Relies on OnCreate having set _instance by the time Add returns, because the next statement
    // dereferences it.
    if (!_instance) Scenes::Create("DeeplinkManager").Add<DeeplinkManager>();
    return *_instance;
}

void DeeplinkManager::Describe(Fields& fields) {
    fields("autoCheckRewardsAfterVerification", autoCheckRewardsAfterVerification);
}

void DeeplinkManager::OnCreate() {
    if (_instance) return;
    _instance = this;
    object().Persist();
    Links::DeepLinkActivated().Subscribe(this, &DeeplinkManager::OnDeepLinkActivated);
    // The presence of the key counts, not its value. On later launches the start link is handled
    // at once; on the first it waits for the referrer.
    if (StoredSettings::HasKey(FIRST_LAUNCH_KEY)) return HandleInitialDeepLink();

    Log::Info("Primera ejecución detectada");
    // The mark is saved before the lookup begins, so a lookup that is cut short is not repeated on
    // the next launch.
    StoredSettings::SetInt(FIRST_LAUNCH_KEY, 1);
    StoredSettings::Save();
    StartRoutine(HandleFirstLaunch());
}

Routine DeeplinkManager::HandleFirstLaunch() {
    bool used = false;
    // The flag lives in this routine's frame, which outlasts the awaited lookup, so the callback
    // can write to it by reference.
    co_await InstallReferrerManager::GetInstallReferrerInfo([&](const std::string& text) { used = UseReferrer(text); });
    // A link that came meanwhile has taken the start link's place, and has been seen to.
    if (!used && !linkHandled_) HandleInitialDeepLink();
}

// True means that the referrer held attribution data, not that the server accepted it: the
// requests carry on after the return. A refused request therefore does not bring the start link
// back into play.
bool DeeplinkManager::UseReferrer(const std::string& referrer) {
    if (referrer.empty()) return false;
    SafeLog::Info("Received install referrer: {}", referrer);
    const std::optional<Attribution> attribution = ReadReferrer(referrer);
    if (!attribution) return false;
    // A token takes precedence: a referrer that has both a token and UTM parameters goes to
    // verification only.
    if (attribution->trackingToken.empty()) {
        Log::Info("Found UTM parameters in referrer");
        SendAttributionDataToBackend(*attribution);
    } else {
        SafeLog::Info("Found tracking token in referrer: {}", attribution->trackingToken);
        VerifyInstallation(*attribution);
    }
    return true;
}

void DeeplinkManager::HandleInitialDeepLink() {
    const std::string link = Links::StartLink();
    if (link.empty()) return;
    SafeLog::Info("App abierta con URL inicial: {}", link);
    OnDeepLinkActivated(link);
}

void DeeplinkManager::OnDeepLinkActivated(const std::string& url) {
    // Set before the address is examined, so a link without a token also counts as handled and
    // keeps HandleFirstLaunch from turning to the start link.
    linkHandled_ = true;
    SafeLog::Info("Deep link activado: {}", url);
    const auto query = QueryOf(url);
    if (!query) return Log::Error("Error processing deeplink: it is not an address");
    const std::string token = TrackingTokenOf(ParseQueryString(*query));
    if (token.empty()) return Log::Warning("No se encontró tracking token en el deep link");
    SafeLog::Info("Tracking token encontrado en deep link: {}", token);
    VerifyInstallation({token, std::string(crossPromotionSource)});
}

void DeeplinkManager::VerifyInstallation(const Attribution& attribution) {
    SafeLog::Info("Verificando instalación con token: {}, fuente: {}", attribution.trackingToken, attribution.source);
    const std::string adId = _advertisementIdProvider.GetAdvertisementId().id;
    // A missing device identifier ends the attempt, while an empty advertising identifier is
    // simply passed on.
    if (Device::UniqueIdentifier().empty()) return Log::Error("No se pudo obtener el device ID");
    if (!Protocol::ServerIsSet()) return;
    const WebRequest request = Protocol::VerifyInstall(attribution, Device::UniqueIdentifier(), adId);
    SafeLog::Info("Enviando verificación a: {}", request.url);
    RoutineRunner::StartRoutineStatic(SendVerification(request, attribution));
}

// Both parameters are taken by value because the routine outlives its caller. OnDeepLinkActivated,
// for one, passes a temporary attribution that is gone by the time the response arrives.
Routine DeeplinkManager::SendVerification(WebRequest request, Attribution attribution) {
    const WebResponse response = co_await _networkHandler.SendRequest(request);
    if (!response.ok()) {
        Log::Error("Error verifying installation: {}", response.error);
        co_return SafeLog::Error("Response: {}", response.body);
    }
    SafeLog::Info("Respuesta de verificación: {}", response.body);
    const InstallVerifyResponse reply = ReadVerdict(response.body);
    // A request can fail in two ways: in transport, checked above, or by a refusal inside a
    // response that arrived intact, checked here.
    if (!reply.success) co_return SafeLog::Error("Verificación falló: {}", reply.message);
    Announce(attribution, reply, reply.campaign_id, reply.campaign_name, "Verificación exitosa");
}

void DeeplinkManager::SendAttributionDataToBackend(const Attribution& attribution) {
    const std::string adId = _advertisementIdProvider.GetAdvertisementId().id;
    // The source is checked before a request is built, so an unlisted one costs no traffic.
    if (std::ranges::count(campaignSources, attribution.source) == 0) {
        return Log::Warning("Atribución no es de una campaña válida. No se enviará al backend.");
    }
    if (!Protocol::ServerIsSet()) return;
    const WebRequest request = Protocol::Attribute(attribution, Device::UniqueIdentifier(), adId);
    SafeLog::Info("Enviando atribución a: {}", request.url);
    RoutineRunner::StartRoutineStatic(SendAttribution(request, attribution));
}

Routine DeeplinkManager::SendAttribution(WebRequest request, Attribution attribution) {
    const WebResponse response = co_await _networkHandler.SendRequest(request);
    if (!response.ok()) {
        Log::Error("Error enviando atribución: {}", response.error);
        co_return SafeLog::Error("Respuesta: {}", response.body);
    }
    SafeLog::Info("Respuesta de atribución: {}", response.body);
    const InstallVerifyResponse reply = ReadVerdict(response.body);
    if (!reply.success) co_return SafeLog::Error("Atribución falló: {}", reply.message);
    // The campaign is named from the referrer here, not from the reply as in SendVerification, and
    // utm_campaign serves as both id and name.
    Announce(attribution, reply, attribution.Datum("utm_campaign"), attribution.Datum("utm_campaign"),
             "Atribución enviada exitosamente.");
}

void DeeplinkManager::Announce(const Attribution& attribution, const InstallVerifyResponse& reply,
                               const std::string& campaignId, const std::string& campaignName,
                               std::string_view accepted) {
    // The track is filled completely before the event, since listeners get it as a const
    // reference. On the way from UseReferrer to attribution the token in it is empty.
    InstallVerifyTrack track(attribution.trackingToken, Device::UniqueIdentifier(), Application::Identifier());
    track.SetAttributionSource(attribution.source, attribution.DataJson());
    track.SetInstallVerifyResponse(reply);
    track.SetCampaignData(campaignId, campaignName);
    OnInstallReferrerReceived.Raise(track);
    // The acceptance is logged before the reward check that it leads to.
    Log::Info("{}", accepted);
    // RewardManager::Instance is reached only with the setting on, and after the listeners have
    // had the track.
    if (autoCheckRewardsAfterVerification) RewardManager::Instance().CheckAndClaimPendingRewards();
}

void DeeplinkHandler::OnCreate() {
    Links::DeepLinkActivated().Subscribe(this, &DeeplinkHandler::HandleLink);
    if (!Links::StartLink().empty()) HandleLink(Links::StartLink());
}

void DeeplinkHandler::HandleLink(const std::string& url) {
    const auto text = QueryOf(url);
    if (!text) return Log::Error("Error parsing deeplink URL: it is not an address");
    const Query query = ParseQueryString(*text, false);
    if (query.contains("tracking_token") && Protocol::ServerIsSet()) StartRoutine(Verify(query.at("tracking_token")));
}

// The token is a copy because the parsed query it comes from belongs to HandleLink and is gone
// once this routine waits.
Routine DeeplinkHandler::Verify(std::string trackingToken) {
    const WebResponse response = co_await _networkHandler.SendRequest(Protocol::VerifyInstall(
        trackingToken, Device::UniqueIdentifier(), _advertisementIdProvider.GetAdvertisementId().id));
    if (!response.ok()) co_return Log::Error("Error verifying installation: {}", response.error);
    const auto reply = ParseReply<TrackingResponse>(response.body);
    // The reply is tested before it is read, as it has no value when the body could not be parsed.
    // Any outcome other than a granted reward ends without a log line.
    if (reply && reply->success && reply->reward_status == "rewarded") {
        SafeLog::Info("Reward received: {}", reply->reward_item_id);
    }
}

}  // namespace ZCrosspromo
