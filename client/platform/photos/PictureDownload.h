#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Bytes.h"

/// Fetches a picture whose address comes from a script or from another player: only from http or https, never from
/// a local file, and only up to `kLargestPicture`. Main thread only.
namespace GameFramework::PictureDownload {

inline constexpr std::int64_t kLargestPicture = 16 << 20;  // Bytes.
/// The longest side, in pixels, of a fetched picture that is decoded; checked before decoding.
inline constexpr int kLargestSide = 4096;

/// Real seconds without a byte, from the start or the last byte, before a fetch fails as timed out; 30 unless a test
/// shortens it.
void SetSilenceLimit(float seconds);

/// The bytes, or nothing with the error's text. Any other address, and a body that grows past the limit, fail; the
/// first at once; so does a server that goes silent for the silence limit.
using Done = std::function<void(std::optional<Engine::Bytes> picture, const std::string& error)>;
void Get(const std::string& url, Done done);

}  // namespace GameFramework::PictureDownload
