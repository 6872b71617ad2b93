/*
 * Packs named files into one run of bytes and reads them back singly. The list stores sizes but no
 * offsets, so the constructor derives each offset by adding up the sizes before it, and Read later
 * fetches just that range from the stream.
 */
#include "engine/sound/SoundPackage.h"

#include "engine/base/ByteReader.h"
#include "engine/base/ByteWriter.h"

namespace Engine {
namespace {

// The signature, the list as a block (each name and size), then the files in the list's order.
constexpr std::string_view kSignature = "MLSP0001";
constexpr size_t kHeaderSize = kSignature.size() + sizeof(uint32_t);

}  // namespace

SoundPackage::SoundPackage(std::shared_ptr<Stream> stream) : m_stream(std::move(stream)) {
    const Bytes headerBytes = m_stream->ReadRange(0, kHeaderSize);
    ByteReader header(headerBytes);
    if (AsText(header.ReadBytes(kSignature.size())) != kSignature) throw FormatError("not a sound package");

    const Bytes listBytes = m_stream->ReadRange(kHeaderSize, header.Read<uint32_t>());
    // After a list of 30 bytes, files of 100 and 50 bytes start at 42 and 142.
    uint64_t offset = kHeaderSize + listBytes.size();
    for (ByteReader list(listBytes); !list.AtEnd();) {
        const std::string name = list.ReadText();
        const auto size = list.Read<uint64_t>();
        // Compared with what remains, since offset + size could wrap round for a huge size and
        // pass.
        if (size > m_stream->Length() - offset) throw FormatError("a sound package is cut short");
        m_entries[name] = {offset, size};
        offset += size;
    }
}

Bytes SoundPackage::Write(const std::map<std::string, Bytes>& files) {
    ByteWriter list;
    for (const auto& [name, content] : files) {
        list.WriteText(name);
        list.Write<uint64_t>(content.size());
    }
    ByteWriter writer;
    writer.WriteBytes(AsBytes(kSignature));
    writer.WriteBlock(list.Data());
    // Must walk the files in the same order as the list above, or the derived offsets would point
    // at the wrong contents.
    for (const auto& [name, content] : files) writer.WriteBytes(content);
    return writer.Take();
}

Bytes SoundPackage::Read(const std::string& name) const {
    // Throws std::out_of_range for a name not in the list, so ask Contains first.
    const Entry& entry = m_entries.at(name);
    return m_stream->ReadRange(entry.offset, entry.size);
}

}  // namespace Engine
