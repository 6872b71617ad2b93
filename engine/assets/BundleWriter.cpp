/*
 * Collects assets, each compressed before it is stored, and lays them out as header, packed
 * directory and frames. Finish changes no member, so more assets can be added after it and a
 * larger bundle built.
 */
#include "engine/assets/BundleWriter.h"

#include <limits>
#include <stdexcept>

#include "engine/assets/Compression.h"
#include "engine/assets/TextAsset.h"

namespace Engine {
namespace {

uint32_t SizeOf(const Bytes& bytes) {
    // Sizes are stored in 32 bits; without this check a buffer of exactly 4 GiB would be recorded
    // as 0.
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) throw std::length_error("too large for a bundle");
    return static_cast<uint32_t>(bytes.size());
}

}  // namespace

PackedAsset PackedAsset::From(std::string_view path, std::string_view kind, const AssetWriter& stored) {
    Bytes frame = Compression::Pack(stored.Data());
    // SizeOf(frame) has to be evaluated before the frame is moved from, which the left-to-right
    // order of braces ensures.
    return {{std::string(path), std::string(kind), stored.References(), SizeOf(stored.Data()), SizeOf(frame)},
            std::move(frame)};
}

BundleWriter& BundleWriter::Add(PackedAsset asset) {
    m_assets.push_back(std::move(asset));
    return *this;
}

BundleWriter& BundleWriter::Add(std::string_view path, std::string_view kind, const AssetWriter& stored) {
    return Add(PackedAsset::From(path, kind, stored));
}

BundleWriter& BundleWriter::AddText(std::string_view path, std::string_view text) {
    AssetWriter stored;
    stored.WriteBytes(AsBytes(text));
    return Add(path, TextAsset::kKind, stored);
}

Bytes BundleWriter::Finish() const {
    ByteWriter directory;
    directory.WriteText(m_name);
    directory.WriteCount(m_assets.size());
    for (const PackedAsset& asset : m_assets) asset.entry.Write(directory);
    const Bytes packedDirectory = Compression::Pack(directory.Data());

    ByteWriter file;
    file.Write(BundleHeader{.directorySize = SizeOf(directory.Data()), .packedDirectorySize = SizeOf(packedDirectory)});
    file.WriteBytes(packedDirectory);
    // The reader derives offsets from the directory's order, so the frames must follow in that
    // same order.
    for (const PackedAsset& asset : m_assets) file.WriteBytes(asset.frame);
    return file.Take();
}

}  // namespace Engine
