#include "client/render/weather/BrightnessQuad.h"

#include "engine/base/Time.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework::Werther {

static const Engine::ComponentClass<BrightnessQuad> kRegistered;

namespace {

/// Alpha plays no part: white multiplies the picture by one.
bool IsTint(const Engine::Color& color) {
    return color.r != 1 || color.g != 1 || color.b != 1;
}

}  // namespace

void BrightnessQuad::ChangeBrightnessQuad(const Engine::Color& target) {
    startTime = Engine::Time::PreciseNow();
    startColor = currentColor;
    targetColor = target;
    isChangeingColor = true;
    DrawOnlyATint();
}

void BrightnessQuad::DrawOnlyATint() {
    // A pass over the whole screen that leaves every pixel as it was is not drawn, as during a fade from white to
    // white, which every weather that keeps the picture's colours starts with.
    if (const Engine::Handle<Engine::Renderer> renderer = GetComponent<Engine::Renderer>())
        renderer->SetEnabled(IsTint(currentColor));
}

void BrightnessQuad::OnUpdate() {
    if (!isChangeingColor) return;
    const auto elapsed = static_cast<float>(Engine::Time::PreciseNow() - startTime);
    if (elapsed >= fadeTime) {
        currentColor = targetColor;
        isChangeingColor = false;
        // A white target hides the quad.
        Owner().SetActive(IsTint(targetColor));
    } else {
        currentColor = startColor + (targetColor - startColor) * (elapsed / fadeTime);
    }
    if (matBrightness) matBrightness->SetColor("_TintColor", currentColor);
    DrawOnlyATint();
}

}  // namespace GameFramework::Werther
