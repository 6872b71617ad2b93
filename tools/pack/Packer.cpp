/*
 * Builds the files of an output folder from content sources. Run imports each source or takes it
 * from the cache, indexes the products by bundle and by path, works out what each bundle depends
 * on, and writes what changed. Faults gather in `m_faults` and are thrown together at two points,
 * before any bundle or the manifest is written. The indexes point into `m_results`, so that vector
 * must stay as it is once IndexProducts has run.
 */
#include "tools/pack/Packer.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "engine/assets/BuiltInResources.h"
#include "engine/assets/ContentPath.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/File.h"
#include "engine/base/Text.h"
#include "tools/pack/ImportCache.h"
#include "tools/pack/Importer.h"

namespace Pack {

namespace fs = std::filesystem;
using namespace Engine;

Packer::Packer(const std::vector<fs::path>& roots, fs::path output) : m_tree(roots), m_output(std::move(output)) {}

Manifest Packer::Run() {
    ImportAll();
    // Works on the results after they went to the cache, so the cache holds the unstamped
    // configuration and another key takes effect without a new import.
    StampVersionListKey();
    ThrowFaults();  // References to what failed would only add noise.
    IndexProducts();
    Manifest manifest;
    // The map is sorted, which gives the manifest its order by name.
    for (const auto& [name, products] : m_bundles) manifest.bundles.push_back(Describe(name, products));
    // Describe adds faults for references that lead nowhere; throwing here keeps them from
    // reaching the output folder.
    ThrowFaults();
    WriteOutput(manifest);
    return manifest;
}

std::vector<std::string> Packer::Sources() const {
    std::vector<std::string> sources = m_tree.Below("");
    // Holds copies, because erase_if moves the strings in `sources` while the predicate still
    // reads the claimants.
    std::vector<std::string> claimants;
    for (const std::string& source : sources) {
        const Importer::Entry* importer = Importer::For(source);
        if (importer && importer->ClaimsFolder()) claimants.push_back(source);
    }
    std::erase_if(sources, [&](const std::string& source) {
        // A claimant takes the other sources whose path starts with its folder, and they are not
        // imported by themselves. It does not take itself, but another claimant may.
        const auto claims = [&](const auto& by) { return by != source && source.starts_with(ContentPath::Folder(by)); };
        return source.ends_with(Import::kSettingsExtension) || std::ranges::any_of(claimants, claims);
    });
    return sources;
}

void Packer::ImportAll() {
    ImportCache cache(m_output / "cache");
    for (const std::string& source : Sources()) {
        // Caught for each source, so one bad source does not hide the faults of the rest. A failed
        // import is not stored, so the next run tries it again.
        try {
            std::optional<ImportResult> result = cache.Find(source, m_tree);
            if (!result) {
                result = ImportOne(source);
                cache.Store(source, *result);
                ++m_imported;
            }
            m_results.push_back(std::move(*result));
        } catch (const ContentError& error) {
            m_faults.emplace_back(error.what());
        } catch (const std::exception& error) {
            // Unlike a `ContentError`, whose text is taken as it is, other exceptions get the
            // source's path put in front.
            m_faults.push_back(fmt::format("{}: {}", source, error.what()));
        }
    }
    cache.Trim();
}

void Packer::StampVersionListKey() {
    constexpr std::string_view kConfigPath = "assets/resources/appconfig.json";
    constexpr const char* kMember = "versionListKey";
    if (m_versionListKey.empty()) return;
    for (ImportResult& result : m_results) {
        for (Product& product : result.products) {
            const std::string& path = product.asset.entry.path;
            if (product.raw || Text::ToLower(path) != kConfigPath) continue;
            const auto source = m_tree.Read(path);
            // With exceptions switched off, text that does not parse gives a discarded value,
            // which is no object and so is skipped below.
            auto config = nlohmann::ordered_json::parse(source ? AsText(*source) : "", nullptr, false);
            if (!config.is_object()) continue;  // The boot says what is wrong with it.
            // After this the member exists, so the comparison fails only for a configuration that
            // came with a different value.
            if (!config.contains(kMember)) config[kMember] = m_versionListKey;
            if (config[kMember] != m_versionListKey) {
                m_faults.push_back(path + ": \"versionListKey\" is not the key that signs this release");
                continue;
            }
            AssetWriter stored;
            stored.WriteBytes(AsBytes(config.dump()));
            // Replaces the whole stored asset, even if the key was already there; the compact dump
            // drops the source's layout.
            product.asset = PackedAsset::From(path, TextAsset::kKind, stored);
        }
    }
}

ImportResult Packer::ImportOne(const std::string& source) const {
    Import import(m_tree, source);
    // Checked before the importers, so a raw source needs none and is not converted even if one
    // would take it.
    if (import.Setting("raw").Bool(false)) {
        import.AddRaw(source, import.Read());
    } else if (const Importer::Entry* importer = Importer::For(source)) {
        importer->run(import);
    } else {
        import.Fail("no importer takes this kind of file");
    }
    return import.Finish();
}

void Packer::IndexProducts() {
    // Keyed by lower-case path and kind: "A.png" and "a.png" of one kind collide, while assets of
    // different kinds may share a path.
    std::set<std::pair<std::string, std::string>> seen;
    for (const ImportResult& result : m_results) {
        for (const Product& product : result.products) {
            const BundleEntry& entry = product.asset.entry;
            const std::string path = Text::ToLower(entry.path);
            if (!seen.emplace(path, entry.kind).second) m_faults.push_back(entry.path + ": two assets have this path");
            m_bundles[product.bundle].push_back(&product);
            m_origins[&product] = &result;
            // Raw files are left out of the targets, so a reference cannot resolve to one.
            if (product.raw) continue;
            for (const auto name :
                 {std::string_view(path), ContentPath::Source(path), ContentPath::WithoutExtension(path)}) {
                m_targets.emplace(name, &product);
            }
        }
    }
}

const Product* Packer::Target(const AssetReference& reference) const {
    // Equal keys keep their insertion order, so the first match in import order wins; a reference
    // without a kind takes the first product of any kind. The path is looked up as it stands and
    // must already be lower-case.
    for (auto [at, end] = m_targets.equal_range(reference.path); at != end; ++at) {
        if (reference.kind.empty() || reference.kind == at->second->asset.entry.kind) return at->second;
    }
    return nullptr;
}

BuiltBundle Packer::Describe(const std::string& name, const std::vector<const Product*>& products) {
    const bool raw = std::ranges::any_of(products, &Product::raw);
    // A raw file is written as one product's bytes, so it cannot share its name with other
    // products.
    if (raw && products.size() > 1) m_faults.push_back(name + ": a raw file has the name of a bundle");
    BuiltBundle bundle{name, Manifest::FileOf(m_output, name, raw), raw};
    std::set<std::string> dependencies;
    for (const Product* product : products) {
        const BundleEntry& entry = product->asset.entry;
        const std::string source = Text::ToLower(ContentPath::Source(entry.path));
        // Comparing with the last entry is enough for one source's products, which IndexProducts
        // adds in a row: products from a, a, b list a, b.
        if (bundle.assets.empty() || bundle.assets.back() != source) bundle.assets.push_back(source);
        for (const AssetReference& reference : entry.references) {
            if (const Product* target = Target(reference)) {
                dependencies.insert(target->bundle);
            } else if (!BuiltInResources::IsProvided(reference.path)) {
                // Names the place where the reference was written, if the import noted it, or else
                // the asset that holds it.
                const auto& mentions = m_origins.at(product)->mentions;
                m_faults.push_back(
                    fmt::format("{}: there is no {} {}",
                                mentions.contains(reference.path) ? mentions.at(reference.path) : entry.path,
                                reference.kind.empty() ? "asset" : reference.kind, reference.path));
            }
        }
    }
    dependencies.erase(name);
    dependencies.erase(std::string(BuiltInResources::kBundleName));
    // The set is sorted and free of duplicates, so the order of references does not alter the
    // manifest.
    bundle.dependencies.assign(dependencies.begin(), dependencies.end());
    return bundle;
}

void Packer::WriteOutput(const Manifest& manifest) {
    // Must be read before the manifest is overwritten below, since it tells which files an earlier
    // run left.
    const Manifest previous = Manifest::Load(m_output);
    for (const BuiltBundle& bundle : manifest.bundles) {
        const std::vector<const Product*>& products = m_bundles.at(bundle.name);
        if (bundle.raw) {
            // Describe has reported any raw name with several products, so the first is the only
            // one.
            WriteIfChanged(bundle.file, products.front()->asset.frame);
            continue;
        }
        BundleWriter writer(bundle.name);
        for (const Product* product : products) writer.Add(product->asset);
        WriteIfChanged(bundle.file, writer.Finish());
    }
    WriteIfChanged(m_output / Manifest::kFileName, AsBytes(manifest.ToJson()));
    for (const BuiltBundle& old : previous.bundles) {
        const BuiltBundle* current = manifest.Find(old.name);
        // Comparing paths as well catches a name that turned from bundle to raw or back: it is
        // still listed, but its old file lies elsewhere.
        if (!current || current->file != old.file) fs::remove(old.file);
    }
}

void Packer::WriteIfChanged(const fs::path& file, ByteSpan bytes) {
    const std::optional<Bytes> existing = File::ReadBytes(file);
    // Leaves an identical file untouched and out of the written count.
    if (existing && AsText(*existing) == AsText(bytes)) return;
    File::Write(file, bytes);
    ++m_written;
}

void Packer::ThrowFaults() const {
    if (!m_faults.empty()) throw ContentError(fmt::format("{}", fmt::join(m_faults, "\n")));
}

}  // namespace Pack
