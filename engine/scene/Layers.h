#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

/// The names of the 32 layers that objects lie on. The engine names three; the game names the rest at start-up.
namespace Engine::Layers {

inline constexpr int kCount = 32;
inline constexpr int kDefault = 0;
inline constexpr int kUi = 5;
inline constexpr uint32_t kEverything = ~0u;

constexpr bool IsValid(int layer) {
    return layer >= 0 && layer < kCount;
}

/// -1 for a name that no layer has.
int FromName(std::string_view name);
/// Empty for a layer without a name.
std::string Name(int layer);
void SetName(int layer, std::string name);

/// The layer's bit in a mask; 0 for no valid layer.
constexpr uint32_t Bit(int layer) {
    return IsValid(layer) ? 1u << layer : 0;
}
uint32_t Mask(std::initializer_list<std::string_view> names);

}  // namespace Engine::Layers
