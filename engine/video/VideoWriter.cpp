/*
 * Encodes a run of pictures, with optional mono sound, into the bytes of an MP4 file. `WriteVideo`
 * opens the container on a temporary file and hands it to `WriteTracks`, which sets up one
 * `Encoder` per track and feeds them in step. Both encoders write into the same `AVFormatContext`,
 * so the order is fixed: tracks, header, frames, a null frame to each encoder, trailer.
 */
#include "engine/video/VideoWriter.h"

#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/video/FFmpeg.h"

namespace Engine {

using FFmpeg::Check;
using FFmpeg::Owned;

namespace {

/// From 2, the best, to 31.
constexpr int kQuantiser = 3;

class Encoder {
public:
    // `setUp` has to run before `avcodec_open2`, which fixes the settings. The track is described
    // only afterwards, because opening the encoder produces the global header that the description
    // carries.
    Encoder(AVFormatContext& format, AVCodecID id, int ticksPerSecond,
            const std::function<void(AVCodecContext&)>& setUp)
        : m_format(format),
          m_stream(*avformat_new_stream(&format, nullptr)),
          m_codec(avcodec_alloc_context3(avcodec_find_encoder(id))) {
        // One tick is one picture or one sample, so callers use a plain index as `pts`.
        m_stream.time_base = m_codec->time_base = {1, ticksPerSecond};
        m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER | AV_CODEC_FLAG_BITEXACT;
        setUp(*m_codec);
        Check(avcodec_open2(m_codec.get(), nullptr, nullptr), "open an encoder");
        Check(avcodec_parameters_from_context(m_stream.codecpar, m_codec.get()), "describe a track");
    }

    const AVCodecContext& Codec() const { return *m_codec; }

