#pragma once

#include "crosspromo/aspect_ratio_adjuster.h"
#include "crosspromo/media_service.h"
#include "engine/scene/scenes.h"

namespace ZCrosspromo {

/// Owns the one full-screen interstitial, with its image page and its video page. Nothing but closing it changes an
/// interstitial that is on screen.
class InterstitialService : public Object, public IInterstitialService {
public:
    /// Just before a campaign's video plays, and when an interstitial with a video closes.
    static Event<>& OnVideoStarted();
    static Event<>& OnVideoFinished();

    InterstitialService(std::unique_ptr<IMediaService> mediaService, const ObjectTemplate& interstitialTemplate,
                        SceneObject& campaignCanvas, INetworkRequestHandler& networkHandler,
                        IAdvertisementIdProvider& advertisementIdProvider);

    ITrackingService& TrackingService() override { return _trackingService; }
    Routine PreloadInterstitial(Campaign campaign) override;
    void ShowInterstitial(const Campaign& campaign, const std::string& placementName) override;
    void Reset() override;
    bool IsInterstitialPreloaded() override;
    bool InterstitialReady() const override { return _currentCampaign.has_value(); }
    bool IsShowing() const { return _isShowingInterstitial; }

    void OnInterstitialClicked();
    void CloseInterstitial();

private:
    template <class Medium>
    void FindPage(std::string_view name, std::string_view kind, Ref<SceneObject>& page, Ref<Medium>& medium);
    bool SetUp(const Sprite& sprite);
    bool SetUp(const Ref<VideoPlayer>& player);
    void ShowPage(MediaType type);
    void PlayVideo();

    std::unique_ptr<IMediaService> _mediaService;
    ZCrosspromo::TrackingService _trackingService;
    Ref<SceneObject> _interstitialInstance;
    Ref<SceneObject> _imageContainer;
    Ref<SceneObject> _videoContainer;
    Ref<UiImage> _campaignImage;
    Ref<RawImage> _videoRenderer;
    Ref<AspectRatioAdjuster> _aspectRatioAdjuster;
    Ref<VideoAspectRatioAdjuster> _videoAspectRatioAdjuster;
    Ref<VideoPlayer> _videoPlayer;
    /// Set exactly while its medium is loaded into the instance.
    std::optional<Campaign> _currentCampaign;
    bool _isShowingInterstitial = false;
};

/// Mutes the music while a campaign's video plays.
class AudioManagerForAds : public Component {
public:
    void MuteGameAudio();
    void UnmuteGameAudio();

private:
    void OnEnable() override;
    void OnDisable() override;

    bool isHandlingAd = false;
};

}  // namespace ZCrosspromo
