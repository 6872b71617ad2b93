#pragma once

namespace GameFramework {

/// Bends bone chains of an animated character towards a target after animation.
/// The blend timer is shared by every instance; the idle-action component resets it on each state change.
class AnimatorHeadLookAtCtrl {
public:
    /// Seconds of blend: 0 on entering "Idle", 1 on entering any other shown state.
    static inline float blendTimeCount = 0;
};

}  // namespace GameFramework
