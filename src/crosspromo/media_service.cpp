/*
 * Turns the address of an image or a video into something a page can show. A video goes by way of
 * a folder on disk: a stored copy is used if it passes a check, otherwise the address is probed,
 * the folder trimmed and the file downloaded, and the stored file is then opened in a player. The
 * routines await each other in turn and hand results on through callbacks, so a callback may refer
 * to locals of the routine that waits for it. Pictures for other uses go through a map of sprites
 * in memory, with retries around each request.
 */
#include "crosspromo/media_service.h"

#include <fstream>

#include "engine/core/runtime.h"
#include "engine/render/texture.h"
#include "engine/scene/scenes.h"
#include "engine/storage/files.h"
#include "engine/video/video_player.h"
#include "framework/utils/identifier.h"

namespace ZCrosspromo {
namespace {

namespace fs = std::filesystem;

// Cleaning comes before a download, so the folder can hold six videos once the new one has
// arrived.
constexpr std::size_t keptVideos = 5;
// At or below this size a cached file is turned down without being opened; above it, IsStoredVideo
// decides with its own, higher bound.
constexpr std::uintmax_t stubBytes = 1024;
constexpr std::uintmax_t smallestVideoBytes = 10240;
constexpr float preparationLimitSeconds = 10;

// Nothing in this code removes an entry, so memory grows with the number of different addresses.
struct ImageCache : Object {
    std::map<std::string, Sprite> sprites;
};

// Set by the player's events and read by the wait in PrepareVideo.
struct VideoPreparationState : Object {
    bool Prepared = false;
    bool PrepareFailed = false;
};

// Moves the pixels out of the image, so the caller must not use it afterwards.
Sprite SpriteOf(Image& image) {
    return Sprite::FromTexture(std::make_shared<Texture>(std::move(image), Texture::Filter::Mipmaps));
}

/// 0 for a file that is missing.
std::uintmax_t SizeOf(const fs::path& path) {
    // With an error code the call does not throw. Any failure, not just a missing file, reads as 0
    // and so falls short of each size bound here.
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

/// True when there was a file, and it is gone.
bool Delete(const fs::path& path, std::string_view failure, Log::Level level = Log::Level::Warning) {
    std::error_code error;
    // Removing a file that is not there is no error: it returns false and logs nothing.
    const bool deleted = fs::remove(path, error);
    if (error) Log::Write(level, fmt::format("[MediaService] {}: {}", failure, error.message()));
    return deleted;
}

void Fail(const OnError& onError, const std::string& message) {
    Log::Error("[MediaService] {}", message);
    onError(message);
}

// Looks only at the size and the first eight bytes. Damage further in shows up in PrepareVideo,
// which deletes a file that will not prepare.
bool IsStoredVideo(const fs::path& path) {
    if (SizeOf(path) < smallestVideoBytes) {
        Log::Warning("[MediaService] Archivo demasiado pequeño: {} bytes", SizeOf(path));
        return false;
    }
    std::array<char, 8> header{};
    // A file that cannot be opened and one shorter than eight bytes both leave the stream failed,
    // so one test covers both.
    if (!std::ifstream(path, std::ios::binary).read(header.data(), header.size())) {
        Log::Warning("[MediaService] No se pudieron leer los bytes del header");
        return false;
    }
    const auto bytes = std::bit_cast<std::array<unsigned char, 8>>(header);
    Log::Info("[MediaService] Header del archivo: {:02X}", fmt::join(bytes, ""));

    // The first box's type follows its size.
    constexpr std::string_view boxTypes[] = {"ftyp", "moov", "mdat", "free", "wide", "skip", "jP  "};
    // A file that starts 00 00 00 18 66 74 79 70 passes, as characters 4 to 7 read "ftyp". The
    // length is given because the header has no terminator.
    if (std::ranges::count(boxTypes, std::string_view(header.data() + 4, 4)) > 0) return true;
    Log::Warning("[MediaService] Header del archivo no válido para MP4");
    return false;
}

/// A file that will not do is deleted.
bool IsCached(const fs::path& path) {
    if (!Files::Exists(path)) return false;
    // A file of 5000 bytes passes the first bound, fails the 10240 of IsStoredVideo, and is
    // deleted and fetched again.
    if (SizeOf(path) > stubBytes && IsStoredVideo(path)) {
        Log::Info("[MediaService] Video en caché válido, usando versión guardada");
        return true;
    }
    Log::Info("[MediaService] Video en caché corrupto o demasiado pequeño, reDescargando");
    Delete(path, "Error al eliminar video corrupto");
    return false;
}

// Only names the folder. LoadVideo creates it, so other users must allow for its absence.
fs::path CacheFolder() {
    return DataFolder() / "CrosspromoVideos";
}

/// A download in progress, or one that a killed run left behind.
bool IsPartialVideo(const std::string& name) {
    // Both video_ab.mp4.part and video_ab.mp4.7.part match, since the dot after "mp4" may be the
    // one that begins ".part". The finished video_ab.mp4 does not.
    return name.starts_with("video_") && name.find(".mp4.") != name.npos && name.ends_with(".part");
}

void CleanCache(const fs::path& folder) {
    try {
        // A cached file is written once, so that is also when it was made. A partial one counts too, or a few killed
        // downloads would keep the folder far above its bound.
        std::vector<std::pair<fs::file_time_type, fs::path>> videos;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if ((name.starts_with("video_") && name.ends_with(".mp4")) || IsPartialVideo(name))
                videos.emplace_back(entry.last_write_time(), entry);
        }
        // Newest first; files of the same time are ordered by path.
        std::ranges::sort(videos, std::greater());
        // Of seven videos, those at 5 and 6 go. With five or fewer the loop does not run.
        for (std::size_t i = keptVideos; i < videos.size(); ++i) {
            Delete(videos[i].second, "No se pudo eliminar el archivo " + videos[i].second.filename().string());
        }
    } catch (const fs::filesystem_error& error) {
        // Walking the folder and reading a time can throw. What was not reached stays, and the
        // download goes ahead regardless.
        Log::Warning("[MediaService] Error al limpiar videos antiguos: {}", error.what());
    }
}

/// A live download writes to its file far more often than this, whichever copy of the game runs it.
void ClearStalePartials(const fs::path& folder) {
    constexpr auto staleAfter = std::chrono::minutes(2);
    // Before the first video is loaded there may be no folder, and iterating over it would throw.
    if (!Files::Exists(folder)) return;
    try {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (IsPartialVideo(name) && entry.last_write_time() < fs::file_time_type::clock::now() - staleAfter) {
                Delete(entry.path(), "No se pudo eliminar el archivo " + name);
            }
        }
    } catch (const fs::filesystem_error& error) {
        Log::Warning("[MediaService] Error al limpiar descargas interrumpidas: {}", error.what());
    }
}

}  // namespace

