/*
 * Puts the direction and colour of up to two lights, and an ambient colour taken from the first,
 * into the shader globals. The static UpdateLightBuffer works from its arguments alone, while
 * UpdateCommandBuffer only stores the lights in the component's handles. Neither feeds the other,
 * so a caller that wants both effects makes both calls.
 */
#include "client/render/shadows/ConmmanderLightController.h"

#include "client/render/shadows/LightingAmbient.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace ImageEffects {

using namespace Engine;

namespace {

const ComponentClass<ConmmanderLightController> kRegistered;

// The zero in w makes the value a direction in homogeneous terms, which a translation leaves
// unchanged. Brightness is folded into the colour: an intensity of 2 doubles it.
void Publish(const Transform& transform, const PropertyId& position, const PropertyId& color) {
    Shader::Globals().SetVector(position, Vector4(transform.Forward(), 0));
    if (const auto light = transform.GetComponent<Light>())
        Shader::Globals().SetColor(color, light->GetColor() * light->Intensity());
}

}  // namespace

void ConmmanderLightController::UpdateLightBuffer(const Transform* mainLight, const Transform* secondLight) {
    if (mainLight) {
        Publish(*mainLight, "_MainLightPos", "_MainLightColor");
        if (const auto ambient = mainLight->GetComponent<GameFramework::LightingAmbient>())
            Shader::Globals().SetColor("_AmbienceColor", ambient->m_LightingAmbient);
    }
    if (secondLight) Publish(*secondLight, "_SecondLightPos", "_SecondLightColor");
}

void ConmmanderLightController::UpdateCommandBuffer(Transform* mainLight, Transform* secondLight) {
    // A disabled component keeps the handles from its last enabled call.
    if (!IsActiveAndEnabled()) return;
    Second_Light_Transform = secondLight;
    if (secondLight) Second_Light = secondLight->GetComponent<Light>();
    Main_Light_Transform = mainLight;
    if (mainLight) {
        Main_Light = mainLight->GetComponent<Light>();
        _lightingAmbient = mainLight->GetComponent<GameFramework::LightingAmbient>();
    }
}

void ConmmanderLightController::Reflect(Fields& fields) {
    fields("Main_Light", Main_Light);
    fields("Main_Light_Transform", Main_Light_Transform);
    fields("Second_Light", Second_Light);
    fields("Second_Light_Transform", Second_Light_Transform);
    fields("_lightingAmbient", _lightingAmbient);
}

void ConmmanderLightController::OnDestroy() {
    Main_Light = nullptr;
    Main_Light_Transform = nullptr;
    Second_Light = nullptr;
    Second_Light_Transform = nullptr;
    _lightingAmbient = nullptr;
}

}  // namespace ImageEffects
