#include "client/audio/components/AudioTag.h"

#include "engine/scene/Fields.h"

namespace Melvane::Components {

const Engine::ComponentClass<AudioTag> kRegistered;

void AudioTag::Reflect(Engine::Fields& fields) {
    fields("Tags", Tags, kAudioTagsNames);
}

}  // namespace Melvane::Components
