/*
 * Passes the stored light and exposure on to EnvironmentLight at each update.
 */
#include "client/render/shadows/MainLight.h"

#include "client/render/shadows/EnvironmentLight.h"
#include "engine/graphics/Light.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

namespace {
const Engine::ComponentClass<MainLight> kRegistered;
}

void MainLight::Reflect(Engine::Fields& fields) {
    fields("mainLight", mainLight);
    fields("exposureIBL", exposureIBL);
}

void MainLight::OnUpdate() {
    // An empty handle becomes a null pointer, which UpdateMainLight publishes as a black light.
    EnvironmentLight().UpdateMainLight(mainLight ? &*mainLight : nullptr, exposureIBL);
}

}  // namespace GameFramework
