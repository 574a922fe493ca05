/*
 * Builds the requests of the cross-promotion client, without sending them, and keeps what they
 * depend on: the server's address and version, and the token. A ConfigManager must have been
 * created before a request to the server is built, as its Instance is read there without a check;
 * ServerIsSet tells whether that is so. Bounded gives each request its limits of size and time.
 * Registration, install checks and attribution go without the token, while the others pass through
 * Authorized, which adds it once there is one.
 */
#include "crosspromo/protocol.h"

#include "engine/core/content.h"
#include "engine/core/runtime.h"
#include "engine/device/device.h"

namespace ZCrosspromo {
namespace {

constexpr const char* sdkVersion = "0.5";
// Bounds in bytes: 1 MiB for a plain reply, 16 MiB for an image, 64 MiB for a video.
constexpr std::size_t largestReply = 1 << 20;
constexpr std::size_t largestImage = 16 << 20;
constexpr std::size_t largestVideo = 64 << 20;

struct Configuration {
    void Describe(Fields& fields) { fields("serverUrl", serverUrl); }

    std::string serverUrl;
};

// Each part may be absent. OnCreate then keeps its own stall time, or logs an error if the
// configuration it needs is the one missing.
struct Settings {
    void Describe(Fields& fields) {
        fields("config", config);
        fields("dev", dev);
        fields("stallSeconds", stallSeconds);
    }

