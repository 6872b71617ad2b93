/*
 * Registers the component with the engine and lists its three references by name for the engine's
 * field handling.
 */
#include "client/framework/boot/Link.h"

#include "engine/scene/Fields.h"

namespace GameFramework {
namespace {

const Engine::ComponentClass<Link> kRegistered;

}  // namespace

void Link::Reflect(Engine::Fields& fields) {
    fields("avatar", avatar);
    fields("particleSystem", particleSystem);
    fields("lensFlare", lensFlare);
}

}  // namespace GameFramework
