#pragma once

#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

/// Turns the main camera's uber effect and colour grading on and off, by scene and quality and for the scripts.
/// One lives for the whole run on the boot's "PostEffects" object; a later one replaces it as the instance.
class EffectSwitch : public Engine::ScriptComponent {
public:
    static Engine::Handle<EffectSwitch> Instance();

    void OnCreate() override;

    /// The uber effect is on only when asked and the quality is Perfect; in the main city it takes the city's bloom,
    /// unless the city's record gives it a number that is none. Nothing when that would change nothing, or when the
    /// main camera has no such effect.
    void SetMainCityPostEffects(bool active);
    /// False remembers and disables both effects; true puts back what the last false found, and only after one. What
    /// the scenes and the quality switch in between (a dialog that holds the effects off may change the quality, or
    /// lead to another scene) is what true puts back instead.
    void SetMainCameraPostEffectsAndAfterEffect(bool active);
    /// The main city switches the colour grading for its scene or quality: while the scripts hold the effects off,
    /// that is kept for their on, and true is returned; otherwise the city switches it itself.
    bool HoldsAfterEffect(bool enabled);
    /// What the last game's scripts switched off is theirs: a true from the next game finds nothing to put back.
    void OnReturnLogin() { m_initActive = m_held = false; }

    bool m_postEffectActive = false;
    bool m_initActive = false;
    bool m_imageeffectsActive = false;
    bool m_afterEffectActive = false;
    /// Between a false and the next true from the scripts.
    bool m_held = false;
};

}  // namespace GameFramework
