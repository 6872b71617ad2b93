#include "engine/sound/SoundDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

#include <ogg/ogg.h>
#include <sndfile.h>
#include <vorbis/codec.h>

#include "engine/base/ByteReader.h"

namespace Engine {
namespace {

constexpr int kMaxRate = 192'000;
constexpr int kVorbisHeaders = 3;
/// How a Vorbis stream's first packet begins.
constexpr std::string_view kVorbisSignature = "\x01vorbis";
constexpr double kVorbisQuality = 0.4;

/// Ogg numbers each stream at random. Content is published under its digest, so the number is fixed instead.
void FixOggSerialNumber(Bytes& file) {
    constexpr size_t kSerialAt = 14, kChecksumAt = 22, kSegmentCountAt = 26, kHeaderSize = 27;
    constexpr uint32_t kSerial = 1, kPolynomial = 0x04C11DB7;
    for (size_t at = 0; at < file.size();) {
        uint8_t* page = &file[at];
        size_t size = kHeaderSize + page[kSegmentCountAt];
        for (size_t segment = 0; segment < page[kSegmentCountAt]; ++segment) size += page[kHeaderSize + segment];

        std::memcpy(page + kSerialAt, &kSerial, sizeof kSerial);
        std::memset(page + kChecksumAt, 0, sizeof(uint32_t));
        uint32_t checksum = 0;
        for (size_t index = 0; index < size; ++index) {
            checksum ^= uint32_t{page[index]} << 24;
            for (int bit = 0; bit < 8; ++bit) checksum = checksum << 1 ^ (checksum >> 31 ? kPolynomial : 0);
        }
        std::memcpy(page + kChecksumAt, &checksum, sizeof checksum);
        at += size;
    }
}

void RequireSoundShape(int channels, long rate, int64_t frames) {
    if (channels < 1 || channels > 2 || rate < 1 || rate > kMaxRate || frames < 1 || frames > INT32_MAX)
        throw FormatError("a sound must be mono or stereo, at most 192 kHz, and not empty");
}

bool IsOgg(ByteSpan file) {
    return file.size() >= 4 && std::memcmp(file.data(), "OggS", 4) == 0;
}

/// The pages of one Ogg stream in memory, each checked against its checksum as it is taken.
class OggPages {
public:
    explicit OggPages(ByteSpan file) : m_left(file.size()) {
        if (file.size() > INT32_MAX) throw FormatError("an Ogg stream is too long");
        ogg_sync_init(&m_sync);
        // A copy: checking a page writes into it.
        char* buffer = ogg_sync_buffer(&m_sync, static_cast<long>(file.size()));
        if (!buffer) throw std::bad_alloc();
        std::memcpy(buffer, file.data(), file.size());
        ogg_sync_wrote(&m_sync, static_cast<long>(file.size()));
    }
    ~OggPages() { ogg_sync_clear(&m_sync); }
    OggPages(const OggPages&) = delete;
    OggPages& operator=(const OggPages&) = delete;

    /// The next page, or false at the end; throws at anything between pages, and at a cut or damaged page.
    bool Next(ogg_page& page) {
        const int result = ogg_sync_pageout(&m_sync, &page);
        if (result == 0 && m_left == 0) return false;
        if (result != 1) throw FormatError("an Ogg page is damaged or cut");
        m_left -= static_cast<size_t>(page.header_len + page.body_len);
        return true;
    }

private:
    ogg_sync_state m_sync;
    size_t m_left;
};

/// What libvorbis reads of a stream's three headers, freed with it, and where the stream's time starts.
struct VorbisHeaders {
    vorbis_info info;
    vorbis_comment comment;
    ogg_stream_state stream;
    int read = 0;
    /// The position of the stream's first sample, known at the first page of sound that gives a position. A stream
    /// cut from a longer one starts above 0, and its length is counted from there, as the sound library counts it.
    std::optional<int64_t> start;

