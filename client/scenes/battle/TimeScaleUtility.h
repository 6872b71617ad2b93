#pragma once

#include "client/framework/lua/TimerManager.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

/// Holds the game's time scale at `scale` on behalf of `module` while it is enabled; authored sequences animate it.
/// A scale of zero or less becomes 0.01, so that the game never stands quite still under a sequence; one that is no
/// number leaves the game's time scale as it was, with one warning.
class TimeScaleUtility : public Engine::ScriptComponent {
public:
    static constexpr float kSlowest = 0.01f;

    void Reflect(Engine::Fields& fields) override;
    void OnUpdate() override;
    void OnDisable() override;

    ETimeScaleModule module = ETimeScaleModule::ShowCharacter;
    float scale = 1;

private:
    bool m_warnedOfNoNumber = false;
};

}  // namespace GameFramework
