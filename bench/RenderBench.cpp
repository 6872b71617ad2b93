/*
 * Times the rendering of a small fixed scene with screen effects, with a plain fill as the
 * reference. The camera, shapes and effects are set up first, and one scene step runs before the
 * timing. After that only the renderer is called, so script updates stay out of the measured time.
 */
#include "bench/Comparison.h"
#include "bench/Fill.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/AfterEffectControl.h"
#include "client/render/posteffects/RzPostEffects.h"
#include "client/resources/manager/ShaderMgr.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Window.h"

namespace {

using namespace Engine;
using namespace GameFramework;

/// The main camera's screen effects at the top quality, bloom, overlay and colour grading, over a few bright shapes
/// at 1280x720.
void PostStack(benchmark::State& state) {
    Window window{{.offscreen = true}};
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::Perfect);
    const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    // The shapes lie at z = 0, so the camera stands back from them.
    camera->GetTransform().SetPosition({0, 0, -10});
    for (int i = 0; i < 5; ++i) {
        const auto renderer = SceneObject::Create()->AddComponent<MeshRenderer>();
        // The five shapes stand at x = -5, -2.5, 0, 2.5 and 5.
        renderer->GetTransform().SetLocalPose({i * 2.5f - 5, 0, 0}, {}, Vector3(1.5f));
        renderer->SetSharedMesh(Mesh::Cube());
        renderer->SetSharedMaterial(Material::Create("Engine/Unlit"));
        // Each shape has its own material, so this colours no other. Green falls from 0.9 to 0.3.
        renderer->SharedMaterial()->SetVector("_Color", {1, 0.9f - i * 0.15f, 0.6f, 1});
    }
    const auto effects = camera->Owner().AddComponent<ImageEffects::RzPostEffects>();
    // The shader and the overlay are set before the first step, so they are in place when the
    // effects first run.
    effects->m_UberShader = Hzn::Framework::Managers::ShaderMgr::Find("ImageEffect/RzPostEffects");
    effects->m_EnableOverLayer = true;
    effects->overLayerTex = ImageTexture::Solid(Color(0.6f, 0.5f, 0.4f, 1));
    camera->Owner().AddComponent<AfterEffectControl>();
    Scene::Step(1.0 / 30);
    Bench::TimeFrames(state, Graphics::RenderFrame);
    // Read before the reset, while the last frame is still a timed one.
    state.counters["draws"] = Graphics::LastFrame().draws;
    Scene::Reset();
}

const Bench::Comparison post("render.post", 6, PostStack, Bench::Fill);

}  // namespace
