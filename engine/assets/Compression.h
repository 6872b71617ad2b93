#pragma once

#include "engine/base/Bytes.h"

/// LZ4 frames with checksums, so that unpacking also finds damage. Any thread may call these.
namespace Engine::Compression {

Bytes Pack(ByteSpan bytes);
/// Throws `FormatError` unless `frame` is one whole, undamaged frame of exactly `size` bytes.
Bytes Unpack(ByteSpan frame, size_t size);

}  // namespace Engine::Compression
