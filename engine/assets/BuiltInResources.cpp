/*
 * Holds the one mounted built-in bundle, and beside it a table of functions that supply assets
 * made in code, looked up by path. The two are independent: mounting and unmounting leave the
 * table as it is.
 */
#include "engine/assets/BuiltInResources.h"

#include <map>
#include <utility>

namespace Engine::BuiltInResources {
namespace {

/// Never destructed: at exit the scene and the GL context that its assets belong to may be gone.
std::shared_ptr<Bundle>& TheBundle() {
    static auto& bundle = *new std::shared_ptr<Bundle>;
    return bundle;
}

auto& Providers() {
    static std::map<std::string, std::function<std::shared_ptr<Asset>()>, std::less<>> providers;
    return providers;
}

}  // namespace

bool Mount(std::shared_ptr<Stream> stream) {
    // The earlier bundle is let go even if the new one fails to load, and its assets are not
    // destroyed as they are by Unmount.
    TheBundle() = Bundle::Load(std::move(stream));
    return Mounted() != nullptr;
}

void Unmount() {
    // The pointer is cleared first, so Mounted() is already null while the assets are being
    // destroyed.
    if (const auto bundle = std::exchange(TheBundle(), nullptr)) bundle->Unload(true);
}

Bundle* Mounted() {
    return TheBundle().get();
}

bool Provide(std::string_view path, std::function<std::shared_ptr<Asset>()> get) {
    // A second function for the same path replaces the first.
    Providers()[std::string(path)] = std::move(get);
    return true;
}

bool IsProvided(std::string_view path) {
    return Providers().contains(path);
}

std::shared_ptr<Asset> Provided(std::string_view path) {
    const auto found = Providers().find(path);
    // The function runs on each request, so it decides whether callers share one asset.
    return found == Providers().end() ? nullptr : found->second();
}

}  // namespace Engine::BuiltInResources
