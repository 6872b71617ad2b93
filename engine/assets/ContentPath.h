#pragma once

#include <string>
#include <string_view>

#include "engine/assets/AssetReference.h"

/// The pieces of a path such as "Assets/Art/Oak.glb#Trunk". Each view is of the argument.
namespace Engine::ContentPath {

/// Where the sources of ordinary bundles lie.
inline constexpr std::string_view kBundledFolder = "Assets/ResourcesAssets/";

/// Content may leave `kBundledFolder` out of a path; this puts it back.
inline std::string Complete(std::string_view path) {
    const bool complete = path.empty() || path.starts_with("Assets/") || path.starts_with("assets/") ||
                          path.starts_with(AssetReference::kMadeInCode);
    return std::string(complete ? "" : kBundledFolder).append(path);
}

/// "Assets/Art/Oak.glb": the source file.
constexpr std::string_view Source(std::string_view path) {
    return path.substr(0, path.find('#'));
}

/// "Trunk", or empty for the source file's main asset.
constexpr std::string_view Inner(std::string_view path) {
    return Source(path) == path ? std::string_view() : path.substr(Source(path).size() + 1);
}

/// "Oak.glb".
constexpr std::string_view FileName(std::string_view path) {
    return Source(path).substr(Source(path).rfind('/') + 1);
}

/// "Assets/Art/", with its slash.
constexpr std::string_view Folder(std::string_view path) {
    return path.substr(0, Source(path).rfind('/') + 1);
}

/// "Oak".
constexpr std::string_view Stem(std::string_view path) {
    return FileName(path).substr(0, FileName(path).rfind('.'));
}

/// "Assets/Art/Oak".
constexpr std::string_view WithoutExtension(std::string_view path) {
    return path.substr(0, Folder(path).size() + Stem(path).size());
}

}  // namespace Engine::ContentPath
