#pragma once

#include <string_view>

/// The bundle of built-in resources, which the client needs before the updater has opened anything.
namespace Core::BuiltInPackage {

/// Its name below the package's assets folder. It is never scrambled, listed or patched.
inline constexpr std::string_view kFileName = "builtin";

/// Hands it to the engine, from a package that is an archive or a folder alike.
/// Throws `std::runtime_error`, with a line fit for the user, when the package has none that can be read.
void Mount();

}  // namespace Core::BuiltInPackage
