#pragma once

#include "crosspromo/attribution.h"
#include "engine/scene/component.h"
#include "engine/web/web.h"

namespace ZCrosspromo {

using namespace Engine;

/// Where the server is: the "config" or "dev" entry under `crossPromotion` in the services settings.
class ConfigManager : public Component {
public:
    /// The first one created.
    static inline Ref<ConfigManager> Instance;

    void Describe(Fields& fields) override;

    bool devMode = false;
    std::string version = "api/v2";
    /// Without a trailing slash; empty when there is no server.
    std::string ServerUrl;
    float stallSeconds = WebRequest().stallSeconds;

private:
    void OnCreate() override;
};

/// The bearer token, in memory only.
namespace TokenManager {

void StoreToken(std::string newToken);
const std::string& GetToken();
void ClearToken();
std::string Redacted(std::string text);

}  // namespace TokenManager

/// The log, for lines that quote the server, a link or the platform: their text is escaped, so that it cannot forge
/// lines or reach the terminal, and the bearer token, which the server may have put anywhere, is masked.
namespace SafeLog {

template <class Value>
decltype(auto) Outside(const Value& value) {
    if constexpr (std::is_convertible_v<const Value&, std::string_view>) {
        return Log::Escaped(value);
    } else {
        return (value);
    }
}

template <class... Args>
void Write(Log::Level level, fmt::string_view format, const Args&... args) {
    Log::Write(level, TokenManager::Redacted(fmt::format(fmt::runtime(format), Outside(args)...)));
}

template <class... Args>
void Info(fmt::format_string<const Args&...> format, const Args&... args) {
    Write(Log::Level::Info, format, args...);
}

template <class... Args>
void Warning(fmt::format_string<const Args&...> format, const Args&... args) {
    Write(Log::Level::Warning, format, args...);
}

template <class... Args>
void Error(fmt::format_string<const Args&...> format, const Args&... args) {
    Write(Log::Level::Error, format, args...);
}

}  // namespace SafeLog

/// Every request that the client sends. An empty `adId` stands for none.
namespace Protocol {

/// Without a server nothing is sent or retried, and that is no error: the game ships so.
bool ServerIsSet();

WebRequest Register(const std::string& deviceId, const std::string& adId, const std::string& platform,
                    const std::string& gameIdentifier);
WebRequest FetchCampaign(const std::string& gameIdentifier);
WebRequest Impression(const std::string& campaignId, const std::string& placement);
WebRequest Click(const std::string& campaignId, const std::string& deviceId, const std::string& adId,
                 const std::string& placement);
WebRequest PendingRewards();
WebRequest ClaimReward(const std::string& trackingToken);

WebRequest VerifyInstall(const Attribution& attribution, const std::string& deviceId, const std::string& adId);
/// The older form, which says nothing of the source.
WebRequest VerifyInstall(const std::string& trackingToken, const std::string& deviceId, const std::string& adId);
WebRequest Attribute(const Attribution& attribution, const std::string& deviceId, const std::string& adId);

WebRequest CampaignImage(const std::string& url);
WebRequest VideoProbe(const std::string& url);
WebRequest VideoDownload(const std::string& url, const std::filesystem::path& file);

}  // namespace Protocol
}  // namespace ZCrosspromo