    explicit VorbisHeaders(int serial) {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
        ogg_stream_init(&stream, serial);
    }
    ~VorbisHeaders() {
        ogg_stream_clear(&stream);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    VorbisHeaders(const VorbisHeaders&) = delete;
    VorbisHeaders& operator=(const VorbisHeaders&) = delete;

    void Take(ogg_page& page) {
        if (ogg_stream_pagein(&stream, &page) != 0) throw FormatError("an Ogg page is out of place");
        // A gap, as a page sent twice leaves, is passed over as the sound library passes over it.
        for (ogg_packet packet; const int taken = ogg_stream_packetout(&stream, &packet);) {
            if (taken < 0) continue;
            if (read < kVorbisHeaders) {
                if (vorbis_synthesis_headerin(&info, &comment, &packet) != 0)
                    throw FormatError("a Vorbis header is damaged");
                ++read;
            } else {
                TakeSound(packet);
            }
        }
        const int64_t position = ogg_page_granulepos(&page);
        if (m_lastBlock == 0 || position == -1) return;
        if (!start) start = std::max<int64_t>(position - m_samples, 0);
        // The sound library plays what the packets hold: a page may end its stream sooner, but one that says it ends
        // later would have the clip measured longer than it plays, and its end come only after a silence.
        if (position - *start > m_samples) throw FormatError("an Ogg page says it ends after its sound");
    }

private:
    /// Each block overlaps the one before by half of each, and a quarter of both comes out; the first gives nothing.
    void TakeSound(ogg_packet& packet) {
        const long block = vorbis_packet_blocksize(&info, &packet);
        if (block <= 0) return;
        if (m_lastBlock > 0) m_samples += m_lastBlock / 4 + block / 4;
        m_lastBlock = block;
    }

    int64_t m_samples = 0;
    long m_lastBlock = 0;
};

/// The checks of the sound library's opening of an Ogg Vorbis file, whose headers it reads with the same calls, and
/// of every page, of which the last must say that the stream ends there; the length runs from the first sample's
/// position to where that page ends.
double MeasureVorbis(ByteSpan file) {
    OggPages pages(file);
    ogg_page page;
    if (!pages.Next(page) || !ogg_page_bos(&page)) throw FormatError("an Ogg stream lacks its start");
    // Another codec in Ogg, such as Opus, which the sound library plays too, is measured as that library opens it.
    if (static_cast<size_t>(page.body_len) < kVorbisSignature.size() ||
        std::memcmp(page.body, kVorbisSignature.data(), kVorbisSignature.size()) != 0)
        return SoundDecoder(file).Seconds();
    const int serial = ogg_page_serialno(&page);
    VorbisHeaders headers(serial);
    int64_t frames = 0;
    long number = ogg_page_pageno(&page);
    bool ended = false;
    do {
        if (ended) throw FormatError("an Ogg stream goes on after its end");
        ended = ogg_page_eos(&page) != 0;
        if (ogg_page_serialno(&page) != serial) throw FormatError("an Ogg page belongs to another stream");
        // The sound library stops at a missing page, so the length would be that of pages that never play. A page
        // sent twice it passes over.
        if (ogg_page_pageno(&page) > number + 1) throw FormatError("an Ogg page is missing");
        number = std::max(number, ogg_page_pageno(&page));
        headers.Take(page);
        // A page on which no packet ends has no position.
        if (const int64_t position = ogg_page_granulepos(&page); position != -1) {
            if (position < frames) throw FormatError("an Ogg page goes back in time");
            frames = position;
        }
    } while (pages.Next(page));
    if (headers.read < kVorbisHeaders || !ended) throw FormatError("an Ogg stream lacks its headers or its end");
    frames -= headers.start.value_or(0);
    RequireSoundShape(headers.info.channels, headers.info.rate, frames);
    return static_cast<double>(frames) / static_cast<double>(headers.info.rate);
}

}  // namespace

/// A file of the sound library's that lives in memory: it reads `bytes`, and writes go to `written`.
struct SoundDecoder::File {
    ByteSpan bytes;
    Bytes written;
    sf_count_t position = 0;
    SF_INFO info{};
    SNDFILE* handle = nullptr;

