/*
 * Decodes one track, pictures or sound, of an MP4 file with FFmpeg. The constructor picks the
 * first track of the wanted kind and decodes its first frame, so a finished MediaTrack already has
 * a current frame. Next replaces that frame, and time, size, CopyPicture and AppendSound read it,
 * so they must be called before moving on.
 */
#include "engine/video/media_track.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace Engine {
namespace {

constexpr const char* knownCodecs = "h264,hevc,mpeg4,aac,mp3float";
constexpr int lowestSampleRate = 4000;

void Check(int result, std::string_view what) {
    if (result >= 0) return;
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, reason, sizeof reason);
    throw MediaError(fmt::format("{}: {}", what, reason));
}

}  // namespace

struct MediaTrack::Native {
    // Runs even when MediaTrack's constructor throws, as native_ is complete by then; the free
    // functions accept what is still null. The stream belongs to the format and is not freed by
    // itself.
    ~Native() {
        av_frame_free(&converted);
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        swr_free(&resampler);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }

    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;
    AVCodecContext* decoder = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = swr_alloc();
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFrame* converted = av_frame_alloc();
    bool draining = false;
};

MediaTrack::MediaTrack(const std::filesystem::path& file, Kind kind) : native_(std::make_unique<Native>()) {
    av_log_set_level(AV_LOG_QUIET);
    Native& n = *native_;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // The prefix keeps a colon in the path from being read as the end of a protocol name.
    const std::string address = "file:" + file.string();
    const int opened = avformat_open_input(&n.format, address.c_str(), av_find_input_format("mp4"), &options);
    // FFmpeg leaves unused options in the dictionary, so it is freed before Check can throw.
    av_dict_free(&options);
    Check(opened, "cannot open the video");

    const AVMediaType type = kind == Kind::Pictures ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
    for (AVStream* stream : std::span(n.format->streams, n.format->nb_streams)) {
        if (!n.stream && stream->codecpar->codec_type == type) {
            n.stream = stream;
        } else {
            // Discarded streams are skipped by the demuxer, so Next need not read their packets.
            stream->discard = AVDISCARD_ALL;
        }
    }
    const AVCodec* codec = n.stream ? avcodec_find_decoder(n.stream->codecpar->codec_id) : nullptr;
    if (!codec) throw MediaError("the video has no track that can be played");

    n.decoder = avcodec_alloc_context3(codec);
    Check(avcodec_parameters_to_context(n.decoder, n.stream->codecpar), "cannot read the video's format");
    // The decoder's context frees this string, so it must be an av_strdup copy.
    n.decoder->codec_whitelist = av_strdup(knownCodecs);
    n.decoder->max_pixels = Image::largestSide * Image::largestSide;
    n.decoder->pkt_timebase = n.stream->time_base;
    Check(avcodec_open2(n.decoder, codec, nullptr), "cannot decode the video");

    if (!Next()) throw MediaError("the video has no frame that can be decoded");
    // The pixel limit alone would let through a long, thin picture, so the longer side is checked
    // as well.
    if (std::max(size().x, size().y) > Image::largestSide) throw MediaError("the video is too large");
}

MediaTrack::~MediaTrack() = default;

bool MediaTrack::Next() {
    Native& n = *native_;
    while (!ended_ && avcodec_receive_frame(n.decoder, n.frame) < 0) {
        // The end is declared one pass after draining began. When reading fails, a null packet
        // tells the decoder to hand out the frames it still holds; only when those have run out
        // does this line set ended_.
        ended_ = n.draining;
        n.draining = n.draining || av_read_frame(n.format, n.packet) < 0;
        if (n.draining || n.packet->stream_index == n.stream->index) {
            avcodec_send_packet(n.decoder, n.draining ? nullptr : n.packet);
        }
        av_packet_unref(n.packet);
    }
    return !ended_;
}

double MediaTrack::time() const {
    const std::int64_t stamp = native_->frame->best_effort_timestamp;
    // Stamps count in units of the time base: 45000 at 1/90000 is 0.5 seconds.
    return stamp == AV_NOPTS_VALUE ? 0 : static_cast<double>(stamp) * av_q2d(native_->stream->time_base);
}

double MediaTrack::duration() const {
    // An unknown duration is a large negative number, which becomes 0 here.
    return std::max(0.0, static_cast<double>(native_->stream->duration) * av_q2d(native_->stream->time_base));
}

IVec2 MediaTrack::size() const {
    return {native_->frame->width, native_->frame->height};
}

void MediaTrack::CopyPicture(Image& image) {
    Native& n = *native_;
    // The scaler is kept while sizes and format stay the same, and replaced when they change. The
    // picture is stretched to the size the image already has; on failure the image is left as it
    // was.
    n.scaler =
        sws_getCachedContext(n.scaler, n.frame->width, n.frame->height, AVPixelFormat(n.frame->format), image.width,
                             image.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    // The scaler writes past the end of a row, so it gets a padded frame of its own.
    if (!n.scaler || sws_scale_frame(n.scaler, n.converted, n.frame) < 0) return;
    for (int y = 0; y < image.height; ++y) {
        // Rows are copied one by one because linesize may include padding.
        std::memcpy(&image.at(0, y), n.converted->data[0] + y * n.converted->linesize[0], image.width * sizeof(Pixel));
    }
}

void MediaTrack::AppendSound(Wave& wave) {
    Native& n = *native_;
    if (n.frame->sample_rate < lowestSampleRate) return;
    // Without a buffer in place, swr_convert_frame allocates one of the needed length; one left
    // from the last call would limit the output. This also clears the format fields, so they are
    // set again.
    av_frame_unref(n.converted);
    av_channel_layout_default(&n.converted->ch_layout, 2);
    n.converted->sample_rate = Wave::rate;
    n.converted->format = AV_SAMPLE_FMT_S16;
    if (swr_convert_frame(n.resampler, n.converted, n.frame) < 0) return;
    const auto* samples = reinterpret_cast<const std::int16_t*>(n.converted->data[0]);
    wave.channels = 2;
    // nb_samples counts per channel, so 1024 of them are 2048 interleaved values.
    wave.samples.insert(wave.samples.end(), samples, samples + 2 * n.converted->nb_samples);
}

}  // namespace Engine
