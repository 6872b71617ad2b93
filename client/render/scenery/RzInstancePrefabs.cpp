/*
 * Registers the asset class with the engine and exposes its one list of templates through Reflect.
 */
#include "client/render/scenery/RzInstancePrefabs.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

static const Engine::DataClass<RzInstancePrefabs> kRegistered;

void RzInstancePrefabs::Reflect(Engine::Fields& fields) {
    fields("m_prefabs", m_prefabs);
}

}  // namespace GameFramework