    std::optional<Configuration> config;
    std::optional<Configuration> dev;
    std::optional<float> stallSeconds;
};

// Kept in memory; nothing here writes it to storage.
struct Token : Object {
    std::string token;
};

// Joins the server's address, a slash, the version and the path. The path must bring its own
// leading slash, and an address that ends in one would give two.
std::string Url(std::string_view path) {
    return fmt::format("{}/{}{}", ConfigManager::Instance->ServerUrl, ConfigManager::Instance->version, path);
}

/// A server that trickles must not hold the one load that runs: each reply has the time that its whole bound would
/// take at an ordinary speed, after the stall allowance to begin, and must keep to at least a 1024th of its bound a
/// second.
WebRequest Bounded(WebRequest request, std::size_t maxBytes = largestReply) {
    constexpr float ordinaryBytesPerSecond = 256 << 10;
    constexpr std::size_t boundSecondsAtTheLowestSpeed = 1024;
    // Image and video requests carry whole addresses and can be built with no ConfigManager; the
    // request then keeps the stall time it came with.
    if (ConfigManager::Instance) request.stallSeconds = ConfigManager::Instance->stallSeconds;
    request.maxBytes = maxBytes;
    // Comes to 1024 bytes a second for a plain reply, 16384 for an image and 65536 for a video.
    request.lowestBytesPerSecond = maxBytes / boundSecondsAtTheLowestSpeed;
    // On top of the stall time this allows 4 seconds for 1 MiB, 64 for 16 MiB and 256 for 64 MiB.
    // The stall time must be settled by now.
    request.timeoutSeconds = request.stallSeconds + static_cast<float>(maxBytes) / ordinaryBytesPerSecond;
    return request;
}

/// Before a registration has brought a token, the request goes without the header rather than with an empty one.
WebRequest Authorized(WebRequest request, std::size_t maxBytes = largestReply) {
    // A form has been through Bounded already; doing it again with the same bound changes nothing.
    // A larger bound has to be given here, since this call sets the final one.
    request = Bounded(std::move(request), maxBytes);
    if (const std::string& token = TokenManager::GetToken(); !token.empty()) {
        request.SetHeader("Authorization", "Bearer " + token);
    }
    return request;
}

/// Leaves out those of the named fields that are empty.
WebRequest Form(std::string_view path, WebFields fields, std::initializer_list<std::string_view> optional = {}) {
    // In a click, an empty ad_id is dropped because it is listed as optional, while an empty
    // campaign_id is still sent.
    std::erase_if(fields, [&](const auto& field) {
        return field.second.empty() && std::ranges::count(optional, field.first) > 0;
    });
    return Bounded(WebRequest::PostForm(Url(path), fields));
}

}  // namespace

void ConfigManager::Describe(Fields& fields) {
    fields("devMode", devMode);
    fields("version", version);
}

// The first manager created stays the Instance. A later one returns before it reads any settings,
// so its ServerUrl is not filled in.
void ConfigManager::OnCreate() {
    if (Instance) return;
    Instance = this;
    const auto settings = Read<Settings>(Content::Services()["crossPromotion"]);
    stallSeconds = settings.stallSeconds.value_or(stallSeconds);
    if (const auto& configuration = devMode ? settings.dev : settings.config) {
        ServerUrl = configuration->serverUrl;
    } else {
        // Instance stays set, so ServerIsSet answers by whether ServerUrl is empty.
        Log::Error("No se encontró el archivo de configuración.");
    }
}

namespace TokenManager {

void StoreToken(std::string newToken) {
    Runtime::Get<Token>().token = std::move(newToken);
}

// The reference is to the stored token itself, so it shows whatever StoreToken or ClearToken puts
// there next.
const std::string& GetToken() {
    return Runtime::Get<Token>().token;
}

void ClearToken() {
    StoreToken({});
}

std::string Redacted(std::string text) {
    constexpr std::string_view mask = "***";
    const std::string& token = GetToken();
    // An empty token would be found at every position, and the loop would insert masks without
    // end.
    if (token.empty()) return text;
    // The search goes on after the mask, so a token made of asterisks is not found again inside
    // it. With the token "abc", "x=abc&y=abc" becomes "x=***&y=***".
    for (auto at = text.find(token); at != text.npos; at = text.find(token, at + mask.size())) {
        text.replace(at, token.size(), mask);
    }
    return text;
}

}  // namespace TokenManager

namespace Protocol {

bool ServerIsSet() {
    return ConfigManager::Instance && !ConfigManager::Instance->ServerUrl.empty();
}

WebRequest Register(const std::string& deviceId, const std::string& adId, const std::string& platform,
                    const std::string& gameIdentifier) {
    // An empty advertising id is passed as no value rather than as an empty string.
    const std::string body = ToJson({{"device_id", deviceId},
                                     {"ad_id", adId.empty() ? std::nullopt : std::optional(adId)},
                                     {"platform", platform},
                                     {"game_identifier", gameIdentifier},
                                     {"game_version", Application::Version()},
                                     {"sdk_version", sdkVersion}});
    return Bounded(WebRequest::Post(Url("/register"), body, "application/json"));
}

WebRequest FetchCampaign(const std::string& gameIdentifier) {
    // Does not use Url: this path has a version of its own, so the manager's version has no effect
    // on it.
    return Authorized(WebRequest::Get(ConfigManager::Instance->ServerUrl + "/api/v3/campaign/" + gameIdentifier +
                                      "?game_version=" + Application::Version()));
}

WebRequest Impression(const std::string& campaignId, const std::string& placement) {
    // An empty placement is sent as it is, whereas Click leaves the field out.
    return Authorized(Form("/track/impression", {{"campaign_id", campaignId}, {"placement", placement}}));
}

WebRequest Click(const std::string& campaignId, const std::string& deviceId, const std::string& adId,
                 const std::string& placement) {
    return Authorized(
        Form("/track/click",
             {{"campaign_id", campaignId}, {"device_id", deviceId}, {"ad_id", adId}, {"placement", placement}},
             {"ad_id", "placement"}));
}

WebRequest PendingRewards() {
    return Authorized(WebRequest::Get(Url("/rewards/pending")));
}

WebRequest ClaimReward(const std::string& trackingToken) {
    return Authorized(Form("/rewards/claim", {{"tracking_token", trackingToken}}));
}

// Serves an attribution with or without a tracking token: an empty token is left out, and so is
// the data when there is none. The source is sent even if empty.
WebRequest VerifyInstall(const Attribution& attribution, const std::string& deviceId, const std::string& adId) {
    return Form("/track/verify-install",
                {{"tracking_token", attribution.trackingToken},
                 {"device_id", deviceId},
                 {"ad_id", adId},
                 {"package_name", Application::Identifier()},
                 {"attribution_source", attribution.source},
                 {"attribution_data", attribution.DataJson().value_or("")}},
                {"tracking_token", "ad_id", "attribution_data"});
}

// Here the tracking token is what identifies the install, so its field is sent even when empty.
WebRequest VerifyInstall(const std::string& trackingToken, const std::string& deviceId, const std::string& adId) {
    return Form("/track/verify-install",
                {{"tracking_token", trackingToken},
                 {"device_id", deviceId},
                 {"ad_id", adId},
                 {"package_name", Application::Identifier()}},
                {"ad_id"});
}

WebRequest Attribute(const Attribution& attribution, const std::string& deviceId, const std::string& adId) {
    return Form("/track/attribution",
                {{"attribution_source", attribution.source},
                 {"device_id", deviceId},
                 {"ad_id", adId},
                 {"package_name", Application::Identifier()},
                 {"attribution_data", attribution.DataJson().value_or("")}},
                {"ad_id", "attribution_data"});
}

WebRequest CampaignImage(const std::string& url) {
    return Authorized(WebRequest::GetImage(url), largestImage);
}

WebRequest VideoProbe(const std::string& url) {
    // A HEAD request brings no body, so the bound for a plain reply is enough.
    return Authorized(WebRequest::Head(url));
}

WebRequest VideoDownload(const std::string& url, const std::filesystem::path& file) {
    return Authorized(WebRequest::GetFile(url, file), largestVideo);
}

}  // namespace Protocol
}  // namespace ZCrosspromo
