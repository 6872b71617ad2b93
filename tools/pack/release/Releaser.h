#pragma once

#include <filesystem>
#include <string>

#include "tools/pack/Manifest.h"

namespace Pack {

struct ReleaseOptions {
    std::filesystem::path folder;
    std::string version;
    /// To ship an older version in the packages: its number, and its bundles where they differ from today's.
    std::string packagedVersion = {};
    Manifest packagedChanges = {};
    /// The private key that signs the version lists, as PEM text; empty to leave them unsigned.
    std::string signingKey = {};
};

/// Turns the packer's output into a `Release`. Throws `std::runtime_error`.
void MakeRelease(const Manifest& manifest, const ReleaseOptions& options);

}  // namespace Pack
