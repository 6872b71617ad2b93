#include "client/render/shadows/ShadowProjectorHelper.h"

#include <algorithm>

#include "engine/graphics/Material.h"
#include "engine/graphics/Projector.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

namespace {
const ComponentClass<ShadowProjectorHelper> kRegistered;
const PropertyId kWeakFactor("_ShadowWeakFactor");
constexpr float kOnTheGround = 0.01f;
}  // namespace

void ShadowProjectorHelper::Reflect(Fields& fields) {
    fields("m_obj", m_obj);
    fields("m_maxHeight", m_maxHeight);
    fields("m_minHeight", m_minHeight);
}

void ShadowProjectorHelper::OnStart() {
    if (const auto projector = GetComponent<Projector>()) m_mat = projector->GetMaterial();
    m_trans = &GetTransform();
    m_range = m_maxHeight - m_minHeight;
}

void ShadowProjectorHelper::OnUpdate() {
    if (!m_trans) return;
    float height = m_trans->Position().y - m_minHeight;
    if (height == 0) height = kOnTheGround;
    // Below the lowest height the clamp gives 0, and the factor its most.
    float factor = kMostWeakening;
    if (m_range <= 0) {
        // Heights set the wrong way round, or equal, leave no band to fade through.
        factor = height > 0 ? 1 : kMostWeakening;
    } else if (const float clamped = std::clamp(height, 0.0f, m_range); clamped > 0) {
        factor = m_range / clamped;
    }
    m_curHeight = std::clamp(factor, 1.0f, kMostWeakening);
    if (m_mat) m_mat->SetFloat(kWeakFactor, m_curHeight);
}

}  // namespace GameFramework
