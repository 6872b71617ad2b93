/*
 * Keeps each import result in a file named by the MD5 of its source's path, behind a stamp of the
 * packer. `Find` and `Store` both mark the file as used, and `Trim` deletes the rest, so it
 * belongs after the last of them.
 */
#include "tools/pack/ImportCache.h"

#include "engine/base/File.h"
#include "engine/base/Md5.h"

namespace Pack {

namespace fs = std::filesystem;
using namespace Engine;

ImportCache::ImportCache(fs::path folder)
    : m_folder(std::move(folder)), m_packerStamp(fs::last_write_time("/proc/self/exe").time_since_epoch().count()) {}

fs::path ImportCache::FileOf(const std::string& source) {
    return *m_used.insert(m_folder / Md5::HexOf(source)).first;
}

std::optional<ImportResult> ImportCache::Find(const std::string& source, const ContentTree& tree) {
    const Bytes bytes = File::ReadBytes(FileOf(source)).value_or(Bytes());
    try {
        ByteReader reader(bytes);
        // The stamp is checked before the rest is decoded, as another build may have laid it out
        // differently.
        if (bytes.empty() || reader.Read<int64_t>() != m_packerStamp) return std::nullopt;
        ImportResult result = ImportResult::Read(reader);
        for (const auto& [path, digest] : result.inputs) {
            if (tree.Digest(path) != digest) return std::nullopt;
        }
        return result;
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

void ImportCache::Store(const std::string& source, const ImportResult& result) {
    ByteWriter writer;
    writer.Write(m_packerStamp);
    result.Write(writer);
    File::Write(FileOf(source), writer.Data());
}

void ImportCache::Trim() const {
    // With an error code, a folder that doesn't exist yet yields no entries instead of throwing.
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder, missing)) {
        if (!m_used.contains(entry.path())) fs::remove(entry.path());
    }
}

}  // namespace Pack
