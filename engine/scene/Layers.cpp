/*
 * Keeps the layer names in one fixed table, and turns a name into an index or a mask bit by
 * searching it.
 */
#include "engine/scene/Layers.h"

#include <algorithm>
#include <array>

namespace Engine::Layers {
namespace {

std::array<std::string, kCount>& Names() {
    static std::array<std::string, kCount> names{"Default", "", "Untouchable", "", "", "UI"};
    return names;
}

}  // namespace

int FromName(std::string_view name) {
    const auto found = std::ranges::find(Names(), name);
    // Slots without a name hold empty strings, which an empty `name` would otherwise match.
    return name.empty() || found == Names().end() ? -1 : static_cast<int>(found - Names().begin());
}

std::string Name(int layer) {
    return IsValid(layer) ? Names()[layer] : std::string();
}

void SetName(int layer, std::string name) {
    Names().at(layer) = std::move(name);
}

uint32_t Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // An unknown name gives -1, whose bit is 0 and adds nothing. {"Default", "UI"} makes 1 | 32 =
    // 33.
    for (const std::string_view name : names) mask |= Bit(FromName(name));
    return mask;
}

}  // namespace Engine::Layers
