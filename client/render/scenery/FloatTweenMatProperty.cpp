/*
 * Writes start plus difference times progress into one material float; Prepare has to run before
 * other steps, as it computes the difference.
 */
#include "client/render/scenery/FloatTweenMatProperty.h"

#include "engine/graphics/Material.h"

namespace GameFramework {

FloatTweenMatProperty::FloatTweenMatProperty(std::shared_ptr<Engine::Material> mat, std::string propertyName,
                                             float endValue, float startValue, bool isRelative)
    : m_isRelative(isRelative),
      m_targetValue(endValue),
      m_startValue(startValue),
      m_mat(std::move(mat)),
      m_propertyName(std::move(propertyName)) {}

void FloatTweenMatProperty::Prepare() {
    // From start 2 with end value 5, the absolute form ends at 5 and the relative one at 7.
    m_diffValue = m_isRelative ? m_targetValue : m_targetValue - m_startValue;
    Step(0);
}

void FloatTweenMatProperty::Step(float progress) {
    if (const std::shared_ptr<Engine::Material> mat = m_mat.lock()) {
        mat->SetFloat(m_propertyName, m_startValue + m_diffValue * progress);
    }
}

}  // namespace GameFramework
