/*
 * Turns an MP4 stream into a repeating run of pieces: sound, pictures and a mark at the end of
 * each pass. FFmpeg reads the file through Cursor's callbacks; Feed passes packets to the
 * decoders, Receive takes frames out, and ToPixels and ToSound convert them. Next drives these,
 * emptying both decoders before it feeds another packet, and rewinds after the last so that the
 * following call begins the file again. Failures leave as exceptions.
 */
#include "engine/video/VideoReader.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "engine/base/Log.h"
#include "engine/video/FFmpeg.h"

namespace Engine {

using FFmpeg::Check;
using FFmpeg::Owned;

namespace {

constexpr int kReadBufferSize = 64 * 1024;
constexpr int kBytesPerPixel = 4;
/// The scaler's vector code may write this far past a picture's last row.
constexpr int kScalerSlack = 64;

struct Cursor {
    std::shared_ptr<Stream> stream;
    int64_t position = 0;

    static int Read(void* self, uint8_t* buffer, int size) {
        Cursor& cursor = *static_cast<Cursor*>(self);
        try {
            const size_t count = cursor.stream->ReadAt(cursor.position, {buffer, static_cast<size_t>(size)});
            cursor.position += static_cast<int64_t>(count);
            // FFmpeg expects an error code at the end of the data, not a count of 0.
            return count > 0 ? static_cast<int>(count) : AVERROR_EOF;
        } catch (const std::exception& error) {
            // Nothing may unwind through the decoder's frames.
            Log::Error("A video can't be read: {}", error.what());
            return AVERROR(EIO);
        }
    }

    static int64_t Seek(void* self, int64_t offset, int whence) {
        Cursor& cursor = *static_cast<Cursor*>(self);
        const auto length = static_cast<int64_t>(cursor.stream->Length());
        // With this flag FFmpeg asks for the length only, so the position stays.
        if (whence & AVSEEK_SIZE) return length;
        // AVSEEK_FORCE is only a hint and is masked out; offsets from the current position or from
        // the end are refused.
        if ((whence & ~AVSEEK_FORCE) != SEEK_SET || offset < 0) return AVERROR(EINVAL);
        return cursor.position = offset;
    }
};

struct Track {
    AVStream* stream = nullptr;
    Owned<AVCodecContext> codec;
};

Track OpenTrack(AVFormatContext& format, AVMediaType type) {
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(&format, type, -1, -1, &decoder, 0);
    if (index < 0) return {};
    Track track{format.streams[index], Owned<AVCodecContext>(avcodec_alloc_context3(decoder))};
    Check(avcodec_parameters_to_context(track.codec.get(), track.stream->codecpar), "set up a decoder");
    // Set before opening, so that the decoder refuses frames with more pixels than the largest
    // square allowed.
    track.codec->max_pixels = int64_t{VideoReader::kLargestSide} * VideoReader::kLargestSide;
    Check(avcodec_open2(track.codec.get(), decoder, nullptr), "open a decoder");
    return track;
}

}  // namespace

struct VideoReader::Codecs {
    /// False when the decoder wants another packet, or has given all.
    bool Receive(const Track& track) const {
        if (!track.codec) return false;
        const int result = avcodec_receive_frame(track.codec.get(), frame.get());
        return result != AVERROR(EAGAIN) && result != AVERROR_EOF && Check(result, "decode") == 0;
    }

    /// Hands the next packet to its decoder, or at the end of the file tells both to give up what they hold.
    /// Sound past the pictures' end is not decoded at all.
    void Feed() {
        const int result = av_read_frame(format.get(), packet.get());
        drained = result == AVERROR_EOF;
        if (!drained) Check(result, "read the video");
        for (const Track* track : {&video, &audio}) {
            if (!track->codec || (!drained && packet->stream_index != track->stream->index)) continue;
            if (track == &audio && !drained && soundGiven >= soundLength) continue;
            // A full decoder would answer EAGAIN, which Check throws; Next avoids that by
            // receiving until both want more.
            Check(avcodec_send_packet(track->codec.get(), drained ? nullptr : packet.get()), "decode");
        }
        av_packet_unref(packet.get());
    }

    void Rewind() {
        Check(av_seek_frame(format.get(), video.stream->index, 0, AVSEEK_FLAG_BACKWARD), "rewind the video");
        // A drained decoder takes no packets until it is flushed, and frames of the old pass must
        // not turn up in the new one.
        for (const Track* track : {&video, &audio}) {
            if (track->codec) avcodec_flush_buffers(track->codec.get());
        }
        drained = false;
        soundGiven = 0;
    }

    Bytes ToPixels(const VideoInfo& info) {
        // The call reuses the old scaler if sizes and format are unchanged, or else frees it, so
        // ownership is given up first. A frame of another size is scaled to the declared one.
        scaler.reset(sws_getCachedContext(scaler.release(), frame->width, frame->height,
                                          static_cast<AVPixelFormat>(frame->format), info.width, info.height,
                                          AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler) throw std::runtime_error("cannot convert the video's pixels");
        const int row = info.width * kBytesPerPixel, paddedRow = row + kScalerSlack;
        // One row more than the picture has, as room for what is written past the last. A width of
        // 100 makes rows of 400 bytes, padded to 464.
        padded.resize(static_cast<size_t>(paddedRow) * (info.height + 1));
        uint8_t* const planes[4] = {padded.data()};
        const int strides[4] = {paddedRow};
        sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);

        Bytes pixels(static_cast<size_t>(row) * info.height);
        // Drops the padding and turns the picture upside down: of 3 rows, row 2 is copied first.
        for (int y = 0; y < info.height; ++y) {
            std::copy_n(padded.data() + (info.height - 1 - y) * paddedRow, row, pixels.data() + y * row);
        }
        return pixels;
    }

