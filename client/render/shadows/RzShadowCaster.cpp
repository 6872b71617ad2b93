/*
 * Sets shadows at two levels that share no state. A static call writes the global lighting
 * settings from the current device quality, and each component's update puts soft shadows on the
 * light of its source object.
 */
#include "client/render/shadows/RzShadowCaster.h"

#include "client/platform/quality/DeviceQuality.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Lighting.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

namespace {
const ComponentClass<RzShadowCaster> kRegistered;
}

void RzShadowCaster::ChangeShadowQuality() {
    const QualityEnum quality = DeviceQuality::Instance().GetCurrentQuality();
    const bool high = IsHighOrPerfect(quality);
    // Written only when called, so a later change of quality needs another call.
    Lighting& lighting = Lighting::Current();
    lighting.shadows = high ? ShadowQuality::All : ShadowQuality::HardOnly;
    lighting.shadowResolution = high ? kHighResolution : kLowResolution;
    lighting.shadowDistance = kShadowDistance;
}

void RzShadowCaster::Reflect(Fields& fields) {
    fields("m_LightSource", m_LightSource);
}

void RzShadowCaster::OnUpdate() {
    if (!m_LightSource) return;
    // Looked up anew in each update, so a light added later is picked up too.
    if (const auto light = m_LightSource->GetComponent<Light>()) light->SetShadows(LightShadows::Soft);
}

}  // namespace GameFramework
