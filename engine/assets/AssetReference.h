#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// How one stored asset names another, whichever bundle that ends up in.
struct AssetReference {
    /// Starts the paths of assets that are made in code; see BuiltInResources::Provide.
    static constexpr std::string_view kMadeInCode = "builtin/";

    /// The lower-case content path, such as "assets/art/oak.png". An asset inside a source file adds its own name:
    /// "assets/art/oak.glb#trunk". Empty for none.
    std::string path;
    /// Tells apart assets of one path, such as a picture's texture and its sprite. Empty for any kind.
    std::string kind;

    bool operator==(const AssetReference&) const = default;
};

}  // namespace Engine
