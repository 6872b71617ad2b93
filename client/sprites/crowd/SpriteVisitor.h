#pragma once

#include "client/sprites/crowd/AnimSprite.h"
#include "client/world/pools/MemoryPool.h"

namespace GameFramework {

/// What every sprite really is: one that is commanded only with the manager's key. Sprites come from the pools and go
/// back there with their last holder, blank.
class SpriteVisitor final : public AnimSprite, public IMemoryPoolInterface {
public:
    SpriteVisitor() = default;
    SpriteVisitor(AnimSpriteCreator* creator, int key) { SetSystemNode_v(creator, key); }

    bool CheckVisitAuthority(int key) const { return CheckVisitKey(m_visitKey, key); }
    void SetSystemNode_v(AnimSpriteCreator* creator, int key) {
        SetSystemNode(creator);
        m_visitKey = key;
    }
    void Dispose_v() { Dispose(); }
    void Reset() override {
        Dispose();
        m_visitKey = 0;
    }
    void PlayAnimation_v(int key) const {
        if (CheckVisitAuthority(key)) PlayAnimation();
    }
    void PlayAnimation_v(const SpriteMoveAction& move, int key, bool differentFrame) {
        if (CheckVisitAuthority(key)) PlayAnimation(move, differentFrame);
    }
    void StopSpriteAnimation_v(int key) {
        if (CheckVisitAuthority(key)) StopSpriteAnimation();
    }

private:
    int m_visitKey = 0;
};

}  // namespace GameFramework
