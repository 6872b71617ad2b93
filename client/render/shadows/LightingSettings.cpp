/*
 * Copies a stored record into the current scene lighting. Ambient and fog are assigned directly,
 * while the sky material goes through the resource loader and is set in its callback.
 */
#include "client/render/shadows/LightingSettings.h"

#include "client/resources/manager/ResourceLoader.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Material.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

using namespace Engine;
using Hzn::Framework::Managers::ResourceLoader;

namespace {
const ComponentClass<LightingSettings> kRegistered;
}

void MyLightingInfo::Reflect(Fields& fields) {
    fields("skyMaterialPath", skyMaterialPath);
    fields("ambientMode", ambientMode);
    fields("ambientColor", ambientColor);
    fields("fog", fog);
    fields("fogColor", fogColor);
    fields("fogMode", fogMode);
    fields("fogDensity", fogDensity);
    fields("fogStartDistance", fogStartDistance);
    fields("fogEndDistance", fogEndDistance);
}

void LightingSettings::Reflect(Fields& fields) {
    fields("m_LightingInfo", m_LightingInfo);
}

void LightingSettings::ApplyLighting() {
    // Without a stored record the defaults apply: no sky, black ambient and fog off.
    if (!m_LightingInfo) m_LightingInfo.emplace();
    const MyLightingInfo& info = *m_LightingInfo;
    Lighting& lighting = Lighting::Current();
    if (info.skyMaterialPath.empty()) {
        lighting.sky = nullptr;
    } else {
        // The callback tests this handle before it touches the component, which may have been
        // destroyed by then.
        const Handle<LightingSettings> self(this);
        ResourceLoader::ReadSimpleResSync<Material>(this, info.skyMaterialPath,
                                                    [self](std::shared_ptr<Material> sky, int) {
                                                        // A failed load leaves the previous sky in place.
                                                        if (!self || !sky) return;
                                                        // The component holds its own reference until
                                                        // OnDestroy; the scene lighting receives the other.
                                                        self->m_skyboxMat = sky;
                                                        Lighting::Current().sky = std::move(sky);
                                                    });
    }
    lighting.ambient = info.ambientColor;
    lighting.fog = info.fog;
    // With fog off, the scene's remaining fog values stay untouched.
    if (!info.fog) return;
    // A mode outside 1 to 3, such as the default 0, keeps the current mode, but colour, density
    // and distances are still copied.
    const bool known = info.fogMode >= 1 && info.fogMode <= 3;
    if (known) lighting.fogMode = static_cast<FogMode>(info.fogMode);
    lighting.fogColor = info.fogColor;
    lighting.fogDensity = info.fogDensity;
    lighting.fogStart = info.fogStartDistance;
    lighting.fogEnd = info.fogEndDistance;
}

}  // namespace GameFramework
