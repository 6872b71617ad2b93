#pragma once

#include "client/audio/components/MvComponent.h"

namespace Melvane::Components {

/// Bits.
enum class AudioTags : int32_t { None = 0, Camera = 1, Player = 2, Enemy = 4, Ground = 8, Water = 16, AllTags = -1 };
inline constexpr std::string_view kAudioTagsNames = "None Camera Player Enemy=4 Ground=8 Water=16 AllTags=-1";

/// What its object counts as, for the handlers that it touches.
class AudioTag : public MvComponent {
public:
    void Reflect(Engine::Fields& fields) override;

    AudioTags Tags = AudioTags::None;
};

}  // namespace Melvane::Components
