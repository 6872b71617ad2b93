/*
 * Adds the list of emitters to the fields of the inherited emitter, and counts as valid only on an
 * object with a director.
 */
#include "client/audio/components/TimelineSound.h"

#include "engine/motion/Director.h"
#include "engine/scene/Fields.h"

namespace Melvane::Components {

const Engine::ComponentClass<TimelineSound> kRegistered;

void TimelineSound::Reflect(Engine::Fields& fields) {
    AudioEmitter3D::Reflect(fields);
    fields("Emitters", Emitters);
}

bool TimelineSound::IsValid() const {
    return static_cast<bool>(GetComponent<Engine::Director>());
}

}  // namespace Melvane::Components
