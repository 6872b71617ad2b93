#include "client/render/weather/BrightnessQuad.h"

#include "engine/base/Time.h"
#include "engine/graphics/Material.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework::Werther {

static const Engine::ComponentClass<BrightnessQuad> kRegistered;

void BrightnessQuad::ChangeBrightnessQuad(const Engine::Color& target) {
    startTime = Engine::Time::Now();
    startColor = currentColor;
    targetColor = target;
    isChangeingColor = true;
}

void BrightnessQuad::OnUpdate() {
    if (!isChangeingColor) return;
    const float elapsed = Engine::Time::Now() - startTime;
    if (elapsed >= fadeTime) {
        currentColor = targetColor;
        isChangeingColor = false;
        // Alpha plays no part: a white target hides the quad.
        const bool tinted = targetColor.r != 1 || targetColor.g != 1 || targetColor.b != 1;
        Owner().SetActive(tinted);
    } else {
        currentColor = startColor + (targetColor - startColor) * (elapsed / fadeTime);
    }
    if (matBrightness) matBrightness->SetColor("_TintColor", currentColor);
}

}  // namespace GameFramework::Werther
