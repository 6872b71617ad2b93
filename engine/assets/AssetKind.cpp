/*
 * Keeps a table of asset kinds that pairs a kind's name and C++ type with its loader. Entries come
 * in through Register; Find goes from name to loader, and Of from type to name.
 */
#include "engine/assets/AssetKind.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine::AssetKinds {
namespace {

struct Kind {
    std::string_view name;
    std::type_index type;
    Loader loader;
};

std::vector<Kind>& Kinds() {
    // Built on first use, because registrations run as static initialisers of other source files,
    // in no fixed order between them.
    static std::vector<Kind> kinds;
    return kinds;
}

}  // namespace

void Register(std::string_view kind, const std::type_info& type, Loader loader) {
    // When thrown from a static initialiser, this ends the program at start-up.
    if (Find(kind)) throw std::logic_error("Two asset kinds are called " + std::string(kind));
    Kinds().push_back({kind, type, loader});
}

Loader Find(std::string_view kind) {
    const auto found = std::ranges::find(Kinds(), kind, &Kind::name);
    return found == Kinds().end() ? nullptr : found->loader;
}

std::string_view Of(const std::type_info& type) {
    const auto found = std::ranges::find(Kinds(), std::type_index(type), &Kind::type);
    return found == Kinds().end() ? Asset::kKind : found->name;
}

}  // namespace Engine::AssetKinds
