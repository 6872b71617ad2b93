#include "client/render/posteffects/MotionBlur.h"

#include <algorithm>

#include "client/framework/events/EventDispatch.h"
#include "client/render/posteffects/RenderScale.h"
#include "client/resources/manager/ShaderMgr.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<MotionBlur> kRegistered;
const PropertyId kAccumulation("_AccumTex"), kBlurAmount("_BlurAmount");
constexpr float kMostBlur = 0.92f;
/// Units, or radians times this length, that the camera moves in one picture for the whole blur.
constexpr float kFullBlurMove = 0.6f;

}  // namespace

void MotionBlur::Reflect(Fields& fields) {
    fields("blurAmount", blurAmount);
}

void MotionBlur::OnCreate() {
    EventDispatch::Instance().AddEvent(EventConst::RETURN_LOGIN, this, &MotionBlur::OnReturnLogin);
}

void MotionBlur::OnDisable() {
    // The next time it is on, it starts from a fresh picture.
    m_accumulation.reset();
}

void MotionBlur::OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                               const std::shared_ptr<RenderTexture>& destination) {
    if (!m_material) {
        if (const auto shader = Hzn::Framework::Managers::ShaderMgr::Find("ImageEffect/MotionBlur"))
            m_material = Material::Create(shader);
    }
    // Where the device runs no image effects, or not this one, the picture goes through as it is, as with every other.
    if (!m_material || !m_material->GetShader() || !m_material->GetShader()->IsSupported() || !SupportsImageEffects()) {
        m_accumulation.reset();
        return Graphics::Blit(source, destination);
    }

    const RenderTextureDescription size{source->Width(), source->Height(), 0, source->Description().format};
    const bool fresh = !m_accumulation || m_accumulation->Description() != size;
    if (fresh) m_accumulation = RenderTexture::Create(size);
    m_material->SetTexture(kAccumulation, m_accumulation);
    const Transform& eye = GetTransform();
    const float moved = glm::distance(eye.Position(), m_lastPosition) +
                        glm::angle(eye.Rotation() * glm::inverse(m_lastRotation)) * kFullBlurMove;
    m_lastPosition = eye.Position();
    m_lastRotation = eye.Rotation();
    const float amount = std::clamp(blurAmount, 0.0f, kMostBlur) * std::clamp(moved / kFullBlurMove, 0.0f, 1.0f);
    m_material->SetFloat(kBlurAmount, fresh ? 0.0f : amount);

    const auto blended = RenderTexture::GetTemporary(size);
    Graphics::Blit(source, blended, *m_material, 0);
    Graphics::Blit(blended, m_accumulation);
    Graphics::Blit(blended, destination);
    RenderTexture::ReleaseTemporary(blended);
}

}  // namespace GameFramework
