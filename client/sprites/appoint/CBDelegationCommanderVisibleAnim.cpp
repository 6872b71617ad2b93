#include "client/sprites/appoint/CBDelegationCommanderVisibleAnim.h"

#include <algorithm>
#include <cmath>

#include "client/sprites/crowd/AnimSprite.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

namespace {
const Engine::ComponentClass<CBDelegationCommanderVisibleAnim> kRegistered;
constexpr int kOpaque = 255;
}  // namespace

void CBDelegationCommanderVisibleAnim::_DoInit(const std::shared_ptr<AnimSprite>& sprite) {
    if (sprite) sprite->color.a = 0;
}

void CBDelegationCommanderVisibleAnim::_DoBegin() {
    m_unstepped = 0;
}

bool CBDelegationCommanderVisibleAnim::_DoProcessUpdate(float delta) {
    if (!m_AnimSprite) return true;
    // In bytes, as the colour gives them.
    int alpha = m_AnimSprite->color.ToColor32().a;
    // Whole steps of alpha; the rest is kept for the next frame, or frames shorter than a step (at a high frame rate, a
    // low speed or a slowed clock) would never fade at all.
    const float owed = m_unstepped + (std::isnan(delta) ? 0 : std::abs(delta)) * kOpaque;
    const int step = static_cast<int>(std::min(owed, static_cast<float>(kOpaque)));
    m_unstepped = owed - static_cast<float>(step);
    if (m_IsPlayForwards) {
        alpha = kOpaque - alpha < step ? kOpaque : alpha + step;
    } else {
        alpha = alpha < step ? 0 : alpha - step;
    }
    m_AnimSprite->color.a = static_cast<float>(alpha) / kOpaque;
    return m_IsPlayForwards ? alpha == kOpaque : alpha == 0;
}

}  // namespace GameFramework
