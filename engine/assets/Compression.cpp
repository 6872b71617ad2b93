#include "engine/assets/Compression.h"

#include <memory>

#include <lz4frame.h>
#include <lz4hc.h>

#include "engine/base/ByteReader.h"

namespace Engine::Compression {
namespace {

/// No LZ4 data grows by more than this, so a size beyond it is refused before it takes any memory.
constexpr size_t kBestRatio = 255;
/// The frames' default block: 64 KiB.
constexpr size_t kBlockSize = 64 * 1024;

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
    // As the library's one-call form has it, whose bytes content published under its digest was packed with.
    preferences.autoFlush = 1;
    if (bytes.size() <= kBlockSize) preferences.frameInfo.blockMode = LZ4F_blockIndependent;

    // One context a thread: that one-call form builds the compressor's whole state each time, which costs far more
    // than packing a small asset.
    thread_local const std::unique_ptr<LZ4F_cctx, decltype(&LZ4F_freeCompressionContext)> context = [] {
        LZ4F_cctx* made = nullptr;
        Checked(LZ4F_createCompressionContext(&made, LZ4F_VERSION));
        return std::unique_ptr<LZ4F_cctx, decltype(&LZ4F_freeCompressionContext)>(made, LZ4F_freeCompressionContext);
    }();
    Bytes frame(LZ4F_compressFrameBound(bytes.size(), &preferences));
    size_t size = Checked(LZ4F_compressBegin(context.get(), frame.data(), frame.size(), &preferences));
    size += Checked(LZ4F_compressUpdate(context.get(), frame.data() + size, frame.size() - size, bytes.data(),
                                        bytes.size(), nullptr));
    size += Checked(LZ4F_compressEnd(context.get(), frame.data() + size, frame.size() - size, nullptr));
    frame.resize(size);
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
