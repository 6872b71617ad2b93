#pragma once

#include "client/audio/components/MvComponent.h"

namespace Engine {
class Value;
}

namespace Melvane::Components {

/// Bits.
enum class AudioTags : int32_t { None = 0, Camera = 1, Player = 2, Enemy = 4, Ground = 8, Water = 16, AllTags = -1 };
inline constexpr std::string_view kAudioTagsNames = "None Camera Player Enemy=4 Ground=8 Water=16 AllTags=-1";

/// Any number of `AudioTags`. Authored as a name, a number whose bits are the tags, or a list of names and numbers.
struct AudioTagSet {
    AudioTagSet(AudioTags tags = AudioTags::None) : bits(tags) {}
    operator AudioTags() const { return bits; }
    bool Shares(AudioTagSet other) const {
        return (static_cast<int32_t>(bits) & static_cast<int32_t>(other.bits)) != 0;
    }

    AudioTags bits;
};
/// For the reader of templates.
void Read(AudioTagSet& member, const Engine::Value& value);

/// What its object counts as, for the handlers that it touches.
class AudioTag : public MvComponent {
public:
    void Reflect(Engine::Fields& fields) override;

    AudioTagSet Tags;
};

}  // namespace Melvane::Components