MediaService::MediaService() {
    ClearStalePartials(CacheFolder());
}

// Destroys the parent too, because PrepareVideo gives each player a container of its own. A player
// moved under another object would take that object with it.
void DestroyVideo(VideoPlayer& player) {
    player.Stop();
    player.object().parent()->Destroy();
}

// A callback that takes a Media also fits the two narrower loaders, since a sprite and a player
// reference both convert to the variant. Parameters are taken by value so that they last while the
// routine is suspended.
Routine MediaService::LoadMedia(std::string url, MediaType mediaType, std::function<void(Media)> onSuccess,
                                OnError onError) {
    if (mediaType == MediaType::Image) co_await LoadImage(url, onSuccess, onError);
    if (mediaType == MediaType::Video) co_await LoadVideo(url, onSuccess, onError);
}

Routine MediaService::LoadImage(std::string url, OnSprite onSuccess, OnError onError) {
    if (url.empty()) co_return onError("URL inválida");
    const WebResponse response = co_await Web::Send(Protocol::CampaignImage(url));
    if (!response.ok()) co_return onError(response.error);
    onSuccess(SpriteOf(*response.image));
}

Routine MediaService::LoadVideo(std::string url, std::function<void(Ref<VideoPlayer>)> onSuccess, OnError onError) {
    if (url.empty()) co_return onError("URL inválida");
    const fs::path folder = CacheFolder();
    std::error_code error;
    // An existing folder is no error. It must exist before CleanCache walks it and the download
    // writes into it.
    fs::create_directories(folder, error);
    if (error) co_return Fail(onError, "Error creando directorio: " + error.message());

    // The hash gives the same address the same file name on each run, without characters that a
    // path cannot hold.
    const fs::path path = folder / ("video_" + Zavrolen::Utils::Encrypting::MD5Hex(url) + ".mp4");
    bool stored = IsCached(path);
    // FetchVideo sets the flag through its reference. If it stays false the error has already been
    // reported, and there is nothing to prepare.
    if (!stored) co_await FetchVideo(url, path, stored, onError);
    if (stored) co_await PrepareVideo(path, onSuccess, onError);
}

