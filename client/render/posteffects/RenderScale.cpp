#include "client/render/posteffects/RenderScale.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/framework/scenes/SceneBase.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/resources/manager/ShaderMgr.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Device.h"
#include "engine/system/Screen.h"

namespace GameFramework {

namespace {
constexpr float kMinimumScale = 0.1f;
constexpr float kMiddleWidth = 1280;

/// The cameras shrunk now, each with the scale that shrank it and the frame it did so in. A scale whose effect never
/// gave the viewport back (switched off between the two steps) holds its camera no longer than that frame.
struct Shrunk {
    const Engine::Camera* camera;
    const RenderScale* by;
    int frame;
};

std::vector<Shrunk>& ShrunkCameras() {
    static std::vector<Shrunk> shrunk;
    return shrunk;
}

}  // namespace

RenderScale::~RenderScale() {
    std::erase_if(ShrunkCameras(), [this](const Shrunk& entry) { return entry.by == this; });
}

void RenderScale::SetScale(float scale) {
    m_renderScale = std::clamp(scale, kMinimumScale, 1.0f);
}

bool RenderScale::Applies() const {
    return !InMainCity() && m_renderScale < 1;
}

void RenderScale::Shrink(Engine::Camera& camera) {
    // A camera whose shrunk viewport came to no pixel drew nothing, so no image effect gave it back: that is done now,
    // unless someone has placed the camera since. Else each such frame would shrink the last one's viewport again.
    if (std::exchange(m_shrunk, false) && camera.Viewport() == m_scaledRect) camera.SetViewport(m_originalRect);
    if (!Applies()) return;
    std::vector<Shrunk>& shrunk = ShrunkCameras();
    const int frame = Engine::Time::FrameCount();
    std::erase_if(shrunk, [frame](const Shrunk& entry) { return entry.frame != frame; });
    if (std::ranges::any_of(shrunk, [&camera](const Shrunk& entry) { return entry.camera == &camera; })) return;
    shrunk.push_back({&camera, this, frame});
    m_originalRect = camera.Viewport();
    m_scaledRect = {m_originalRect.x, m_originalRect.y, m_originalRect.width * m_renderScale,
                    m_originalRect.height * m_renderScale};
    camera.SetViewport(m_scaledRect);
    m_shrunk = true;
}

void RenderScale::Restore(Engine::Camera& camera, const std::shared_ptr<Engine::RenderTexture>& source) {
    if (!std::exchange(m_shrunk, false)) return;
    std::erase_if(ShrunkCameras(), [this](const Shrunk& entry) { return entry.by == this; });
    camera.SetViewport(m_originalRect);
    if (source) source->SetFilter(filterMode);
}

float MiddleQualityScale() {
    const int width = Engine::Screen::Width();
    return width > 0 ? std::clamp(kMiddleWidth / static_cast<float>(width), 0.0f, 1.0f) : 1.0f;
}

bool InMainCity() {
    const auto scenes = SceneManager::Instance();
    return scenes && scenes->curScene && scenes->curScene->sceneType == SceneType::MainCity;
}

Engine::Material* MaterialOnce(std::shared_ptr<Engine::Material>& material, std::shared_ptr<Engine::Shader>& shader,
                               std::string_view shaderName) {
    if (material) return material.get();
    if (!shader) shader = Hzn::Framework::Managers::ShaderMgr::Find(shaderName);
    if (shader) material = Engine::Material::Create(shader);
    return material.get();
}

bool SupportsImageEffects() {
    return Engine::Device::SupportsImageEffects();
}

}  // namespace GameFramework