    /// The converted sound of the frame received, without what lies past the pictures' end.
    Sound ToSound() {
        // swr_convert_frame sets the resampler up from the two frames at first use and allocates
        // the samples, so only the target's format is filled in here.
        const Owned<AVFrame> converted(av_frame_alloc());
        converted->format = AV_SAMPLE_FMT_S16;
        converted->sample_rate = kSampleRate;
        av_channel_layout_default(&converted->ch_layout, kChannels);
        Check(swr_convert_frame(resampler.get(), converted.get(), frame.get()), "convert the video's sound");
        // With a length of 1000 and 900 given, a frame of 512 keeps 100, and the next keeps none.
        const int64_t kept = std::clamp<int64_t>(soundLength - soundGiven, 0, converted->nb_samples);
        soundGiven += kept;
        const auto* samples = reinterpret_cast<const int16_t*>(converted->data[0]);
        return {samples, samples + kept * kChannels};
    }

    // Members are destroyed in reverse, so the format goes before the input it reads through, and
    // that before the cursor.
    Cursor cursor;
    Owned<AVIOContext> input;
    Owned<AVFormatContext> format;
    Track video, audio;
    Owned<AVPacket> packet{av_packet_alloc()};
    Owned<AVFrame> frame{av_frame_alloc()};
    Owned<SwsContext> scaler;
    Owned<SwrContext> resampler{swr_alloc()};
    Bytes padded;
    int64_t picturesGiven = 0;
    /// In samples of each channel, in this pass.
    int64_t soundGiven = 0;
    int64_t soundLength = 0;
    bool drained = false;
};

VideoReader::VideoReader(std::shared_ptr<Stream> stream) : m_codecs(std::make_unique<Codecs>()) {
    if (!stream) throw std::runtime_error("cannot open the video");
    av_log_set_level(AV_LOG_QUIET);
    Codecs& c = *m_codecs;
    c.cursor.stream = std::move(stream);
    // FFmpeg keeps the cursor's address, which stays put because Codecs lives on the heap.
    c.input.reset(avio_alloc_context(static_cast<uint8_t*>(av_malloc(kReadBufferSize)), kReadBufferSize, 0, &c.cursor,
                                     &Cursor::Read, nullptr, &Cursor::Seek));
    AVFormatContext* format = avformat_alloc_context();
    format->pb = c.input.get();
    // Named, not guessed: some other formats are play lists, which would have a download open files of its choosing.
    Check(avformat_open_input(&format, nullptr, av_find_input_format("mp4"), nullptr), "open the video");
    // Owned only now, since a failed open has already freed the context.
    c.format.reset(format);
    Check(avformat_find_stream_info(format, nullptr), "read the video");

    c.video = OpenTrack(*format, AVMEDIA_TYPE_VIDEO);
    c.audio = OpenTrack(*format, AVMEDIA_TYPE_AUDIO);
    if (!c.video.codec) throw std::runtime_error("the video has no pictures");
    m_info = {c.video.stream->codecpar->width, c.video.stream->codecpar->height, c.video.stream->nb_frames,
              av_q2d(c.video.stream->avg_frame_rate), c.audio.codec != nullptr};
    const bool sized =
        std::min(m_info.width, m_info.height) > 0 && std::max(m_info.width, m_info.height) <= kLargestSide;
    // The rate is tested by negation so that NaN, which a rate of 0/0 gives, is refused as well.
    if (!sized || m_info.frameCount <= 0 || !(m_info.frameRate >= 1)) {
        throw std::runtime_error("the video's size, length or frame rate is unusable");
    }
    c.soundLength = static_cast<int64_t>(std::ceil(m_info.Duration() * kSampleRate));
}

VideoReader::~VideoReader() = default;

VideoReader::Piece VideoReader::Next() {
    Codecs& c = *m_codecs;
    for (;;) {
        if (c.Receive(c.audio)) {
            if (Sound sound = c.ToSound(); !sound.empty()) return sound;
            continue;
        }
        // Pictures are timed by their count, so that a damaged time stamp cannot hold playback up.
        if (c.Receive(c.video)) return Picture{c.picturesGiven++ / m_info.frameRate, c.ToPixels(m_info)};
        // Reached once neither decoder gives more, so after draining the pass is over.
        if (c.drained) break;
        c.Feed();
    }
    // An edit list may hide a few pictures; more than that are lost.
    const int64_t given = std::exchange(c.picturesGiven, 0);
    // Of 25 declared pictures 22 are enough, as 225 / 10 rounds down. One declared picture makes
    // the limit 0, hence the separate test for none.
    if (given == 0 || given < m_info.frameCount * 9 / 10) throw std::runtime_error("the video is cut short");
    c.Rewind();
    return End();
}

}  // namespace Engine