Routine MediaService::FetchVideo(std::string url, fs::path path, bool& fetched, OnError onError) {
    // Probing before the cleaning means that an address that cannot be reached costs no retries
    // and pushes no stored video out.
    const WebResponse probe = co_await Web::Send(Protocol::VideoProbe(url));
    if (!probe.ok()) co_return onError("URL no accesible: " + probe.error);
    CleanCache(path.parent_path());
    co_await DownloadVideo(url, path, [&](bool complete) { fetched = complete; }, onError);
    if (!fetched) Fail(onError, "Fallo en la descarga del video");
}

// Calls onComplete once, with true or false, after at most three attempts. A failed request is
// followed by a wait, except the last; a good reply that left no usable file is tried again at
// once.
Routine MediaService::DownloadVideo(std::string url, fs::path path, std::function<void(bool)> onComplete,
                                    OnError onError) {
    for (int attempt = 1; attempt <= MAX_RETRIES; ++attempt) {
        if (Delete(path, "Error al eliminar archivo anterior", Log::Level::Error)) {
            Log::Info("[MediaService] Archivo anterior eliminado");
        }
        const WebResponse response = co_await Web::Send(Protocol::VideoDownload(url, path));
        if (!response.ok() || response.downloadedBytes == 0) {
            Log::Warning("[MediaService] Intento {} fallido. Error: {}, ResponseCode: {}", attempt, response.error,
                         response.status);
            if (attempt == MAX_RETRIES) break;
            Log::Info("[MediaService] Reintentando en {} segundos...", RETRY_DELAY);
            co_await WaitSeconds(RETRY_DELAY);
        } else if (!Files::Exists(path)) {
            Log::Error("[MediaService] Archivo no existe después de la descarga");
        } else if (SizeOf(path) == 0) {
            Log::Error("[MediaService] Archivo descargado está vacío");
        } else {
            Log::Info("[MediaService] Video descargado exitosamente. Tamaño: {} bytes", SizeOf(path));
            co_return onComplete(true);
        }
    }
    Fail(onError, fmt::format("Fallo al descargar el video después de {} intentos.", MAX_RETRIES));
    Delete(path, "Error al eliminar archivo temporal");
    onComplete(false);
}