    ~File() { Close(); }

    void Close() {
        if (handle) sf_close(handle);
        handle = nullptr;
    }

    void Open(int mode) {
        SF_VIRTUAL_IO calls{&Length, &Seek, &Read, &Write, [](void* self) { return Of(self).position; }};
        // Opening touches the library's globals, and banks are opened on several threads.
        static std::mutex mutex;
        const std::scoped_lock lock(mutex);
        handle = sf_open_virtual(&calls, mode, &info, this);
        if (!handle) throw FormatError(std::string("not a sound file: ") + sf_strerror(nullptr));
    }

    static File& Of(void* self) { return *static_cast<File*>(self); }
    static sf_count_t Length(void* self) { return std::ssize(Of(self).bytes); }

    static sf_count_t Seek(sf_count_t offset, int origin, void* self) {
        const sf_count_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? Of(self).position : Length(self);
        return Of(self).position = base + std::clamp(offset, -base, Length(self) - base);
    }

    static sf_count_t Read(void* target, sf_count_t count, void* self) {
        File& file = Of(self);
        count = std::clamp<sf_count_t>(count, 0, Length(self) - file.position);
        std::copy_n(file.bytes.data() + file.position, count, static_cast<uint8_t*>(target));
        file.position += count;
        return count;
    }

    static sf_count_t Write(const void* source, sf_count_t count, void* self) {
        File& file = Of(self);
        file.written.resize(std::max<size_t>(file.written.size(), file.position + count));
        std::copy_n(static_cast<const uint8_t*>(source), count, file.written.data() + file.position);
        file.bytes = file.written;
        file.position += count;
        return count;
    }
};

SoundDecoder::SoundDecoder(ByteSpan file) : m_file(std::make_unique<File>()) {
    m_file->bytes = file;
    m_file->Open(SFM_READ);
    const SF_INFO& info = m_file->info;
    RequireSoundShape(info.channels, info.samplerate, info.frames);
}

double SoundDecoder::Measure(ByteSpan file) {
    return IsOgg(file) ? MeasureVorbis(file) : SoundDecoder(file).Seconds();
}

SoundDecoder::~SoundDecoder() = default;

int SoundDecoder::Channels() const {
    return m_file->info.channels;
}
int SoundDecoder::Rate() const {
    return m_file->info.samplerate;
}
double SoundDecoder::Seconds() const {
    return static_cast<double>(m_file->info.frames) / Rate();
}

void SoundDecoder::Seek(double seconds) {
    sf_seek(m_file->handle, std::clamp<sf_count_t>(std::llrint(seconds * Rate()), 0, m_file->info.frames), SEEK_SET);
}

std::vector<int16_t> SoundDecoder::Read(double seconds) {
    // Read as floats: a lossy file can overshoot full scale, which the library's own conversion would wrap round.
    const auto frames = std::clamp<sf_count_t>(std::llrint(seconds * Rate()), 1, m_file->info.frames);
    std::vector<float> decoded(frames * Channels());
    std::vector<int16_t> samples(sf_readf_float(m_file->handle, decoded.data(), frames) * Channels());
    std::transform(decoded.data(), decoded.data() + samples.size(), samples.data(), [](float sample) {
        return static_cast<int16_t>((sample > 1 ? 1 : sample >= -1 ? sample : -1) * INT16_MAX);
    });
    return samples;
}

Bytes SoundDecoder::Compress(ByteSpan file) {
    SoundDecoder source(file);
    if ((source.m_file->info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG) return {file.begin(), file.end()};

    File target;
    target.info.samplerate = source.Rate();
    target.info.channels = source.Channels();
    target.info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    target.Open(SFM_WRITE);
    double quality = kVorbisQuality;
    sf_command(target.handle, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    for (std::vector<int16_t> samples; !(samples = source.Read(0.25)).empty();) {
        sf_write_short(target.handle, samples.data(), std::ssize(samples));
    }
    target.Close();
    FixOggSerialNumber(target.written);
    return std::move(target.written);
}

}  // namespace Engine
