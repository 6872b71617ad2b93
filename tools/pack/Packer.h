#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/pack/ContentTree.h"
#include "tools/pack/ImportResult.h"
#include "tools/pack/Manifest.h"

namespace Pack {

/// One run from content folders to an output folder of bundles; docs/content.md describes both.
/// The same content gives the same bytes. Only changed sources are imported and only changed files written.
class Packer {
public:
    /// A later root's files replace an earlier one's.
    Packer(const std::vector<std::filesystem::path>& roots, std::filesystem::path output);

    /// Throws a `ContentError` that lists every fault found; the bundles and the manifest are then as they were.
    Manifest Run();

    /// The public key, as base64, that the release's version lists are signed with. The application configuration
    /// then carries it: it is added where the configuration names none, and one that names another is a fault, since
    /// that client would refuse every list.
    void SetVersionListKey(std::string publicKey) { m_versionListKey = std::move(publicKey); }

    int ImportedCount() const { return m_imported; }
    int WrittenCount() const { return m_written; }

private:
    std::vector<std::string> Sources() const;
    void ImportAll();
    void StampVersionListKey();
    ImportResult ImportOne(const std::string& source) const;
    void IndexProducts();
    BuiltBundle Describe(const std::string& name, const std::vector<const Product*>& products);
    const Product* Target(const Engine::AssetReference& reference) const;
    void WriteOutput(const Manifest& manifest);
    void WriteIfChanged(const std::filesystem::path& file, Engine::ByteSpan bytes);
    void ThrowFaults() const;

    ContentTree m_tree;
    std::filesystem::path m_output;
    std::string m_versionListKey;
    std::vector<ImportResult> m_results;
    std::map<std::string, std::vector<const Product*>> m_bundles;
    /// By every lower-case path that a reference may give for them.
    std::multimap<std::string, const Product*> m_targets;
    std::map<const Product*, const ImportResult*> m_origins;
    std::vector<std::string> m_faults;
    int m_imported = 0;
    int m_written = 0;
};

}  // namespace Pack
