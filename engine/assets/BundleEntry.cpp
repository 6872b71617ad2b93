/*
 * Stores one directory record and reads it back; both functions go through the fields in the same
 * order, so a change to one needs the same change in the other.
 */
#include "engine/assets/BundleEntry.h"

namespace Engine {

void BundleEntry::Write(ByteWriter& writer) const {
    writer.WriteText(path);
    writer.WriteText(kind);
    writer.Write(size);
    writer.Write(packedSize);
    writer.WriteCount(references.size());
    for (const AssetReference& reference : references) {
        writer.WriteText(reference.path);
        writer.WriteText(reference.kind);
    }
}

BundleEntry BundleEntry::Read(ByteReader& reader) {
    // Braced initialisers run left to right, so the path is read before the kind.
    BundleEntry entry{.path = reader.ReadText(), .kind = reader.ReadText()};
    entry.size = reader.Read<uint32_t>();
    entry.packedSize = reader.Read<uint32_t>();
    for (size_t left = reader.ReadCount(); left > 0; --left) {
        entry.references.push_back({.path = reader.ReadText(), .kind = reader.ReadText()});
    }
    return entry;
}

}  // namespace Engine
