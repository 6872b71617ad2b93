/*
 * Publishes the packer's bundles to the patch folder as one or two versions, then builds the
 * packages from the stored result. The latest version goes first, an older one for the packages
 * may follow, and the built-in bundle bypasses publishing and goes straight to the packages.
 */
#include "tools/pack/release/Releaser.h"

#include <map>
#include <stdexcept>

#include "engine/assets/BuiltInResources.h"
#include "tools/pack/release/Release.h"

namespace Pack {
namespace {

/// The files to list. The built-in bundle belongs to the application and is never one of them.
std::vector<ReleaseFile> FilesOf(const Manifest& manifest, const Manifest& changes) {
    std::map<std::string, const BuiltBundle*> bundles;
    for (const Manifest* source : {&manifest, &changes}) {
        // The changes come second, so their bundle replaces the manifest's of the same name. The
        // pointers refer into both manifests, which must outlive the map.
        for (const BuiltBundle& bundle : source->bundles) bundles[bundle.name] = &bundle;
    }
    std::vector<ReleaseFile> files;
    for (const auto& [name, bundle] : bundles) {
        if (name == Engine::BuiltInResources::kBundleName) continue;
        files.push_back({name, bundle->file, bundle->raw, bundle->assets, bundle->dependencies});
    }
    return files;
}

}  // namespace

void MakeRelease(const Manifest& manifest, const ReleaseOptions& options) {
    if (options.packagedVersion == options.version) throw std::runtime_error("two versions can't share a number");
    const Release release(options.folder);
    PatchFolder patches(release.PatchFolderPath());
    if (!options.signingKey.empty()) patches.SetSigningKey(options.signingKey);
    const ResourceVersion latest = patches.Publish(options.version, FilesOf(manifest, {}));
    const ResourceVersion packaged =
        options.packagedVersion.empty()
            ? latest
            : patches.Publish(options.packagedVersion, FilesOf(manifest, options.packagedChanges));
    // Comes after both versions are published, because it spares only what this object has
    // published.
    patches.RemoveOthers();

    const BuiltBundle* builtIn = manifest.Find(Engine::BuiltInResources::kBundleName);
    release.WritePackages(packaged, latest, builtIn ? std::optional(builtIn->file) : std::nullopt);
}

}  // namespace Pack
