#pragma once

#include <optional>
#include <string>

namespace ZCrosspromo {

/// As the server sends it; the fields bear their names on the wire.
struct Campaign {
    std::string id;
    std::string name;
    std::string start_date;
    std::string end_date;
    std::string media_type;  ///< "image" or "video", in any case.
    std::string image_url;   ///< The media's address, also for a video.
    std::string redirect_url;
    std::string status;
    int priority = 0;
    int impressions = 0;
    int clicks = 0;
    std::string current_placement;
    bool reward_enabled = false;
    std::string reward_item_id;
    std::string reward_type;
    std::string package_name;
};

struct InstallVerifyResponse {
    std::string campaign_id;
    std::string campaign_name;
    bool success = false;
    std::string message;
    std::string reward_status;
    std::string reward_item_id;
};

/// An install that the server has accepted, through a tracking token or by the store's referrer.
class InstallVerifyTrack {
public:
    InstallVerifyTrack(std::string trackingToken, std::string deviceId, std::string packageName)
        : trackingToken_(std::move(trackingToken)),
          deviceId_(std::move(deviceId)),
          packageName_(std::move(packageName)) {}

    /// Empty for an attribution.
    const std::string& TrackingToken() const { return trackingToken_; }
    const std::string& DeviceId() const { return deviceId_; }
    const std::string& PackageName() const { return packageName_; }
    const std::string& AttributionSource() const { return attributionSource_; }
    const std::optional<std::string>& AttributionDataJson() const { return attributionDataJson_; }
    const std::string& CampaignId() const { return campaignId_; }
    const std::string& CampaignName() const { return campaignName_; }
    const InstallVerifyResponse& Response() const { return response_; }

    void SetInstallVerifyResponse(InstallVerifyResponse response) { response_ = std::move(response); }

    void SetCampaignData(std::string id, std::string name) {
        campaignId_ = std::move(id);
        campaignName_ = std::move(name);
    }

    void SetAttributionSource(std::string source, std::optional<std::string> dataJson) {
        attributionSource_ = std::move(source);
        attributionDataJson_ = std::move(dataJson);
    }

private:
    std::string campaignId_;
    std::string campaignName_;
    std::string attributionSource_;
    std::optional<std::string> attributionDataJson_;
    std::string trackingToken_;
    std::string deviceId_;
    std::string packageName_;
    InstallVerifyResponse response_;
};

}  // namespace ZCrosspromo