Routine MediaService::PrepareVideo(fs::path path, std::function<void(Ref<VideoPlayer>)> onSuccess, OnError onError) {
    SceneObject& container = Scenes::Create("CrosspromoVideoContainer");
    container.Persist();
    const Ref<VideoPlayer> player = Scenes::Create("TempVideoPlayer", &container).Add<VideoPlayer>();

    VideoPreparationState state;
    // Both handlers are in place before Prepare, so that an early event is not missed. They refer
    // to a local and must not run after this routine has ended.
    player->prepared.Subscribe(&state, [&] { state.Prepared = true; });
    player->errorReceived.Subscribe(&state, [&](const std::string& message) {
        SafeLog::Error("[MediaService] Falló la preparación del video: {}", message);
        state.PrepareFailed = true;
    });
    player->SetFile(path);
    player->Prepare();

    const double limit = Time::Now() + preparationLimitSeconds;
    // Begun at 100 seconds, the wait ends at 110 at the latest, and running out of time counts as
    // a failure.
    co_await WaitUntil([&] { return state.Prepared || state.PrepareFailed || Time::Now() >= limit; });
    // An error wins even if the player also reported itself prepared. On success the receiver
    // takes over the player and must pass it to DestroyVideo.
    if (state.Prepared && !state.PrepareFailed) co_return onSuccess(player);

    Log::Error("[MediaService] Fallo en la preparación del video");
    // The player goes first, as it may still have the file open. Deleting the file makes the next
    // load download it afresh.
    DestroyVideo(*player);
    Delete(path, "Error al eliminar archivo temporal");
    onError("Error en la preparación del video");
}

// An empty sprite stands for a miss, which callers test for.
Sprite CacheManager::GetSprite(const std::string& url) {
    const auto& sprites = Runtime::Get<ImageCache>().sprites;
    return sprites.contains(url) ? sprites.at(url) : Sprite();
}

void CacheManager::CacheSprite(const std::string& url, Sprite sprite) {
    Runtime::Get<ImageCache>().sprites.try_emplace(url, std::move(sprite));
}

// Makes one request and does not touch the cache; GetCachedImage adds the retries and the storing.
Routine ImageService::GetImage(std::string imageUrl, OnSprite onSuccess, OnError onFailure) {
    if (imageUrl.empty()) co_return onFailure("URL de imagen inválida");
    const WebResponse response = co_await _networkHandler.SendRequest(Protocol::CampaignImage(imageUrl));
    if (response.ok()) co_return onSuccess(SpriteOf(*response.image));
    const std::string error = response.error.empty() ? "Error desconocido" : response.error;
    Log::Error("[ImageService] Error en la petición: {}", error);
    onFailure(error);
}

Routine ImageService::GetCachedImage(std::string imageUrl, OnSprite onSuccess, OnError onFailure) {
    if (imageUrl.empty()) {
        Log::Error("[ImageService] URL de imagen inválida");
        co_return onFailure("URL de imagen inválida");
    }
    Sprite sprite = CacheManager::GetSprite(imageUrl);
    if (sprite) {
        Log::Info("[ImageService] Sprite obtenido de cache");
        co_return onSuccess(sprite);
    }

    for (int attempt = 1; attempt <= MAX_RETRIES; ++attempt) {
        SafeLog::Info("[ImageService] Intento {} de {} para descargar imagen: {}", attempt, MAX_RETRIES, imageUrl);
        // The sprite stays empty unless the request succeeded, and that is how the loop learns the
        // outcome. A failed attempt is only logged; the caller hears of failure once, at the end.
        co_await GetImage(
            imageUrl, [&](Sprite arrived) { sprite = std::move(arrived); },
            [&](const std::string& error) { Log::Error("[ImageService] Error en intento {}: {}", attempt, error); });
        if (sprite) {
            Log::Info("[ImageService] Imagen descargada exitosamente");
            CacheManager::CacheSprite(imageUrl, sprite);
            co_return onSuccess(sprite);
        }
        if (attempt == MAX_RETRIES) break;
        Log::Info("[ImageService] Esperando {}s antes del siguiente intento", RETRY_DELAY);
        co_await WaitSeconds(RETRY_DELAY);
    }
    Log::Error("[ImageService] Fallo en la descarga después de {} intentos", MAX_RETRIES);
    onFailure("Fallo en la descarga de imagen después de múltiples intentos");
}

}  // namespace ZCrosspromo
