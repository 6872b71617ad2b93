/*
 * Reads a set of audio tags from authored data, where names and numbers may be mixed, and joins
 * them bit by bit.
 */
#include "client/audio/components/AudioTag.h"

#include "engine/scene/Fields.h"

namespace Melvane::Components {

const Engine::ComponentClass<AudioTag> kRegistered;

void Read(AudioTagSet& member, const Engine::Value& value) {
    // `Player` and the number 4 give 2 | 4 = 6; without items it stays 0, which is `None`.
    int32_t bits = 0;
    for (const Engine::Value& tag : value.Items()) {
        bits |= tag.IsText() ? static_cast<int32_t>(Engine::Reflection::ReadEnum(tag, kAudioTagsNames))
                             : Engine::Reflection::Narrow<int32_t>(tag.AsInteger());
    }
    member = static_cast<AudioTags>(bits);
}

void AudioTag::Reflect(Engine::Fields& fields) {
    fields("Tags", Tags);
}

}  // namespace Melvane::Components
