#pragma once

#include "client/framework/tools/ChainedHold.h"
#include "client/platform/quality/QualityEnum.h"
#include "engine/base/Delegate.h"
#include "engine/graphics/Lighting.h"

namespace GameFramework {

/// What a `HeldShadows` keeps: the engine's shadow settings, and the level they were in force at.
struct ShadowSettings {
    QualityEnum quality;
    Engine::ShadowQuality shadows;
    int resolution;
    float distance;
};

/// The engine's shadow settings as a display or a place found them, before it set its own (a short reach, the show's
/// resolution), given back when it goes, so that what lies behind it casts as it did. The holds form a chain
/// (`ChainedHold`): a scene entered over another before that one hides, or a display left while another lies over it,
/// gives back nothing over the one on top, which gives back in the end what was in force before them both. A second
/// `Hold` before the `Release` keeps the first, which is the one worth giving back.
///
/// A quality level chosen meanwhile sets the shadows for the new level: then every hold, the first taken first, keeps
/// what is in force as the ones beneath it set it for the new level, and sets its own again (`onLevel`). A hold that
/// kept the settings of another level gives nothing back. Main thread only.
class HeldShadows : private ChainedHold<ShadowSettings> {
public:
    /// What comes back. A scene that is left switches the shadows off and the place shown next switches them on for
    /// itself, so it gives back only their reach and resolution; a display inside another place gives back all.
    enum class Restore : bool { Reach, All };
    using LevelChange = Engine::Delegate<void()>;

    /// Takes the shadows as they are now. `onLevel` sets the holder's own again after a level was chosen; a holder
    /// that needs to do something before it keeps them (switch them on for the level) calls `Retake` from it.
    void Hold(LevelChange onLevel = {});
    using ChainedHold::Held;
    /// Held, and taken after every other hold that holds: the shadows in force are this holder's.
    using ChainedHold::OnTop;
    /// The settings in force now become the ones given back. From `onLevel`, where they are what the holds beneath
    /// have set for the new level, or while this hold is on top.
    void Retake();
    /// Gives back what the hold kept, when it holds on top.
    void Release(Restore what);

private:
    using Chain = ChainedHold<ShadowSettings>;
    static ShadowSettings InForce();
    /// Every hold, the first taken first, keeps the new level's settings and sets its own again.
    static void OnLevelChosen(QualityEnum quality);
    static void HearLevels();

    LevelChange m_onLevel;
};

}  // namespace GameFramework
