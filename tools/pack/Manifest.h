#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Pack {

/// One file that the packer made.
struct BuiltBundle {
    std::string name;
    std::filesystem::path file;
    /// No bundle, but a source's own bytes: a file that the client opens by path.
    bool raw = false;
    /// The lower-case full path of each source in it, in authored order.
    std::vector<std::string> assets;
    /// The bundles that its assets refer to directly, by name. Never the built-in one, which is always loaded.
    std::vector<std::string> dependencies;
};

/// What an output folder holds; kept there as manifest.json.
struct Manifest {
    /// By name.
    std::vector<BuiltBundle> bundles;

    /// Null when there is none of that name.
    const BuiltBundle* Find(std::string_view name) const;

    /// Empty for a folder that was never packed into.
    static Manifest Load(const std::filesystem::path& folder);
    std::string ToJson() const;

    /// Where a bundle, or a raw file, lies in an output folder.
    static std::filesystem::path FileOf(const std::filesystem::path& folder, const std::string& name, bool raw);
    static constexpr std::string_view kFileName = "manifest.json";
};

}  // namespace Pack
