#include "client/resources/manager/UnextendedResource.h"

#include "engine/scene/Fields.h"

namespace Hzn::Framework::Managers {
namespace {

const Engine::ComponentClass<UnextendedResource> kRegistered;

}  // namespace

void UnextendedResource::Reflect(Engine::Fields& fields) {
    fields("m_assets", m_assets);
}

}  // namespace Hzn::Framework::Managers
