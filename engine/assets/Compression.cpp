#include "engine/assets/Compression.h"

#include <memory>

#include <lz4frame.h>
#include <lz4hc.h>

#include "engine/base/ByteReader.h"

namespace Engine::Compression {
namespace {

/// No LZ4 data grows by more than this, so a size beyond it is refused before it takes any memory.
constexpr size_t kBestRatio = 255;

size_t Checked(size_t result) {
    if (LZ4F_isError(result)) throw FormatError(std::string("damaged data: ") + LZ4F_getErrorName(result));
    return result;
}

}  // namespace

Bytes Pack(ByteSpan bytes) {
    LZ4F_preferences_t preferences{};
    preferences.compressionLevel = LZ4HC_CLEVEL_MIN;
    preferences.frameInfo.blockChecksumFlag = LZ4F_blockChecksumEnabled;
    preferences.frameInfo.contentChecksumFlag = LZ4F_contentChecksumEnabled;
    Bytes frame(LZ4F_compressFrameBound(bytes.size(), &preferences));
    frame.resize(Checked(LZ4F_compressFrame(frame.data(), frame.size(), bytes.data(), bytes.size(), &preferences)));
    return frame;
}

Bytes Unpack(ByteSpan frame, size_t size) {
    if (size / kBestRatio > frame.size()) throw FormatError("damaged data: impossible size");
    LZ4F_dctx* context = nullptr;
    Checked(LZ4F_createDecompressionContext(&context, LZ4F_VERSION));
    const std::unique_ptr<LZ4F_dctx, decltype(&LZ4F_freeDecompressionContext)> owner(context,
                                                                                     LZ4F_freeDecompressionContext);
    Bytes bytes(size);
    size_t written = bytes.size();
    size_t read = frame.size();
    const size_t wanted = Checked(LZ4F_decompress(context, bytes.data(), &written, frame.data(), &read, nullptr));
    if (wanted != 0 || written != size || read != frame.size()) throw FormatError("damaged data: wrong size");
    return bytes;
}

}  // namespace Engine::Compression
