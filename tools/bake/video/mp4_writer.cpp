/*
 * Encodes a run of pictures and one sound into an MP4 file through FFmpeg. WriteMp4 makes the
 * container first and then one Encoder for each stream; both have to be open before the header is
 * written, because the header describes them. The whole sound is sent first, then the pictures one
 * at a time, and each encoder is drained before the trailer closes the file. A negative result
 * passed to Check ends the work with an exception.
 */
#include "bake/video/mp4_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace Bake {
namespace {

using namespace Engine;

// FFmpeg reports errors as negative numbers; zero and positive results both mean success.
void Check(int result, std::string_view what) {
    if (result < 0) throw std::runtime_error(fmt::format("cannot {} (error {})", what, result));
}

/// One stream of the file, with the frame that is filled for it.
class Encoder {
public:
    Encoder(AVFormatContext& format, AVCodecID id) : format_(format), stream_(avformat_new_stream(&format, nullptr)) {
        const AVCodec* codec = avcodec_find_encoder(id);
        if (!codec) throw std::runtime_error(fmt::format("there is no {} encoder", avcodec_get_name(id)));
        context = avcodec_alloc_context3(codec);
        // MP4 keeps the codec's setup data in the file header instead of repeating it in the
        // stream. The flag has to be set before the encoder is opened.
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        frame = av_frame_alloc();
        packet_ = av_packet_alloc();
    }

    // The stream is not freed here, since it belongs to the format context.
    ~Encoder() {
        av_packet_free(&packet_);
        av_frame_free(&frame);
        avcodec_free_context(&context);
    }

    void Open() {
        Check(avcodec_open2(context, nullptr, nullptr), "open an encoder");
        // Has to follow the opening, which fills in the setup data that is copied here.
        Check(avcodec_parameters_from_context(stream_->codecpar, context), "describe a stream");
        // Only a wish: writing the header may choose another time base, which is why Encode
        // rescales.
        stream_->time_base = context->time_base;
    }

    // The time counts in units of the context's time base: picture numbers for the video, samples
    // per channel for the sound.
    void Send(std::int64_t time) {
        frame->pts = time;
        Encode(frame);
        // The encoder may still hold the buffers just sent. This copies them if so, and the data
        // pointers may then change, so they have to be read anew for each frame.
        Check(av_frame_make_writable(frame), "make a frame");
    }

    void Finish() { Encode(nullptr); }

    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;

private:
    void Encode(const AVFrame* input) {
        Check(avcodec_send_frame(context, input), "encode a frame");
        // One frame can yield no packet or several, as encoders hold frames back. The loop
        // normally ends when more input is wanted or, after Finish, when nothing is left.
        while (avcodec_receive_packet(context, packet_) >= 0) {
            // Done before rescaling, while one tick still means one picture: in a stream that
            // counts 1/15360 s, a tick of 1/30 s becomes 512.
            packet_->duration = std::max<std::int64_t>(packet_->duration, 1);
            av_packet_rescale_ts(packet_, context->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            // Takes over the packet's contents and leaves it blank, ready for the next round.
            Check(av_interleaved_write_frame(&format_, packet_), "write a frame");
        }
    }

    AVFormatContext& format_;
    AVStream* stream_;
    AVPacket* packet_ = nullptr;
};

void OpenPictures(Encoder& encoder, IVec2 size, int framesPerSecond) {
    encoder.frame->width = encoder.context->width = size.x;
    encoder.frame->height = encoder.context->height = size.y;
    encoder.frame->format = encoder.context->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder.context->time_base = {1, framesPerSecond};
    av_opt_set(encoder.context->priv_data, "preset", "superfast", 0);
    av_opt_set(encoder.context->priv_data, "crf", "14", 0);
    encoder.Open();
    Check(av_frame_get_buffer(encoder.frame, 0), "make a frame");
}

void OpenSound(Encoder& encoder, int channels) {
    av_channel_layout_default(&encoder.context->ch_layout, channels);
    av_channel_layout_default(&encoder.frame->ch_layout, channels);
    encoder.frame->format = encoder.context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder.context->sample_rate = Wave::rate;
    encoder.context->time_base = {1, Wave::rate};
    encoder.Open();
    // The block length is known only once the encoder is open, and the buffer is sized from it.
    encoder.frame->nb_samples = encoder.context->frame_size;
    Check(av_frame_get_buffer(encoder.frame, 0), "make a frame");
}

// Splits interleaved samples into one plane per channel. With blocks of 1024, 3000 stereo samples
// make two blocks, the second holding 476 per channel and then 548 zeros.
void WriteSound(Encoder& encoder, const Wave& sound) {
    const int block = encoder.frame->nb_samples;
    for (int start = 0; start * sound.channels < std::ssize(sound.samples); start += block) {
        for (int channel = 0; channel < sound.channels; ++channel) {
            auto* plane = reinterpret_cast<float*>(encoder.frame->data[channel]);
            for (int i = 0; i < block; ++i) {
                const int at = (start + i) * sound.channels + channel;
                plane[i] = at < std::ssize(sound.samples) ? sound.samples[at] / 32768.0f : 0;
            }
        }
        encoder.Send(start);
    }
    encoder.Finish();
}

}  // namespace

void WriteMp4(const std::filesystem::path& path, IVec2 size, int framesPerSecond, int frames,
              const std::function<Image(int frame)>& picture, const Wave& sound) {
    av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* made = nullptr;
    Check(avformat_alloc_output_context2(&made, nullptr, "mp4", nullptr), "make an MP4 file");
    const auto close = [](AVFormatContext* format) {
        // Does nothing if the file was never opened, so an early failure can pass through here
        // too.
        avio_closep(&format->pb);
        avformat_free_context(format);
    };
    const std::unique_ptr<AVFormatContext, decltype(close)> format(made);

    Encoder pictures(*format, AV_CODEC_ID_H264);
    Encoder samples(*format, AV_CODEC_ID_AAC);
    OpenPictures(pictures, size, framesPerSecond);
    OpenSound(samples, sound.channels);
    // The prefix keeps a colon in the path from being taken for a protocol name.
    Check(avio_open(&format->pb, ("file:" + path.string()).c_str(), AVIO_FLAG_WRITE), "open the file");
    Check(avformat_write_header(format.get(), nullptr), "start the file");

    WriteSound(samples, sound);
    // The size stays the same; only the pixel format changes. YUV 4:2:0 stores one colour sample
    // for two by two pixels, hence the even sides.
    const std::unique_ptr<SwsContext, decltype(&sws_freeContext)> converter(
        sws_getContext(size.x, size.y, AV_PIX_FMT_RGBA, size.x, size.y, AV_PIX_FMT_YUV420P,
                       SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr),
        sws_freeContext);
    for (int frame = 0; frame < frames; ++frame) {
        const Image image = picture(frame);
        // RGBA is packed into a single plane, so the other pointers stay null. Rows are read at
        // the given width, which the picture has to match.
        const std::uint8_t* planes[4] = {&image.pixels[0].r};
        const int strides[4] = {size.x * static_cast<int>(sizeof(Pixel))};
        sws_scale(converter.get(), planes, strides, 0, size.y, pictures.frame->data, pictures.frame->linesize);
        pictures.Send(frame);
    }
    pictures.Finish();
    Check(av_write_trailer(format.get()), "finish the file");
}

}  // namespace Bake
