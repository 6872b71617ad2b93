#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Bytes.h"

namespace Engine {

/// Reads a sound file in memory (WAV, FLAC or Ogg Vorbis; mono or stereo) as 16-bit samples.
/// The bytes must outlive it.
class SoundDecoder {
public:
    /// Throws `FormatError` for anything else, and for a file with no samples.
    explicit SoundDecoder(ByteSpan file);
    ~SoundDecoder();

    /// The length of a sound file in seconds, after every check that opening it makes. An Ogg Vorbis file is
    /// measured without setting up its decoding, which costs ten times the rest, and every one of its pages must be
    /// whole, match its checksum and follow the one before. Throws `FormatError` where opening it would.
    static double Measure(ByteSpan file);

    int Channels() const;
    int Rate() const;
    double Seconds() const;

    void Seek(double seconds);
    /// The next stretch, with channels alternating; shorter at the end of the file, and then empty.
    std::vector<int16_t> Read(double seconds);

    /// The same sound as Ogg Vorbis, for the packer. The same input always gives the same bytes.
    static Bytes Compress(ByteSpan file);

private:
    struct File;
    std::unique_ptr<File> m_file;
};

}  // namespace Engine
