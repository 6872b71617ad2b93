#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/Stream.h"

namespace Engine {

/// A ".pck" file: many banks in one, of which only the list stays in memory. Immutable, so any thread may read it.
class SoundPackage {
public:
    /// Throws `FormatError` when the list is damaged or points outside the stream.
    explicit SoundPackage(std::shared_ptr<Stream> stream);

    /// From file names, such as "Init.bnk" or "English/Voice.bnk", to contents.
    static Bytes Write(const std::map<std::string, Bytes>& files);

    bool Contains(const std::string& name) const { return m_entries.contains(name); }
    Bytes Read(const std::string& name) const;

private:
    struct Entry {
        uint64_t offset = 0;
        uint64_t size = 0;
    };

    std::shared_ptr<Stream> m_stream;
    std::map<std::string, Entry> m_entries;
};

}  // namespace Engine
