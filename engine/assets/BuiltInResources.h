#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Bundle.h"

/// The assets that are there before any other bundle is: those authored under Assets/Resources/, and those that the
/// engine makes in code. Main thread only.
namespace Engine::BuiltInResources {

/// The packer's name for the bundle of all that lies under `kFolder`.
inline constexpr std::string_view kBundleName = "builtin";
inline constexpr std::string_view kFolder = "Assets/Resources/";

/// Loads that bundle in place of any earlier one. False, with an error in the log, when the stream holds none.
bool Mount(std::shared_ptr<Stream> stream);
/// Destroys the assets that were loaded from it.
void Unmount();
/// Null while none is mounted.
Bundle* Mounted();

/// By its path below `kFolder`, without the extension and in any case: "GUI/Logo". Null when there is no such T.
template <class T = Asset>
std::shared_ptr<T> Load(std::string_view path) {
    return Mounted() ? Mounted()->Fetch<T>(std::string(kFolder).append(path)) : nullptr;
}

/// Lets content refer to an asset made in code, by a lower-case path such as "builtin/cube".
/// Returns true, so that it can initialise a static.
bool Provide(std::string_view path, std::function<std::shared_ptr<Asset>()> get);
bool IsProvided(std::string_view path);
std::shared_ptr<Asset> Provided(std::string_view path);

}  // namespace Engine::BuiltInResources
