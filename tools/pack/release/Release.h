#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/system/Device.h"
#include "tools/pack/release/PatchFolder.h"

namespace Pack {

/// A folder with everything that a game is shipped as (docs/resources.md): the patch server's files, and one resource
/// version packaged in each of the ways that the platforms read.
class Release {
public:
    explicit Release(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    std::filesystem::path PatchFolderPath() const { return m_folder / "patch"; }
    /// What a client of that profile takes as its package.
    std::filesystem::path Package(Engine::DeviceProfile profile) const;

    /// The Android edition with expansion files: a package without bundles, and the streaming folder to go with it.
    std::filesystem::path ExpansionPackage() const { return m_folder / "expansion/marchland.apk"; }
    std::filesystem::path MainExpansionFile() const { return ExpansionFile("main"); }
    std::filesystem::path PatchExpansionFile() const { return ExpansionFile("patch"); }
    std::string ExpansionStreamingFolder() const;

    /// The resource version of the newest list. Throws before `WritePackages`.
    std::string LatestVersion() const;

    /// Packages one version, with the built-in bundle if there is one. When `latest` is another, the patch expansion
    /// file brings the main one up to it. Does nothing when the packages are as they would be made.
    void WritePackages(const ResourceVersion& packaged, const ResourceVersion& latest,
                       const std::optional<std::filesystem::path>& builtIn) const;

private:
    std::filesystem::path ExpansionFile(const std::string& kind) const;
    std::filesystem::path StampFile() const { return m_folder / "release.txt"; }
    std::string StampLine(std::size_t index) const;

    std::filesystem::path m_folder;
};

}  // namespace Pack
