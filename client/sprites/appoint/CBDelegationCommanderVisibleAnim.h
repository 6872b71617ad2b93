#pragma once

#include "client/sprites/appoint/CBDelegationCommanderAnimBase.h"

namespace GameFramework {

/// Fades the commander's sprite in, or out: at the default speed a whole fade takes about two seconds.
class CBDelegationCommanderVisibleAnim : public CBDelegationCommanderAnimBase {
public:
    /// The sprite starts unseen, so that the first fade-in shows.
    void _DoInit(const std::shared_ptr<AnimSprite>& sprite) override;
    void _DoBegin() override;
    bool _DoProcessUpdate(float delta) override;

private:
    /// Alpha owed from frames too short for a whole step, in 255ths.
    float m_unstepped = 0;
};

}  // namespace GameFramework
