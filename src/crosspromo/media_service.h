#pragma once

#include <variant>

#include "crosspromo/server_client.h"
#include "engine/ui/sprite.h"

namespace Engine {
class VideoPlayer;
}

namespace ZCrosspromo {

enum class MediaType { Image, Video };

/// A video comes as a prepared player, which stays until it is given to DestroyVideo.
using Media = std::variant<Sprite, Ref<VideoPlayer>>;
using OnSprite = std::function<void(Sprite)>;
using OnError = std::function<void(const std::string&)>;

void DestroyVideo(VideoPlayer& player);

class IMediaService {
public:
    virtual ~IMediaService() = default;

    virtual Routine LoadMedia(std::string url, MediaType mediaType, std::function<void(Media)> onSuccess,
                              OnError onError) = 0;
    virtual Routine LoadImage(std::string url, OnSprite onSuccess, OnError onError) = 0;
    /// A failed download reaches `onError` twice: with its own message, and with the load's.
    virtual Routine LoadVideo(std::string url, std::function<void(Ref<VideoPlayer>)> onSuccess, OnError onError) = 0;
};

/// Videos are kept in a cache folder, under the MD5 of their address, and played from there.
class MediaService : public IMediaService {
public:
    static constexpr int MAX_RETRIES = 3;
    static constexpr float RETRY_DELAY = 1;

    /// Clears what downloads of killed runs left in the cache folder.
    MediaService();

    Routine LoadMedia(std::string url, MediaType mediaType, std::function<void(Media)> onSuccess,
                      OnError onError) override;
    Routine LoadImage(std::string url, OnSprite onSuccess, OnError onError) override;
    Routine LoadVideo(std::string url, std::function<void(Ref<VideoPlayer>)> onSuccess, OnError onError) override;

private:
    Routine FetchVideo(std::string url, std::filesystem::path path, bool& fetched, OnError onError);
    Routine DownloadVideo(std::string url, std::filesystem::path path, std::function<void(bool)> onComplete,
                          OnError onError);
    Routine PrepareVideo(std::filesystem::path path, std::function<void(Ref<VideoPlayer>)> onSuccess, OnError onError);
};

/// Sprites by their address, for the whole run. The first one stored stays.
namespace CacheManager {

Sprite GetSprite(const std::string& url);
void CacheSprite(const std::string& url, Sprite sprite);

}  // namespace CacheManager

class IImageService {
public:
    virtual ~IImageService() = default;

    virtual Routine GetCachedImage(std::string imageUrl, OnSprite onSuccess, OnError onFailure) = 0;
    virtual Routine GetImage(std::string imageUrl, OnSprite onSuccess, OnError onFailure) = 0;
};

/// For pictures that are worth retrying and keeping, unlike a campaign's.
class ImageService : public IImageService {
public:
    static constexpr int MAX_RETRIES = 3;
    static constexpr float RETRY_DELAY = 1;

    explicit ImageService(INetworkRequestHandler& networkHandler) : _networkHandler(networkHandler) {}

    Routine GetCachedImage(std::string imageUrl, OnSprite onSuccess, OnError onFailure) override;
    Routine GetImage(std::string imageUrl, OnSprite onSuccess, OnError onFailure) override;

private:
    INetworkRequestHandler& _networkHandler;
};

}  // namespace ZCrosspromo
