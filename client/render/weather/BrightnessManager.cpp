/*
 * Builds a tint quad in code and passes colours on to it. The constructor makes the object, gives
 * it a mesh and a fading component, asks for the material and leaves the quad inactive.
 * SetBrightness then shows it and starts a fade, which the component carries out in its own
 * updates.
 */
#include "client/render/weather/BrightnessManager.h"

#include "client/render/weather/BrightnessQuad.h"
#include "client/render/weather/WeatherKinds.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework::Werther {

using namespace Engine;
using namespace Hzn::Framework::Managers;

namespace {

constexpr float kUnculled = 1e6f;

}  // namespace

BrightnessManager::BrightnessManager() {
    quad = SceneObject::Create("Brightness");
    const auto renderer = quad->AddComponent<MeshRenderer>();
    // The tint's shader covers the whole screen wherever the quad lies, so it must never be culled.
    static const std::shared_ptr<Mesh> kEverywhere = [] {
        auto quad = Mesh::Quad()->Clone();
        // Set on the clone, so the mesh that Mesh::Quad() returns keeps its own bounds.
        quad->SetLocalBounds(Bounds{{0, 0, 0}, Vector3(kUnculled)});
        return quad;
    }();
    renderer->SetSharedMesh(kEverywhere);
    brightnessQuad = quad->AddComponent<BrightnessQuad>();
    OverTheMap(*quad);
    quad->GetTransform().SetLocalPose({0, 0, 0}, Math::FromEuler(90, 0, 0), {25, 20, 1});
    ReadMaterial(std::string(kMaterialPath), quad,
                 [renderer, component = brightnessQuad](std::shared_ptr<Material> material) {
                     // The callback holds its own handles and not the manager, and tests them when
                     // the material comes.
                     if (!renderer) return;
                     renderer->SetSharedMaterial(material);
                     if (component) component->SetMatBrightness(material);
                 });
    quad->SetActive(false);
}

void BrightnessManager::SetBrightness(const Color& color) {
    // A fade that ended on white has switched the quad off, so it is shown again before the next
    // one. Alpha 0 leaves the active state alone, but the colour is still passed on.
    if (color.a != 0 && quad) quad->SetActive(true);
    // Through the 8-bit form, so that a tint always lies on steps of 1/255.
    if (brightnessQuad) brightnessQuad->ChangeBrightnessQuad(Color(color.ToColor32()));
}

void BrightnessManager::DestroyBrightnessManager() {
    if (quad) Destroy(quad);
    // With both handles cleared, a later SetBrightness does nothing and a second call here finds
    // nothing to destroy.
    quad = nullptr;
    brightnessQuad = nullptr;
}

}  // namespace GameFramework::Werther
