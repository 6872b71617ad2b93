#pragma once

#include "client/platform/quality/QualityEnum.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

/// Shows the one of four variants that belongs to the quality level. Any of the roots may be left empty.
class QualitySet : public Engine::ScriptComponent {
public:
    void ChangeQuality(QualityEnum quality);

    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;

    Engine::Handle<Engine::Transform> PerfectRoot;
    Engine::Handle<Engine::Transform> HighRoot;
    Engine::Handle<Engine::Transform> MiddelRoot;
    Engine::Handle<Engine::Transform> LowRoot;
    /// Shown at High and Perfect.
    Engine::Handle<Engine::Transform> EffRoot;
};

}  // namespace GameFramework
