/*
 * Preloads one campaign's image or video into a hidden instance of a template, shows it on
 * request, and reports the impression and the click. A preload must finish before
 * ShowInterstitial, which accepts only the campaign that was loaded. _currentCampaign is set by a
 * finished preload, and _isShowingInterstitial protects what is on screen, because Reset does
 * nothing while it is set. The start and end of a video go out through events held by the runtime,
 * on which AudioManagerForAds mutes and restores the music.
 */
#include "crosspromo/interstitial_service.h"

#include "engine/audio/music.h"
#include "engine/core/runtime.h"
#include "engine/device/links.h"
#include "engine/ui/ui.h"
#include "engine/video/video_player.h"

namespace ZCrosspromo {
namespace {

// Held by the runtime and fetched by type, so a listener can subscribe without knowing any
// particular InterstitialService.
struct VideoEvents : Object {
    Event<> started;
    Event<> finished;
};

// The type is compared in lower case, so "Video" and "VIDEO" both match. Any other type is treated
// as an image, and image_url holds the address for either kind.
bool IsVideo(const Campaign& campaign) {
    return Lowered(campaign.media_type) == "video" && !campaign.image_url.empty();
}

/// The address is the server's word, so it gets less than the game's own links do.
void OpenTarget(const std::string& url) {
    const auto kind = Links::KindOf(url);
    if (kind == Links::Kind::web || kind == Links::Kind::store) {
        Links::Open(url);
    } else {
        Log::Warning("[InterstitialService] A click opens only web and store addresses");
    }
}

}  // namespace

Event<>& InterstitialService::OnVideoStarted() {
    return Runtime::Get<VideoEvents>().started;
}

Event<>& InterstitialService::OnVideoFinished() {
    return Runtime::Get<VideoEvents>().finished;
}

InterstitialService::InterstitialService(std::unique_ptr<IMediaService> mediaService,
                                         const ObjectTemplate& interstitialTemplate, SceneObject& campaignCanvas,
                                         INetworkRequestHandler& networkHandler,
                                         IAdvertisementIdProvider& advertisementIdProvider)
    : _mediaService(std::move(mediaService)), _trackingService(networkHandler, advertisementIdProvider) {
    _interstitialInstance =
        Instantiate(interstitialTemplate, &campaignCanvas, [](SceneObject& instance) { instance.SetActive(false); });
    FindPage("ImageContainer", "imagen", _imageContainer, _campaignImage);
    FindPage("VideoContainer", "video", _videoContainer, _videoRenderer);
    _aspectRatioAdjuster = _interstitialInstance->GetBelow<AspectRatioAdjuster>(Search::All);
    _videoAspectRatioAdjuster = _interstitialInstance->GetBelow<VideoAspectRatioAdjuster>(Search::All);
}

// A page needs both its medium and its close button. If one is missing the medium is nulled, which
// makes SetUp refuse that kind later, while the other page goes on working.
template <class Medium>
void InterstitialService::FindPage(std::string_view name, std::string_view kind, Ref<SceneObject>& page,
                                   Ref<Medium>& medium) {
    page = _interstitialInstance->Find(name);
    medium = page ? page->GetBelow<Medium>(Search::All) : nullptr;
    const SceneObject* close = page ? page->Find("CloseButton") : nullptr;
    if (!medium || !close) {
        medium = nullptr;
        Log::Error("[InterstitialService] Faltan componentes de {}", kind);
        return;
    }
    Log::Info("[InterstitialService] Componentes de {} asignados correctamente.", kind);
    close->Require<Button>().clicked.Subscribe(this, &InterstitialService::CloseInterstitial);
    // The template keyword is needed because the type of medium depends on the template parameter.
    medium->object().template Require<Button>().clicked.Subscribe(this, &InterstitialService::OnInterstitialClicked);
}

void InterstitialService::Reset() {
    // Leaves an interstitial that is on screen untouched, so callers that mean to clear it must
    // lower the flag first.
    if (_isShowingInterstitial) return;
    _currentCampaign.reset();
    if (_interstitialInstance) _interstitialInstance->SetActive(false);
    if (_campaignImage) _campaignImage->sprite = {};
    if (_videoRenderer) _videoRenderer->texture.reset();
    if (_videoPlayer) DestroyVideo(*_videoPlayer);
    _videoPlayer = nullptr;
}

bool InterstitialService::IsInterstitialPreloaded() {
    // While an interstitial is showing the answer is no, but the Reset below then changes nothing.
    if (_currentCampaign && !_currentCampaign->id.empty() && !_isShowingInterstitial) return true;
    Reset();
    return false;
}

Routine InterstitialService::PreloadInterstitial(Campaign campaign) {
    while (_isShowingInterstitial) co_await NextFrame();
    // Has to follow the wait: during a showing Reset would return early and the old medium would
    // stay.
    Reset();
    SafeLog::Info("[InterstitialService] Media type recibido: {}", campaign.media_type);
    Log::Info("[InterstitialService] Medio identificado como {}", IsVideo(campaign) ? "video" : "imagen");
    if (campaign.image_url.empty()) co_return Log::Error("[InterstitialService] URL del medio es nula o está vacía.");

    SafeLog::Info("[InterstitialService] Pre-cargando medio desde: {}", campaign.image_url);
    // Stays false if the load reports an error or if SetUp finds no component for the medium. Both
    // lead to the Reset below.
    bool loaded = false;
    co_await _mediaService->LoadMedia(
        campaign.image_url, IsVideo(campaign) ? MediaType::Video : MediaType::Image,
        [&](const Media& media) { loaded = std::visit([&](const auto& medium) { return SetUp(medium); }, media); },
        [](const std::string& error) { SafeLog::Error("[InterstitialService] Error al cargar el medio: {}", error); });

    if (loaded) {
        // Assigned only after success, so an unfinished preload fails the check in
        // ShowInterstitial.
        _currentCampaign = campaign;
        Log::Info("[InterstitialService] Intersticial cargado exitosamente");
    } else {
        Log::Error("[InterstitialService] Falló la pre-carga del intersticial.");
        Reset();
    }
}

bool InterstitialService::SetUp(const Sprite& sprite) {
    if (!sprite || !_campaignImage) return false;
    ShowPage(MediaType::Image);
    _campaignImage->sprite = sprite;
    return true;
}

bool InterstitialService::SetUp(const Ref<VideoPlayer>& player) {
    // Kept before the renderer is checked, so that after a refusal Reset can still find the player
    // and destroy it.
    _videoPlayer = player;
    if (!_videoRenderer) return false;
    ShowPage(MediaType::Video);
    Log::Info("[InterstitialService] Configurando video: {}x{}", player->size().x, player->size().y);
    _videoRenderer->texture = player->texture();
    return true;
}

void InterstitialService::ShowPage(MediaType type) {
    if (_imageContainer) _imageContainer->SetActive(type == MediaType::Image);
    if (_videoContainer) _videoContainer->SetActive(type == MediaType::Video);
}

void InterstitialService::ShowInterstitial(const Campaign& campaign, const std::string& placementName) {
    Log::Info("[InterstitialService] Mostrando interstitial");
    // The campaign asked for must be the one preloaded: with "A" loaded, a request for "B" is
    // refused and "A" stays ready.
    if (_isShowingInterstitial || !_currentCampaign || _currentCampaign->id != campaign.id) {
        Log::Error("[InterstitialService] Estado inválido para mostrar intersticial");
        return;
    }
    const bool video = IsVideo(campaign);
    if (video ? !_videoPlayer : !(_campaignImage && _campaignImage->sprite)) {
        Log::Error("[InterstitialService] {}",
                   video ? "Componentes de video no están listos" : "Componente de imagen no está listo");
        // Drops the campaign as well, so IsInterstitialPreloaded no longer reports it as ready.
        Reset();
        return;
    }

    // Raised before anything becomes visible; from here until the close, Reset leaves the instance
    // alone.
    _isShowingInterstitial = true;
    _interstitialInstance->SetActive(true);
    if (video) {
        PlayVideo();
    } else if (_aspectRatioAdjuster) {
        Log::Info("[InterstitialService] Actualizando aspect ratio de la imagen");
        _aspectRatioAdjuster->UpdateAspectRatio();
    }
    // Tracking runs as its own routine, so the display does not wait for the server.
    RoutineRunner::StartRoutineStatic(_trackingService.TrackImpression(campaign, placementName));
}

void InterstitialService::PlayVideo() {
    if (_videoAspectRatioAdjuster) {
        Log::Info("[InterstitialService] Actualizando aspect ratio del video");
        _videoAspectRatioAdjuster->UpdateAspectRatio();
    }
    _videoPlayer->started.Subscribe(this, [] { Log::Info("[InterstitialService] Video started"); });
    _videoPlayer->endReached.Subscribe(this, [] { Log::Info("[InterstitialService] Video finished"); });
    // Raised before Play, so the game's music is muted by the time the video begins.
    OnVideoStarted().Raise();
    _videoPlayer->Play();
}

void InterstitialService::OnInterstitialClicked() {
    if (_currentCampaign) {
        // The reply comes after the close, when another campaign may be the current one.
        const auto redirect = [fallback = _currentCampaign->redirect_url](const std::string& url) {
            // The address from the click's reply wins; the campaign's own redirect_url is used
            // when that one is empty.
            OpenTarget(url.empty() ? fallback : url);
        };
        // Has to start before the close below, which empties _currentCampaign.
        RoutineRunner::StartRoutineStatic(_trackingService.TrackClick(*_currentCampaign, redirect));
    } else {
        Log::Error("[InterstitialService] La campaña actual es nula.");
    }
    CloseInterstitial();
}

void InterstitialService::CloseInterstitial() {
    // Must come before Reset, which clears _videoPlayer; afterwards a video could not be told from
    // an image and the music would stay muted.
    if (_videoPlayer) OnVideoFinished().Raise();
    _isShowingInterstitial = false;
    Reset();
    // Raised last, once the flag is down and the old medium is gone, so a listener that starts the
    // next load finds the service idle.
    OnInterstitialClosed.Raise();
    Log::Info("[InterstitialService] Interstitial cerrado.");
}

void AudioManagerForAds::OnEnable() {
    InterstitialService::OnVideoStarted().Subscribe(this, &AudioManagerForAds::MuteGameAudio);
    InterstitialService::OnVideoFinished().Subscribe(this, &AudioManagerForAds::UnmuteGameAudio);
}

void AudioManagerForAds::OnDisable() {
    InterstitialService::OnVideoStarted().Unsubscribe(this);
    InterstitialService::OnVideoFinished().Unsubscribe(this);
}

void AudioManagerForAds::MuteGameAudio() {
    // The exchange returns the previous state, so a second start in a row does nothing.
    if (std::exchange(isHandlingAd, true)) return;
    Music::SetMuted(true);
    Log::Info("[AudioManagerForAds] Audio del juego muteado");
}

void AudioManagerForAds::UnmuteGameAudio() {
    // Acts only after a mute of its own. A finish without a start, as when a preloaded video is
    // closed unplayed, leaves the music setting alone.
    if (!std::exchange(isHandlingAd, false)) return;
    Music::SetMuted(false);
    Log::Info("[AudioManagerForAds] Audio del juego restaurado");
}

}  // namespace ZCrosspromo
