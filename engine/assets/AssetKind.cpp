#include "engine/assets/AssetKind.h"

#include <map>
#include <stdexcept>
#include <string>

namespace Engine::AssetKinds {
namespace {

std::map<std::string, Loader, std::less<>>& Loaders() {
    static std::map<std::string, Loader, std::less<>> loaders;
    return loaders;
}

}  // namespace

void Register(std::string_view kind, Loader loader) {
    if (!Loaders().emplace(kind, loader).second)
        throw std::logic_error("Two asset kinds are called " + std::string(kind));
}

Loader Find(std::string_view kind) {
    const auto found = Loaders().find(kind);
    return found == Loaders().end() ? nullptr : found->second;
}

}  // namespace Engine::AssetKinds
