/*
 * Opens a bundle by checking its header, unpacking the directory and working out where each asset
 * starts, and then indexes the entries by name. Named gives entry indices, and Unpack takes one to
 * read and unpack that asset from the stream on demand.
 */
#include "engine/assets/BundleFile.h"

#include <fmt/format.h>

#include "engine/assets/Compression.h"
#include "engine/assets/ContentPath.h"

namespace Engine {

BundleFile::BundleFile(std::shared_ptr<Stream> stream) : m_stream(std::move(stream)) {
    if (!m_stream) throw FormatError("there is no stream");
    const auto header = ByteReader(m_stream->ReadRange(0, sizeof(BundleHeader))).Read<BundleHeader>();
    if (header.magic != BundleHeader::kMagic) throw FormatError("it is not a bundle");
    if (header.version != BundleHeader::kVersion) throw FormatError(fmt::format("unknown version {}", header.version));

    const Bytes directory =
        Compression::Unpack(m_stream->ReadRange(sizeof(header), header.packedDirectorySize), header.directorySize);
    ByteReader reader(directory);
    m_name = reader.ReadText();
    uint64_t offset = sizeof(header) + uint64_t{header.packedDirectorySize};
    for (size_t left = reader.ReadCount(); left > 0; --left) {
        m_offsets.push_back(offset);
        offset += m_entries.emplace_back(BundleEntry::Read(reader)).packedSize;
    }
    // The directory stores no offsets; they are running sums of packed sizes. With a 16-byte
    // header, a packed directory of 100 and assets of 30 and 50, they are 116 and 146, and the
    // stream must be 196 long.
    if (offset != m_stream->Length()) {
        throw FormatError(fmt::format("{} has {} bytes instead of {}", m_name, m_stream->Length(), offset));
    }

    // Two passes put main assets ahead of inner ones in m_sources and in each list of m_names.
    for (const bool main : {true, false}) {
        for (size_t index = 0; index < m_entries.size(); ++index) {
            if (ContentPath::Inner(m_entries[index].path).empty() == main) IndexName(index);
        }
    }
}

void BundleFile::IndexName(size_t index) {
    using namespace ContentPath;
    const std::string lowered = Text::ToLower(m_entries[index].path);
    const std::string_view path = lowered;
    // This must come before the loop, which files the entry under its source and so makes Named
    // find it.
    if (Named(Source(path)).empty()) m_sources.emplace_back(Source(path));
    for (const auto name : {path, Source(path), WithoutExtension(path), FileName(path), Stem(path), Inner(path)}) {
        if (name.empty()) continue;
        std::vector<size_t>& indices = m_names[std::string(name)];
        // Names can coincide, as path and source do for a main asset. One call handles one index,
        // so looking at the last element is enough.
        if (indices.empty() || indices.back() != index) indices.push_back(index);
    }
}

std::span<const size_t> BundleFile::Named(std::string_view name) const {
    const auto found = m_names.find(name);
    return found == m_names.end() ? std::span<const size_t>() : found->second;
}

Bytes BundleFile::Unpack(size_t index) const {
    // The checked access also covers m_offsets, which has one element for each entry.
    const BundleEntry& entry = m_entries.at(index);
    return Compression::Unpack(m_stream->ReadRange(m_offsets[index], entry.packedSize), entry.size);
}

}  // namespace Engine