    /// Null ends the track.
    void Write(const AVFrame* frame) {
        // An encoder may hold frames back, so one call can write no packet or several. The null
        // frame makes it give up the rest.
        Check(avcodec_send_frame(m_codec.get(), frame), "encode");
        const Owned<AVPacket> packet(av_packet_alloc());
        while (avcodec_receive_packet(m_codec.get(), packet.get()) == 0) {
            // Set before the rescaling, since the 1 counts codec ticks.
            if (packet->duration == 0) packet->duration = 1;
            // `avformat_write_header` may replace the stream's time base, so the two can differ by
            // now.
            av_packet_rescale_ts(packet.get(), m_codec->time_base, m_stream.time_base);
            packet->stream_index = m_stream.index;
            // This takes over the packet's data and leaves it blank, ready for the next turn of
            // the loop.
            Check(av_interleaved_write_frame(&m_format, packet.get()), "write the video");
        }
    }

private:
    // Borrowed: the format context owns the stream and must outlive the encoder.
    AVFormatContext& m_format;
    AVStream& m_stream;
    Owned<AVCodecContext> m_codec;
};

void WritePicture(Encoder& encoder, const Image& image, int index) {
    const AVCodecContext& codec = encoder.Codec();
    if (image.width != codec.width || image.height != codec.height)
        throw std::runtime_error("the pictures differ in size");
    const Owned<AVFrame> frame(av_frame_alloc());
    frame->format = codec.pix_fmt;
    frame->width = codec.width;
    frame->height = codec.height;
    frame->pts = index;
    frame->quality = codec.global_quality;
    // Allocates from the format and size set above, so those come first.
    Check(av_frame_get_buffer(frame.get(), 0), "make a picture");

    const Owned<SwsContext> scaler(sws_getContext(image.width, image.height, AV_PIX_FMT_RGBA, image.width, image.height,
                                                  codec.pix_fmt, SWS_BILINEAR | SWS_BITEXACT, nullptr, nullptr,
                                                  nullptr));
    // The image holds its bottom row first, so reading starts at the last row and steps backwards.
    // At 4 by 2 pixels a row is 16 bytes: the scaler reads from byte 16, then from byte 0.
    const int row = image.width * 4;
    const uint8_t* const topRow[4] = {image.pixels.data() + (image.height - 1) * row};
    const int downwards[4] = {-row};
    sws_scale(scaler.get(), topRow, downwards, 0, image.height, frame->data, frame->linesize);
    encoder.Write(frame.get());
}

/// Writes one block from `start`, and returns where the next begins.
size_t WriteSound(Encoder& encoder, std::span<const int16_t> sound, size_t start) {
    const Owned<AVFrame> frame(av_frame_alloc());
    frame->format = encoder.Codec().sample_fmt;
    frame->ch_layout = encoder.Codec().ch_layout;
    // Only the last block may be short: with blocks of 1024, 2500 samples go out as 1024, 1024 and
    // 452. `start` must not lie past the end, or the unsigned subtraction wraps.
    frame->nb_samples = static_cast<int>(std::min<size_t>(encoder.Codec().frame_size, sound.size() - start));
    frame->pts = static_cast<int64_t>(start);
    Check(av_frame_get_buffer(frame.get(), 0), "make a block of sound");
    // Maps samples to -1 up to just below 1, so 16384 becomes 0.5. Mono needs only the first
    // plane.
    for (int i = 0; i < frame->nb_samples; ++i)
        reinterpret_cast<float*>(frame->data[0])[i] = sound[start + i] / 32768.0f;
    encoder.Write(frame.get());
    return start + frame->nb_samples;
}

void WriteTracks(AVFormatContext& format, const VideoToWrite& video) {
    const Image first = video.picture(0);
    Encoder pictures(format, AV_CODEC_ID_MPEG4, video.frameRate, [&](AVCodecContext& codec) {
        codec.width = first.width;
        codec.height = first.height;
        codec.pix_fmt = AV_PIX_FMT_YUV420P;
        codec.flags |= AV_CODEC_FLAG_QSCALE;
        codec.global_quality = kQuantiser * FF_QP2LAMBDA;
    });
    // Stays empty for a silent video. The loops below dereference it only while samples remain,
    // which implies that it was made.
    std::optional<Encoder> sound;
    if (!video.sound.empty()) {
        sound.emplace(format, AV_CODEC_ID_AAC, video.sampleRate, [&](AVCodecContext& codec) {
            codec.sample_fmt = AV_SAMPLE_FMT_FLTP;
            codec.sample_rate = video.sampleRate;
            av_channel_layout_default(&codec.ch_layout, 1);
        });
    }

    Check(avformat_write_header(&format, nullptr), "write the video");
    size_t written = 0;
    for (int frame = 0; frame < video.frameCount; ++frame) {
        // Picture 0 was already fetched for its size, and reusing it keeps `picture` to one call
        // per frame.
        WritePicture(pictures, frame == 0 ? first : video.picture(frame), frame);
        // Sound due by the end of this picture, which keeps the tracks close together in the file.
        // At 30 pictures and 44100 samples a second, 1470 are due after the first picture, so two
        // blocks of 1024 go out; 2940 after the second, so one more.
        const size_t due =
            std::min(video.sound.size(), static_cast<size_t>(frame + 1) * video.sampleRate / video.frameRate);
        while (written < due) written = WriteSound(*sound, video.sound, written);
    }
    // Sound that outlasts the pictures is kept: players must cope with such files.
    while (written < video.sound.size()) written = WriteSound(*sound, video.sound, written);
    pictures.Write(nullptr);
    if (sound) sound->Write(nullptr);
    Check(av_write_trailer(&format), "write the video");
}

}  // namespace

Bytes WriteVideo(const VideoToWrite& video) {
    if (video.frameCount <= 0 || video.frameRate <= 0) throw std::runtime_error("a video needs frames and a rate");
    // This setting holds for the whole process, not just this call.
    av_log_set_level(AV_LOG_QUIET);
    // The container is finished by seeking back into it, which a file offers for nothing.
    const TemporaryFolder folder;
    const std::string path = folder / "video.mp4";
    AVFormatContext* opened = nullptr;
    Check(avformat_alloc_output_context2(&opened, nullptr, "mp4", nullptr), "start a video");
    const Owned<AVFormatContext> format(opened);
    format->flags |= AVFMT_FLAG_BITEXACT;
    Check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), "start a video");
    {
        // Closes the file at the end of this block, also when `WriteTracks` throws. Closing
        // flushes what is still buffered, so it must come before the file is read back.
        const std::unique_ptr<AVIOContext, decltype(&avio_close)> file(format->pb, &avio_close);
        WriteTracks(*format, video);
    }
    return File::ReadBytes(path).value();
}

}  // namespace Engine
