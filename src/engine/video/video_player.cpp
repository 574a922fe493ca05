#include "engine/video/video_player.h"

#include "engine/audio/audio_manager.h"
#include "engine/core/content.h"
#include "engine/core/runtime.h"
#include "engine/input/window.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/video/media_track.h"

namespace Engine {
namespace {

constexpr double soundAheadSeconds = 0.4;

}  // namespace

struct VideoPlayer::Playback {
    explicit Playback(const std::filesystem::path& file) : pictures(file, MediaTrack::Kind::Pictures) {}

    void OpenSound(const std::filesystem::path& file) {
        SoundDevice* device = Runtime::Get<AudioManager>().device();
        if (!device) return;
        try {
            sound.emplace(file, MediaTrack::Kind::Sound);
            channel = device->OpenStream();
        } catch (const MediaError&) {
            // A video may be silent.
        }
    }

    void FeedSound(float volume) {
        if (!channel) return;
        Wave wave;
        for (; !sound->ended() && sound->time() < clock + soundAheadSeconds; sound->Next()) sound->AppendSound(wave);
        if (!wave.samples.empty()) channel->Queue(wave);
        channel->Set(volume * Audio::MasterVolume(), Time::IsHeld());
    }

    MediaTrack pictures;
    std::optional<MediaTrack> sound;
    std::unique_ptr<SoundDevice::Channel> channel;
    double clock = 0;
    bool playing = false;
    bool used = false;
};

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Describe(Fields& fields) {
    if (std::string clip; fields("clip", clip)) {
        Resources::Definition({"videos"}, clip, fields.data()["clip"]);
        file_ = Content::Baked("videos/" + clip + ".mp4");
    }
    fields("screen", screen_);
    fields("volume", volume_);
}

void VideoPlayer::SetFile(std::filesystem::path file) {
    file_ = std::move(file);
    playback_.reset();
    texture_.reset();
}

void VideoPlayer::Prepare() {
    prepareWanted_ = true;
}

void VideoPlayer::Play() {
    playWanted_ = !IsPlaying();
}

void VideoPlayer::Stop() {
    playWanted_ = false;
    if (!playback_) return;
    playback_->playing = false;
    playback_->channel.reset();
}

bool VideoPlayer::IsPlaying() const {
    return playback_ && playback_->playing;
}

IVec2 VideoPlayer::size() const {
    return texture_ ? texture_->size() : IVec2(0);
}

void VideoPlayer::OnLateUpdate() {
    if (IsPlaying()) Advance();
    if (std::exchange(prepareWanted_, false) || (playWanted_ && !playback_)) {
        if (playback_ || Open()) prepared.Raise();
    }
    if (playWanted_ && playback_) Begin();
    if (playback_ && Window::Drawing()) ShowPicture();
}

bool VideoPlayer::Open() {
    try {
        playback_ = std::make_unique<Playback>(file_);
    } catch (const MediaError& error) {
        playback_.reset();
        playWanted_ = false;
        errorReceived.Raise(error.what());
        return false;
    }
    const IVec2 pictureSize = playback_->pictures.size();
    if (size() != pictureSize) texture_ = std::make_shared<RenderTexture>(pictureSize.x, pictureSize.y);
    if (screen_) screen_->texture = texture_;
    playback_->pictures.CopyPicture(texture_->Edit());
    return true;
}

void VideoPlayer::Begin() {
    if (playback_->used && !Open()) return;
    playWanted_ = false;
    playback_->used = playback_->playing = true;
    playback_->OpenSound(file_);
    playback_->FeedSound(volume_);
    started.Raise();
}

void VideoPlayer::Advance() {
    Playback& playback = *playback_;
    if (!Time::IsHeld()) playback.clock += Time::RealDelta();
    playback.FeedSound(volume_);
    if (playback.clock < playback.pictures.duration()) return;
    if (playback.channel) playback.channel->LetFinish();
    Stop();
    endReached.Raise();
}

void VideoPlayer::ShowPicture() {
    // The track stands one frame ahead of the texture. Frames that are long overdue are not converted.
    constexpr double overdueSeconds = 0.1;
    MediaTrack& pictures = playback_->pictures;
    for (; !pictures.ended() && pictures.time() <= playback_->clock; pictures.Next()) {
        if (playback_->clock - pictures.time() < overdueSeconds + Time::RealDelta())
            pictures.CopyPicture(texture_->Edit());
    }
}

}  // namespace Engine
