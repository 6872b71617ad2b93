#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/BundleEntry.h"
#include "engine/base/Stream.h"
#include "engine/base/Text.h"

namespace Engine {

/// A bundle's directory and the stream behind it; docs/bundles.md has the layout.
/// Immutable once read, so any thread may use it.
class BundleFile {
public:
    /// Throws `FormatError` unless the stream holds an undamaged directory and is as long as that says.
    explicit BundleFile(std::shared_ptr<Stream> stream);

    const std::string& Name() const { return m_name; }
    const std::vector<BundleEntry>& Entries() const { return m_entries; }
    /// The source files, in lower case: first those with a main asset.
    const std::vector<std::string>& Sources() const { return m_sources; }

    /// The entries that answer to a lower-case name: main assets, then those inside a source file.
    std::span<const size_t> Named(std::string_view name) const;

    /// An entry's stored form. Throws `FormatError` when it is damaged.
    Bytes Unpack(size_t index) const;

private:
    void IndexName(size_t index);

    std::shared_ptr<Stream> m_stream;
    std::string m_name;
    std::vector<BundleEntry> m_entries;
    std::vector<uint64_t> m_offsets;
    std::vector<std::string> m_sources;
    std::unordered_map<std::string, std::vector<size_t>, Text::Hash, std::equal_to<>> m_names;
};

}  // namespace Engine
